/*
 * Tests text measuring, wrapping and drawing against the dialogs' laid-out label sizes. Twip
 * widths are divided by 15 to get pixels. Drawing tests run twice, once with scalable fonts and
 * once with the built-in font only, and check pixel bounding boxes against clip rectangles and
 * measured sizes. The built-in-only switch is process-wide, so every test that sets it also turns
 * it back off.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/font_source.h"
#include "platform/gdi/gdi.h"

namespace kv::gdi {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The background pixel that Touched treats as untouched.
constexpr Pixel kBack = 0x204060;

struct LabelCase {
  const char* text;
  double points;
  bool bold;
  int twips;  // the label's designed width
};

// Labels of the dialogs: each must fit the width it was laid out for.
TEST(MeasureText, DialogLabelsFitTheirDesignedWidths) {
  // For example, 3075 twips / 15 gives a 205-pixel limit for the first label.
  const LabelCase cases[] = {
      {"Minutes Between Scene Changes:", 8.25, true, 3075},
      {"Begin With Scene Number:", 8.25, true, 3075},
      {"Please feel free to e-mail comments, questions, bug reports or death threats to", 8.25,
       true, 7215},
      {"Kravex Screensaver", 9.75, true, 3570},
      {"The Unofficial", 9.75, true, 3510},
      {"Retype New Password:", 8.25, true, 1995},
      {"Old Password:", 8.25, true, 1635},
      {"New Password:", 8.25, true, 1695},
      {"Password:", 8.25, true, 975},
      {"Password Protected", 8.25, true, 1875},
      {"Background Noises", 8.25, true, 1695},
      {"Other Sounds", 8.25, true, 1635},
      {"Disable Bitmap Stretching", 8.25, true, 2295},
      {"Incorrect Password:", 9.75, true, 2055},
  };
  for (const auto& c : cases) {
    const TextSize size = MeasureText(Font{"MS Sans Serif", c.points, c.bold}, c.text);
    EXPECT_LE(size.w, c.twips / 15) << c.text;
    // At least 4 pixels per byte of text, so an empty or collapsed measurement fails.
    EXPECT_GE(size.w, 4 * static_cast<int>(std::strlen(c.text))) << c.text << " is implausibly narrow";
    // Fonts below 9 points must be at least 11 pixels tall, and larger ones at least 13.
    EXPECT_GE(size.h, c.points < 9 ? 11 : 13) << c.text;
  }
}

TEST(MeasureText, BoldIsWiderAndLargerIsTaller) {
  const std::string text = "Background Noises";
  const TextSize regular = MeasureText(Font{"MS Sans Serif", 8.25, false}, text);
  const TextSize bold = MeasureText(Font{"MS Sans Serif", 8.25, true}, text);
  const TextSize large = MeasureText(Font{"MS Sans Serif", 12, true}, text);
  EXPECT_LT(regular.w, bold.w);
  EXPECT_LT(bold.h, large.h);
  // A default Font with empty text must measure zero width.
  EXPECT_EQ(MeasureText(Font{}, "").w, 0);
}

TEST(FontFace, BoldComesFromABoldFaceOrIsSynthesised) {
  const FontFace regular = FindFontFace("MS Sans Serif", false);
  const FontFace bold = FindFontFace("MS Sans Serif", true);
  ASSERT_FALSE(regular.file.empty()) << "this machine should have a scalable sans font";
  EXPECT_FALSE(regular.syntheticBold);
  // Bold must use a different file or be marked synthetic. Otherwise it would render the same as
  // regular.
  EXPECT_TRUE(bold.file != regular.file || bold.syntheticBold);
  // The family name is matched without regard to case.
  EXPECT_EQ(FindFontFace("ms sans serif", true).file, bold.file);
}

TEST(MeasureWrappedText, WrapsMultiLineLabelsWithinTheirBoxes) {
  const Font bold{"MS Sans Serif", 8.25, true};
  const Font regular{"MS Sans Serif", 9.75, false};
  const struct {
    Font font;
    const char* text;
    int widthTwips, heightTwips;
  } cases[] = {
      {bold, "Enable Sounds", 795, 495},
      {bold,
       "Please enter the correct password to leave the The  Unofficial Kravex Screensaver "
       "(password is case sensitive).",
       2715, 975},
      {regular, "Check your screen saver password and try again.", 2835, 795},
  };
  for (const auto& c : cases) {
    // For example, "Enable Sounds" must wrap within 795/15 = 53 pixels and fit 495/15 = 33 pixels
    // of height.
    const TextSize size = MeasureWrappedText(c.font, c.text, c.widthTwips / 15);
    EXPECT_LE(size.w, c.widthTwips / 15) << c.text;
    EXPECT_LE(size.h, c.heightTwips / 15) << c.text;
    // Allows 2 pixels under two single-line heights, so the text must take at least two lines.
    EXPECT_GE(size.h, 2 * MeasureText(c.font, "X").h - 2) << c.text << " should take lines";
  }
}

// Pixels that differ from the background, as a bounding box.
Rect Touched(const Image& img) {
  // Starts with an inverted box, so x1 stays -1 when nothing was drawn.
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y) != kBack) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  // Nothing touched gives an empty Rect; otherwise the box has an inclusive width, x1 - x0 + 1.
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The far edges are exclusive, so a box touching outer's right or bottom edge is still inside.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

class TextDrawing : public ::testing::TestWithParam<bool> {
 protected:
  // GetParam true restricts drawing and measuring to the built-in font. TearDown resets the flag
  // so later tests use scalable fonts again.
  void SetUp() override { UseBuiltinFontOnly(GetParam()); }
  void TearDown() override { UseBuiltinFontOnly(false); }
};

TEST_P(TextDrawing, ChangesPixelsInsideTheClipOnly) {
  const Font font{"MS Sans Serif", 8.25, true};
  Image img(120, 40, kBack);
  const Rect clip{10, 5, 30, 9};  // cuts the text on the right and at the bottom
  DrawText(img, 12, 6, font, "Password Protected", kWhite, clip);
  const Rect t = Touched(img);
  EXPECT_GT(t.w, 0);
  EXPECT_TRUE(Inside(t, clip)) << t.x << "," << t.y << " " << t.w << "x" << t.h;
  // The text must be wider than the clip, so reaching its right edge shows clipping rather than a
  // short string.
  ASSERT_GT(MeasureText(font, "Password Protected").w, clip.w);
  EXPECT_GE(t.x + t.w, clip.x + clip.w - 2) << "the text should run up to the clip";
  EXPECT_GE(t.y + t.h, clip.y + clip.h - 2) << "the text should run up to the clip";
}

TEST_P(TextDrawing, UnclippedTextLiesWithinItsMeasuredBox) {
  const Font font{"MS Sans Serif", 9.75, true};
  Image img(200, 40, kBack);
  DrawText(img, 20, 10, font, "Kravex Screensaver", kWhite, Rect{0, 0, 200, 40});
  const TextSize size = MeasureText(font, "Kravex Screensaver");
  const Rect t = Touched(img);
  EXPECT_GT(t.w, size.w / 2);
  // One extra pixel of width allows for a glyph that overhangs its advance.
  EXPECT_TRUE(Inside(t, Rect{20, 10, size.w + 1, size.h}));
}

TEST_P(TextDrawing, WrappedTextAlignsLeftRightAndCentre) {
  const Font font{"MS Sans Serif", 8.25, true};
  const Rect box{10, 10, 100, 60};
  Rect seen[3];
  // Align 0 must hug the left edge, 1 the right edge, and 2 must centre, as the checks below
  // require.
  for (int align = 0; align < 3; ++align) {
    Image img(120, 80, kBack);
    const int used = DrawWrappedText(img, box, font, "Thunder\nOther Sounds", kWhite, align);
    // The height DrawWrappedText reports must equal the measured wrapped height, so callers can
    // stack text with either call.
    EXPECT_EQ(used, MeasureWrappedText(font, "Thunder\nOther Sounds", box.w).h);
    seen[align] = Touched(img);
    EXPECT_TRUE(Inside(seen[align], box));
  }
  EXPECT_LE(seen[0].x, box.x + 1);
  EXPECT_GE(seen[1].x + seen[1].w, box.x + box.w - 2);
  const int leftGap = seen[2].x - box.x, rightGap = box.x + box.w - (seen[2].x + seen[2].w);
  // Centred text's left and right gaps may differ by up to 3 pixels of rounding.
  EXPECT_NEAR(leftGap, rightGap, 3);
}

TEST_P(TextDrawing, TextColourIsTheGivenColour) {
  Image img(80, 20, kBack);
  DrawText(img, 0, 0, Font{"MS Sans Serif", 12, true}, "HI", 0x0000FF, Rect{0, 0, 80, 20});
  int solid = 0;
  // Counts exact pixels 0xFF0000 drawn for colour 0x0000FF, so antialiased edges do not count;
  // more than 10 solid pixels is required.
  for (Pixel p : img.pixels) solid += p == 0xFF0000;
  EXPECT_GT(solid, 10);
}

INSTANTIATE_TEST_SUITE_P(ScalableAndBuiltin, TextDrawing, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Builtin" : "Scalable"; });

TEST(BuiltinFont, MeasuresEveryCodePointAndWrapsWithoutFonts) {
  UseBuiltinFontOnly(true);
  const Font font{"MS Sans Serif", 8.25, false};
  const TextSize one = MeasureText(font, "a");
  EXPECT_GT(one.w, 0);
  // The built-in font is fixed-width per code point, so three letters are exactly three widths.
  EXPECT_EQ(MeasureText(font, "abc").w, 3 * one.w);
  // Two-byte UTF-8 characters count once each, not once per byte.
  EXPECT_EQ(MeasureText(font, "\xC3\xA9t\xC3\xA9").w, 3 * one.w);
  // Four character widths hold "aaa" but not "aaa bbb", so it wraps to exactly two single-line
  // heights.
  EXPECT_EQ(MeasureWrappedText(font, "aaa bbb", 4 * one.w).h, 2 * MeasureWrappedText(font, "a", 100).h);
  UseBuiltinFontOnly(false);
}

}  // namespace
}  // namespace kv::gdi
