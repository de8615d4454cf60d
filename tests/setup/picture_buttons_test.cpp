// The picture-button routines on a small form: hit testing, the icon looks,
// the raised and pressed faces and the timed release.

#include "dialogdraw/picture_buttons.h"

#include <gtest/gtest.h>

#include "dialogdraw/dialog_draw.h"
#include "platform/gdi/gdi.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

// Colours as gdi::ToColour reports them, so At results compare directly; green marks pixels no
// routine touched, and kLight is both the icon's fill and the colour drawn as transparent.
constexpr uint32_t kGreen = 0x00FF00, kRed = 0x0000FF, kBlue = 0xFF0000, kBlack = 0,
                   kGrey = 0x808080, kWhite = 0xFFFFFF, kLight = 0xC0C0C0;

// With AutoRedraw on, every drawing lands in the persistent image that At reads; the icon box
// stays hidden and serves only as a pixel source.
class ButtonForm : public forms::Form {
 public:
  ButtonForm() {
    Move(0, 0, 3000, 3000);
    SetAutoRedraw(true);
    SetBackColor(kGreen);
    icon.SetBorderStyle(0);
    icon.Move(0, 0, 60, 45);  // 4 x 3 pixels
    icon.SetVisible(false);
  }
  forms::PictureBox icon{*this};
};

class PictureButtonTest : public ::testing::Test {
 protected:
  // The harness starts before the twip scale is set, since the icon's pixel size depends on that
  // scale. The icon gets a light fill with black at (0, 0) and (1, 0) and red at (2, 1), so black,
  // red and transparent pixels can each be checked.
  void SetUp() override {
    h_.Start();
    SetTwipsPerPixel();
    ButtonForm& f = *form_;
    gdi::DC dc = f.icon.hDC();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) dc.SetPixel(x, y, kLight);
    dc.SetPixel(0, 0, kBlack);
    dc.SetPixel(1, 0, kBlack);
    dc.SetPixel(2, 1, kRed);
    PictureButtons().gaButtonIcons = {&f.icon};
  }
  uint32_t At(int x, int y) { return gdi::ToColour(form_->PersistentImage().At(x, y)); }
  // At 15 twips per pixel this button covers pixels 20 to 80 across and 20 to 60 down, which is
  // where the corner, edge and below-the-button probes point.
  static PictureButton Button() {
    PictureButton b;
    b.Left = 300;
    b.Top = 300;
    b.Width = 900;
    b.Height = 600;
    b.Enabled = -1;
    b.Caption = "Go";
    return b;
  }

  Harness h_;
  forms::FormSlot<ButtonForm> form_;
  // A blue face larger than the 60 x 40 pixel button, so any face pixel left uncovered reads
  // kBlue.
  gdi::Picture face_ = std::make_shared<gdi::Image>(100, 100, gdi::FromColour(kBlue));
};

TEST_F(PictureButtonTest, FindButtonTakesTheFirstMatchOfTheGroup) {
  auto make = [](int32_t left, int16_t enabled, int16_t group) {
    PictureButton b;
    b.Left = left;
    b.Top = 0;
    b.Width = 100;
    b.Height = 100;
    b.Enabled = enabled;
    b.Group = group;
    return b;
  };
  // Button 0 spans 0 to 100 in group 2; buttons 1 and 2 overlap at 200 to 300 in group 1; button 3
  // spans 400 to 500, leaving 300 to 400 empty.
  const std::vector<PictureButton> buttons{make(0, -1, 2), make(200, 0, 1), make(200, -1, 1),
                                           make(400, -1, 1)};
  struct Case {
    float x, y;
    int16_t group, found;
  } cases[] = {
      {50, 50, 1, -1},    // only a button of another group there
      {50, 50, 2, 0},     {100, 100, 2, 0},  // the border counts as inside
      {100.5f, 50, 2, -1}, {250, 50, 1, -1},  // the disabled one comes first
      {400, 0, 1, 3},     {350, 50, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " group " << c.group);
    EXPECT_EQ(FindButton(buttons, c.x, c.y, c.group), c.found);
  }
}

TEST_F(PictureButtonTest, PaintIconLooks) {
  struct Case {
    int16_t style;
    std::vector<std::tuple<int, int, uint32_t>> pixels;  // target offset from (10, 10)
  } cases[] = {
      {1, {{0, 0, kBlack}, {1, 0, kBlack}, {2, 1, kGreen}, {3, 2, kGreen}}},
      // Embossed; the second column's grey covers the white of the first.
      {3, {{0, 0, kGrey}, {1, 0, kGrey}, {2, 0, kWhite}, {1, 1, kWhite}, {2, 1, kWhite},
           {0, 1, kGreen}}},
      {4, {{0, 0, kBlack}, {2, 1, kRed}, {3, 2, kGreen}, {0, 2, kGreen}}},
      {2, {{0, 0, kGreen}, {1, 0, kGreen}, {2, 1, kGreen}}},
      {7, {{0, 0, kGreen}, {2, 1, kGreen}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    form_->Cls();
    // Draws at pixel (10, 10) with kLight left out, so the light (3, 2) corner shows green in
    // styles 1 and 4.
    PaintIcon(c.style, *form_, form_->icon, 10, 10, kLight);
    for (auto [dx, dy, colour] : c.pixels) EXPECT_EQ(At(10 + dx, 10 + dy), colour) << dx << "," << dy;
  }
  EXPECT_EQ(PictureButtons().giButtonTwips, 15);
}

TEST_F(PictureButtonTest, RaisedLookWithAndWithoutBorder) {
  PictureButton b = Button();
  EXPECT_EQ(DrawButtonUp(*form_, b, 0, face_, 0), 0);
  EXPECT_EQ(b.State, 1);
  EXPECT_EQ(At(20, 20), kLight);
  EXPECT_EQ(At(21, 21), kWhite);
  EXPECT_EQ(At(80, 40), kGrey);
  EXPECT_EQ(At(50, 80), kGreen);  // below the button
  ASSERT_GT(b.IconX, 0);
  // The icon is centred in twips, then converted: (300 + 420) / 15 = 48.
  EXPECT_EQ(b.IconX, (300 + (900 - 60) / 2) / 15);
  EXPECT_EQ(At(b.IconX, b.IconY), kBlack);
  EXPECT_EQ(At(b.IconX + 2, b.IconY + 1), kRed);  // style 4 copies colours
  EXPECT_EQ(At(b.IconX + 3, b.IconY), kBlue);     // transparent: face shows

  form_->Cls();
  PictureButton s = Button();
  // A last argument of -1 instead of 0 gives no border, State 0 and a black-only silhouette of the
  // icon.
  EXPECT_EQ(DrawButtonUp(*form_, s, 0, face_, -1), 0);
  EXPECT_EQ(s.State, 0);
  EXPECT_EQ(At(20, 20), kBlue);  // no border
  EXPECT_EQ(At(s.IconX, s.IconY), kBlack);
  EXPECT_EQ(At(s.IconX + 2, s.IconY + 1), kBlue);  // a silhouette: only black is drawn
}

TEST_F(PictureButtonTest, PlacesAreComputedOnce) {
  PictureButton b = Button();
  DrawButtonUp(*form_, b, 0, face_, 0);
  const PictureButton first = b;
  // Without this, the equalities below would pass trivially on places left at zero.
  ASSERT_NE(first.TextX, 0);
  b.Caption = "A much longer caption";
  b.Left = 600;
  // The second draw reuses the places stored by the first, so neither the longer caption nor the
  // new Left moves them.
  DrawButtonUp(*form_, b, 0, face_, 0);
  EXPECT_EQ(b.TextX, first.TextX);
  EXPECT_EQ(b.TextY, first.TextY);
  EXPECT_EQ(b.IconX, first.IconX);
  EXPECT_EQ(b.IconY, first.IconY);
}

TEST_F(PictureButtonTest, DisabledButtonIsNotPressed) {
  PictureButton b = Button();
  b.Enabled = 0;
  b.State = 7;
  const gdi::Image before = form_->PersistentImage();
  EXPECT_EQ(DrawButtonDown(*form_, b, 0, face_, true), -1);
  EXPECT_EQ(b.State, 7);
  EXPECT_EQ(form_->PersistentImage().pixels, before.pixels);
}

TEST_F(PictureButtonTest, PressedLookAndTimedRelease) {
  PictureButton b = Button();
  // Without the trailing true the call only draws the pressed face; the sunken frame puts black
  // where the raised face has white.
  EXPECT_EQ(DrawButtonDown(*form_, b, -1, face_), 0);
  EXPECT_EQ(b.State, 1);
  EXPECT_EQ(At(21, 21), kBlack);  // sunken frame
  EXPECT_EQ(At(22, 22), kGrey);

  int ticks = 0;
  // The 1 ms timer counts how often the release yields to events; the 2 ms sleep makes a tick due
  // first.
  forms::Timer probe{*form_};
  probe.SetInterval(1);
  probe.onTimer = [&] { ++ticks; };
  os::Sleep(2);
  // An odd State, so the later check shows the release reset it to 1.
  b.State = 9;
  const uint64_t start = h_.Backend().Now();
  EXPECT_EQ(DrawButtonDown(*form_, b, 0, face_, true), 0);
  const uint64_t waited = h_.Backend().Now() - start;
  EXPECT_GE(waited, 100u);
  EXPECT_LT(waited, 110u);
  EXPECT_EQ(ticks, 1);  // one yield before the wait
  EXPECT_EQ(b.State, 1);
  EXPECT_EQ(At(21, 21), kWhite);  // back up
}

TEST_F(PictureButtonTest, ReleaseEndsWhenTheTickCounterWraps) {
  PictureButton b = Button();
  auto& backend = h_.Backend();
  // Sets the clock so the 32-bit tick count wraps about 20 ms into the release; a wait of 20 to 30
  // ms, well short of the usual 100, shows the wait ends at the wrap.
  backend.SetClock(static_cast<uint32_t>(0xFFFFFFFFull - 20 - backend.Now()));
  const uint64_t start = backend.Now();
  DrawButtonDown(*form_, b, 0, face_, true);
  const uint64_t waited = backend.Now() - start;
  EXPECT_GE(waited, 20u);
  EXPECT_LT(waited, 30u);
}

}  // namespace
}  // namespace kv::test
