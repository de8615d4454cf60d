// Properties of the controls that raise events when set from code.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/forms/forms_fixture.h"

namespace kv::test {
namespace {

// A form with one of each control; its handlers log the value seen at each event, so a test can
// compare the whole event sequence with what it set.
class Settings : public forms::Form {
 public:
  Settings() : box(*this), scroll(*this), text(*this), label(*this) {
    box.onClick = [this] { clicks.push_back(box.Value()); };
    // Min is set before onChange is attached, so pulling the value into 1..60 logs no change.
    scroll.SetMin(1);
    scroll.SetMax(60);
    scroll.onChange = [this] { changes.push_back(scroll.Value()); };
    text.onChange = [this] { texts.push_back(text.Text()); };
  }
  forms::CheckBox box;
  forms::HScrollBar scroll;
  forms::TextBox text;
  forms::Label label;
  std::vector<int> clicks, changes;
  std::vector<std::string> texts;
};

// Only a real change raises Click: setting 1, 1, 2, 0 gives three clicks, and 3 is refused.
TEST_F(FormsTest, CheckBoxValueFromCodeRaisesClickOnlyWhenItChanges) {
  forms::FormSlot<Settings> f;
  f->box.SetValue(1);
  f->box.SetValue(1);
  f->box.SetValue(2);
  f->box.SetValue(0);
  EXPECT_EQ(f->clicks, (std::vector<int>{1, 2, 0}));
  // The try/catch checks the error number itself, not just that something was thrown.
  try {
    f->box.SetValue(3);
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.Number(), rt::kErrInvalidProperty);
  }
}

// Setting 60 twice logs once; lowering Max to 5 drags the value down and logs that too; values
// outside 1..5 then throw.
TEST_F(FormsTest, ScrollBarChangeFromCodeAndRangeChanges) {
  forms::FormSlot<Settings> f;
  EXPECT_EQ(f->scroll.Value(), 1);  // pulled into the range when Min was set (no handler yet)
  f->scroll.SetValue(60);
  f->scroll.SetValue(60);
  f->scroll.SetMax(5);  // the value follows the range down
  EXPECT_EQ(f->scroll.Value(), 5);
  EXPECT_EQ(f->changes, (std::vector<int>{60, 5}));
  EXPECT_THROW(f->scroll.SetValue(6), rt::RuntimeError);
  EXPECT_THROW(f->scroll.SetValue(0), rt::RuntimeError);
}

// The same text set twice logs once; a SelLength of 100 is cut to the six characters; replacing
// the selection logs the new text.
TEST_F(FormsTest, TextBoxChangeOnEveryChangeOfTheText) {
  forms::FormSlot<Settings> f;
  auto& t = f->text;
  t.SetText("secret");
  t.SetText("secret");
  t.SetSelStart(0);
  t.SetSelLength(100);  // clamped to the text
  EXPECT_EQ(t.SelLength(), 6);
  EXPECT_EQ(t.SelText(), "secret");
  t.SetSelText("new");
  EXPECT_EQ(t.Text(), "new");
  EXPECT_EQ(f->texts, (std::vector<std::string>{"secret", "new"}));
}

// The label starts at 15 by 15. Auto-size resizes it to the measured text, one line high, and
// keeps its left edge at 300 in both directions.
TEST_F(FormsTest, AutoSizedLabelFitsItsTextAndKeepsItsLeftEdge) {
  forms::FormSlot<Settings> f;
  auto& l = f->label;
  l.Move(300, 150, 15, 15);
  l.SetAutoSize(true);
  l.SetCaption("Incorrect Password:");
  float narrow = l.Width();
  l.SetCaption("Incorrect Password: and more");
  EXPECT_GT(l.Width(), narrow);
  EXPECT_EQ(l.Left(), 300);
  EXPECT_NEAR(l.Width(), f->TextWidth("Incorrect Password: and more"), 1.0f);
  EXPECT_NEAR(l.Height(), f->TextHeight("X"), 1.0f);
}

// At 15 twips a pixel, 840 reads 56 and 1575 reads 105; 47 pixels reads back as 705 twips, so a
// scale change converts values without moving anything.
TEST_F(FormsTest, ScaleModeChangesUnitsNotPlaces) {
  forms::FormSlot<Settings> f;
  f->label.Move(840, 60, 1575, 315);
  f->SetScaleMode(forms::kScalePixels);
  EXPECT_EQ(f->label.Left(), 56);
  EXPECT_EQ(f->label.Width(), 105);
  f->label.SetLeft(47);
  f->SetScaleMode(forms::kScaleTwips);
  EXPECT_EQ(f->label.Left(), 705);
}

// Clearing the caption of a fixed dialog with no control box removes the caption bar. The outer
// height stays 2145 while the client height gains 18 pixels (270 twips). The client width is 6
// pixels (90 twips) less than the outer width.
TEST_F(FormsTest, RemovingTheCaptionBarKeepsTheOuterSize) {
  forms::FormSlot<Settings> f;
  f->SetBorderStyle(forms::kBorderFixedDialog);
  f->SetControlBox(false);
  f->Move(0, 0, 5025, 2145);
  f->SetCaption("frmEnterPass");
  float withBar = f->ScaleHeight();
  f->SetCaption("");
  EXPECT_EQ(f->Height(), 2145);
  EXPECT_EQ(f->ScaleHeight() - withBar, 18 * 15);
  EXPECT_EQ(f->ScaleWidth(), 5025 - 6 * 15);
}

// A form's client image through resizes: styled and sized before it is used,
// it holds its background and picture at the last size; one handed out (and
// perhaps still held) has pixels for each new size; a drawing survives.
TEST_F(FormsTest, ResizesKeepTheClientImageWholeWithItsPictureAndDrawing) {
  // The three cases differ in what exists before the resize: nothing, a reference to the image, or
  // a line drawn on it.
  enum class Before { kNothing, kImageTaken, kDrawnOn };
  const std::pair<Before, const char*> cases[] = {{Before::kNothing, "nothing"},
                                                  {Before::kImageTaken, "image taken"},
                                                  {Before::kDrawnOn, "drawn on"}};
  // A 3 by 2 picture in one colour lets the pixels (0,0) and (2,1) prove that it still sits at the
  // top left after the resize.
  auto picture = std::make_shared<gdi::Image>(3, 2, 0x123456);
  for (const auto& [before, name] : cases) {
    SCOPED_TRACE(name);
    forms::FormSlot<Settings> f;
    f->SetBackColor(0x00FF00);
    f->SetPicture(picture);
    const gdi::Image* taken = nullptr;
    // The address is taken before the resize, so reading it afterwards shows whether a reference
    // held across the resize still sees the current pixels.
    if (before == Before::kImageTaken) taken = &f->PersistentImage();
    if (before == Before::kDrawnOn) f->Line(150, 150, 300, 150, 0x0000FF);
    f->SetBorderStyle(forms::kBorderFixedDialog);
    f->Move(0, 0, 5025, 2145);
    f->SetCaption("resized");
    // Read as a holder would, without asking the form again first.
    if (taken != nullptr) {
      // The held image's buffer must match its own dimensions even though the holder never asked
      // the form again.
      EXPECT_EQ(taken->pixels.size(), static_cast<size_t>(taken->width) * taken->height);
    }
    const gdi::Image& img = f->PersistentImage();
    if (taken != nullptr) {
      EXPECT_EQ(taken, &img);
    }
    // The image is the client area in pixels, at 15 twips each.
    ASSERT_EQ(img.width, static_cast<int>(f->ScaleWidth() / 15));
    ASSERT_EQ(img.height, static_cast<int>(f->ScaleHeight() / 15));
    ASSERT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
    EXPECT_EQ(img.At(0, 0), 0x123456u);
    EXPECT_EQ(img.At(2, 1), 0x123456u);
    EXPECT_EQ(img.At(img.width - 1, img.height - 1), gdi::ColourPixel(0x00FF00));
    // (15,10) lies on the line drawn at 150 twips (pixel row 10) from 150 to 300 twips (pixels 10
    // to 20); it keeps the line's colour only in the drawn-on case.
    EXPECT_EQ(img.At(15, 10), before == Before::kDrawnOn ? gdi::ColourPixel(0x0000FF)
                                                         : gdi::ColourPixel(0x00FF00));
  }
}

// A form that went away leaves its client memory to the next one: the next
// form shows nothing of what was drawn there, whether its image is first
// made at its final size or was drawn on and then grown.
TEST_F(FormsTest, AFormAfterOneThatWentShowsNothingOfItsDrawing) {
  // Each round first fills a large form with one colour and unloads it, then sets up the next form
  // through the same slot and checks every pixel.
  auto picture = std::make_shared<gdi::Image>(3, 2, 0x123456);
  for (const bool drawnEarly : {false, true}) {
    SCOPED_TRACE(drawnEarly ? "drawn on, then grown" : "first made at its size");
    forms::FormSlot<Settings> f;
    f->SetBorderStyle(forms::kBorderFixedDialog);
    f->Move(0, 0, 9000, 6000);
    f->FillBox(0, 0, 9000, 6000, 0x0000FF);
    f->Show();
    Pump();
    f.Unload();
    Pump();
    f->SetBackColor(0x00FF00);
    f->SetPicture(picture);
    if (drawnEarly) f->FillBox(150, 150, 300, 300, 0xFF0000);  // pixels 10 to 20
    f->SetBorderStyle(forms::kBorderFixedDialog);
    f->Move(0, 0, 9000, 6000);
    const gdi::Image& img = f->PersistentImage();
    ASSERT_EQ(img.width, static_cast<int>(f->ScaleWidth() / 15));
    ASSERT_EQ(img.height, static_cast<int>(f->ScaleHeight() / 15));
    ASSERT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
    // Every wrong pixel is counted but only the first is reported, so a stale region gives one
    // message instead of thousands.
    int wrong = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        // FillBox from 150 to 300 twips covers pixels 10 to 20 inclusive in each direction.
        const bool drawn = drawnEarly && x >= 10 && x <= 20 && y >= 10 && y <= 20;
        const gdi::Pixel want = x < 3 && y < 2 ? 0x123456u
                                : drawn        ? gdi::ColourPixel(0xFF0000)
                                               : gdi::ColourPixel(0x00FF00);
        if (img.At(x, y) != want && wrong++ == 0) {
          ADD_FAILURE() << "first wrong pixel " << x << "," << y << ": " << std::hex
                        << img.At(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Maximised with no border, the client covers the fake 640 by 480 screen (read in twips), and the
// backend marks the window fullscreen.
TEST_F(FormsTest, MaximisedBorderlessFormCoversTheScreen) {
  forms::FormSlot<Settings> f;
  f->SetBorderStyle(forms::kBorderNone);
  f->SetWindowState(forms::kWindowMaximized);
  f->Show();
  EXPECT_EQ(f->ScaleWidth(), 640 * 15);
  EXPECT_EQ(f->ScaleHeight(), 480 * 15);
  const backend::WindowView* v = backend.View(f->hWnd());
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->fullscreen);
}

}  // namespace
}  // namespace kv::test
