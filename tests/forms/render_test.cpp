// The classic look: a dialog with every kind of control, composed into its
// window image. The image is also written to forms_dialog.bmp (in the test's
// working directory) for a look by eye.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ddraw/ddraw.h"
#include "tests/forms/forms_fixture.h"

namespace kv::test {
namespace {

// A fixed dialog holding every control kind. The form and control positions are in twips, and the
// tests divide by 15 to get pixels.
class Showcase : public forms::Form {
 public:
  Showcase()
      : title(*this), plain(*this), disabled(*this), check(*this), bare(*this), greyed(*this),
        scroll(*this), ok(*this), cancel(*this), text(*this), password(*this), pic(*this),
        image(*this) {
    SetCaption("Change Password");
    SetBorderStyle(forms::kBorderFixedDialog);
    SetControlBox(false);
    Move(0, 0, 5400, 4200);
    SetFontBold(true);
    title.Move(120, 120, 3000, 255);
    title.SetCaption("Old Password:");
    title.SetBackStyle(0);
    plain.Move(120, 420, 2400, 255);
    plain.SetCaption("Right aligned");
    plain.SetAlignment(forms::kAlignRight);
    plain.SetBackColor(0xFFFFFF);
    disabled.Move(120, 720, 2400, 255);
    disabled.SetCaption("Disabled label");
    disabled.SetEnabled(false);
    check.Move(120, 1080, 2400, 255);
    check.SetCaption("Enable Sound");
    check.SetValue(1);
    bare.Move(2640, 1110, 195, 195);
    bare.SetValue(1);
    greyed.Move(3000, 1110, 195, 195);
    greyed.SetEnabled(false);
    scroll.Move(120, 1500, 2400, 255);
    scroll.SetMin(1);
    scroll.SetMax(60);
    scroll.SetValue(20);
    text.Move(2760, 120, 2415, 315);
    text.SetText("plain text");
    password.Move(2760, 540, 2415, 315);
    password.SetPasswordChar("*");
    password.SetText("secret");
    password.SetBackColor(0xE0E0E0);
    pic.Move(2760, 1500, 900, 900);
    // The scale mode is set before drawing, so the FillBox and Line coordinates below are pixels,
    // not twips.
    pic.SetScaleMode(forms::kScalePixels);
    pic.SetBackColor(0x000000);
    // The colour arguments are byte-swapped relative to pixels: 0x00FFFF shows as 0xFFFF00 and
    // 0x0000FF as 0xFF0000.
    pic.FillBox(5, 5, 40, 40, 0x00FFFF);
    pic.Line(0, 0, 56, 56, 0x0000FF);
    auto picture = std::make_shared<gdi::Image>(40, 30, 0x3366CC);
    image.SetPicture(picture);
    image.SetBorderStyle(1);
    image.Move(3840, 1500);
    ok.Move(120, 2400, 1215, 375);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    cancel.Move(1560, 2400, 1215, 375);
    cancel.SetCaption("Cancel");
    cancel.SetEnabled(false);
  }
  forms::Label title, plain, disabled;
  forms::CheckBox check, bare, greyed;
  forms::HScrollBar scroll;
  forms::CommandButton ok, cancel;
  forms::TextBox text, password;
  forms::PictureBox pic;
  forms::ImageControl image;
};

TEST_F(FormsTest, DialogComposesFrameCaptionAndControls) {
  forms::FormSlot<Showcase> f;
  f->Show();
  forms::DoEvents();
  const backend::WindowView* v = backend.View(f->hWnd());
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->image, nullptr);
  const gdi::Image& img = *v->image;
  // The composed image is written to a bitmap file for inspection by eye, and the checks follow.
  gdi::SaveBmp24(img, "forms_dialog.bmp");
  // 5400 by 4200 twips, divided by 15, gives 360 by 280 pixels for the whole window including its
  // frame.
  EXPECT_EQ(img.width, 360);
  EXPECT_EQ(img.height, 280);
  EXPECT_EQ(img.At(0, 0), 0xC0C0C0u);       // outer frame, light edge
  EXPECT_EQ(img.At(359, 279), 0x000000u);   // outer frame, dark corner
  EXPECT_EQ(img.At(1, 1), 0xFFFFFFu);       // inner highlight
  EXPECT_EQ(img.At(200, 8), 0x000080u);     // navy caption bar of the active window
  // Maps client coordinates into the window image, whose client area starts 3 pixels in and 21
  // down.
  auto client = [&](int x, int y) { return img.At(3 + x, 21 + y); };
  // OK sits at 120,2400 twips, which is 8,160 in client pixels. Its outermost pixel is black
  // because it is the default button.
  EXPECT_EQ(client(8, 160), 0x000000u);     // the default button's black frame (OK at 8,160)
  EXPECT_EQ(client(9, 161), 0xFFFFFFu);     // then its highlight
  // The text box sits at 2760,120 twips, which is 184,8 in pixels. Three pixels inside its edge is
  // the white fill.
  EXPECT_EQ(client(184 + 3, 8 + 3), 0xFFFFFFu);  // white inside the text box
  // The password box sits at 2760,540 twips, which is 184,36 in pixels. Its corner pixel is the
  // grey sunken edge.
  EXPECT_EQ(client(184, 36), 0x808080u);    // the sunken edge of the password box
  EXPECT_EQ(client(184 + 100, 36 + 10), 0xE0E0E0u);  // and its own back colour
  // The picture box starts at 184,100, so this is pixel 30,10 inside it. That lies in the FillBox
  // from 5 to 40, drawn in swapped byte order.
  EXPECT_EQ(client(184 + 30, 100 + 10), 0xFFFF00u);  // drawn in the picture box (BGR 00FFFF)
  // Pixel 10,10 of the picture lies on the 0,0 to 56,56 diagonal, which is drawn after the box and
  // so covers it.
  EXPECT_EQ(client(184 + 10, 100 + 10), 0xFF0000u);  // its red diagonal on top
  // The bare box sits at 2640,1110 twips, which is 176,74. The 9x9 window of 81 pixels starts two
  // pixels inside it.
  int dark = 0;  // the check mark inside the bare box (176, 74)
  for (int y = 76; y < 85; ++y)
    for (int x = 178; x < 187; ++x) dark += client(x, y) == 0;
  EXPECT_GT(dark, 10);
}

// A text box's characters show in their own glyphs, a password box's only
// as the password character.
TEST_F(FormsTest, TextBoxShowsItsCharactersAndPasswordBoxesOnlyTheirMark) {
  forms::FormSlot<Showcase> f;
  f->Show();
  auto pixelsOf = [&](forms::TextBox& box, const std::string& text) {
    box.SetText(text);
    forms::DoEvents();
    const gdi::Image& img = *backend.View(f->hWnd())->image;
    // Turns the box's twip position into window pixels: divide by 15, then add the client origin
    // 3,21.
    const int x0 = 3 + static_cast<int>(box.Left() / 15), y0 = 21 + static_cast<int>(box.Top() / 15);
    std::vector<gdi::Pixel> pixels;
    for (int y = 0; y < static_cast<int>(box.Height() / 15); ++y)
      for (int x = 0; x < static_cast<int>(box.Width() / 15); ++x) pixels.push_back(img.At(x0 + x, y0 + y));
    return pixels;
  };
  const std::string acute = "\xC3\xA9";  // e acute
  const auto shownAcute = pixelsOf(f->text, acute);
  EXPECT_NE(shownAcute, pixelsOf(f->text, "e"));
  EXPECT_NE(shownAcute, pixelsOf(f->text, "\xC3\xA8"));  // e grave: each letter its own glyph
  EXPECT_NE(shownAcute, pixelsOf(f->text, "?"));
  EXPECT_NE(shownAcute, pixelsOf(f->text, ""));
  // The two 2-byte characters show the same as "ab". Marks are counted per character, not per
  // byte, so 4 bytes give 2 marks.
  EXPECT_EQ(pixelsOf(f->password, acute + "\xC3\x9F"), pixelsOf(f->password, "ab"));
}

TEST_F(FormsTest, OnlyTheDamagedPartIsComposedAndReported) {
  forms::FormSlot<Showcase> f;
  f->Show();
  forms::DoEvents();
  // The first full compose is cleared away, so only the damage from the next drawing is counted.
  backend.damage.clear();
  f->pic.Line(10, 10, 30, 10, 0xFFFFFF);
  forms::DoEvents();
  ASSERT_EQ(backend.damage.size(), 1u);
  // A 20-pixel line in the picture has to give one rectangle of at most 60x60 pixels, not the
  // whole 360x280 window.
  EXPECT_LE(backend.damage[0].w, 60);
  EXPECT_LE(backend.damage[0].h, 60);
}

// An animation on a hidden window costs nothing: of the drawings asked for
// meanwhile only the last runs, as the window shows and before it reaches
// the screen; on a shown window each runs at once.
TEST_F(FormsTest, AHiddenWindowDrawsOnlyItsLastDrawingAsItShows) {
  forms::FormSlot<Showcase> f;
  std::vector<uint32_t> drawn;
  const auto draw = [&](uint32_t colour) {
    f->pic.DrawWhenShown([&, colour] {
      drawn.push_back(colour);
      // The box from 0 to 9 inclusive covers 10x10, which is 100 pixels; shownPixels counts
      // exactly these.
      f->pic.FillBox(0, 0, 9, 9, colour);
    });
  };
  const auto shownPixels = [&](uint32_t colour) {
    const gdi::Image& window = *backend.View(f->hWnd())->image;
    return std::count(window.Data(), window.Data() + window.PixelCount(), gdi::ColourPixel(colour));
  };
  constexpr uint32_t kRed = 0x1020C0, kGreen = 0x10C020, kBlue = 0xC02010;  // nowhere else
  draw(kRed);
  draw(kGreen);
  f->DrawWhenShown([&] { drawn.push_back(1); });  // kept apart: another container
  EXPECT_TRUE(drawn.empty());
  // Show runs only the latest pending drawing of the picture box (green). The form's own drawing
  // is in a separate queue and also runs, after it.
  f->Show();
  EXPECT_EQ(drawn, (std::vector<uint32_t>{kGreen, 1}));
  EXPECT_EQ(shownPixels(kGreen), 100);
  draw(kBlue);
  // On a shown window, DrawWhenShown runs at once. The next DoEvents brings the result into the
  // window image.
  EXPECT_EQ(drawn.back(), kBlue);
  forms::DoEvents();
  EXPECT_EQ(shownPixels(kBlue), 100);
  f->Hide();
  draw(kRed);
  draw(kGreen);
  // While the window was hidden, green replaced red, so red never reaches the window.
  f->Show();
  EXPECT_EQ(drawn, (std::vector<uint32_t>{kGreen, 1, kBlue, kGreen}));
  EXPECT_EQ(shownPixels(kGreen), 100);
  EXPECT_EQ(shownPixels(kRed), 0);
}

TEST_F(FormsTest, FramelessWindowWithoutControlsShowsItsClientImageDirectly) {
  forms::FormSlot<forms::Form> f;
  f->SetBorderStyle(forms::kBorderNone);
  f->SetWindowState(forms::kWindowMaximized);
  f->Show();
  forms::DoEvents();
  int sx = -1, sy = -1;
  // With no frame and no controls, the client image is the window image itself, placed at screen
  // 0,0.
  gdi::Image* client = dd::GetScreenTarget()->WindowImage(f->hWnd(), &sx, &sy);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  EXPECT_EQ(backend.View(f->hWnd())->image, client);  // no copy in between
  backend.damage.clear();
  // A direct pixel write followed by WindowChanged must report exactly that 1x1 rectangle as
  // damage.
  client->At(5, 6) = 0x123456;
  dd::GetScreenTarget()->WindowChanged(f->hWnd(), 5, 6, 1, 1);
  forms::DoEvents();
  ASSERT_EQ(backend.damage.size(), 1u);
  EXPECT_EQ(backend.damage[0].x, 5);
  EXPECT_EQ(backend.damage[0].w, 1);
}

// A backend may move the full-screen window's image into memory it shows
// from: the form then draws there, whatever draws.
TEST_F(FormsTest, AClientImageInLentMemoryIsDrawnWhereItLives) {
  forms::FormSlot<forms::Form> f;
  f->SetBorderStyle(forms::kBorderNone);
  f->SetWindowState(forms::kWindowMaximized);
  f->SetScaleMode(forms::kScalePixels);
  f->Show();
  forms::DoEvents();
  gdi::Image* image = backend.View(f->hWnd())->lendable;
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image, backend.View(f->hWnd())->image);
  // The lent memory has the image's pixel count. at() reads it row by row as y*width+x.
  std::vector<gdi::Pixel> memory(image->PixelCount());
  auto loan = std::make_shared<gdi::PixelLoan>(memory.data(), memory.size());
  image->Borrow(loan);
  ASSERT_TRUE(image->LivesIn(*loan));
  const auto at = [&](int x, int y) { return memory[static_cast<size_t>(y) * image->width + x]; };
  // Colour 0x0000FF is stored as 0xFF0000. Both corners check that the refill reached the lent
  // memory.
  f->SetBackColor(0x0000FF);  // refills the image
  EXPECT_EQ(at(0, 0), 0xFF0000u);
  EXPECT_EQ(at(image->width - 1, image->height - 1), 0xFF0000u);
  f->Line(1, 1, 4, 1, 0x00FF00);
  EXPECT_EQ(at(2, 1), 0x00FF00u);
  f->PaintPicture(std::make_shared<gdi::Image>(2, 2, 0x123456), 10, 10);
  EXPECT_EQ(at(11, 11), 0x123456u);
  // After Return, the image must still hold what was drawn into the lent memory.
  loan->Return();
  EXPECT_EQ(f->PersistentImage().At(11, 11), 0x123456u);
  EXPECT_EQ(f->PersistentImage().At(0, 0), 0xFF0000u);
}

TEST_F(FormsTest, ChangesFarApartAreReportedApart) {
  forms::FormSlot<Showcase> f;
  f->Show();
  forms::DoEvents();
  backend.damage.clear();
  f->pic.Line(2, 2, 4, 2, 0xFFFFFF);
  // The form line at 3000 twips is 200 pixels down, far from the picture box line. Each damage
  // rectangle must stay at or below 400 pixels in area, rather than one union covering both lines.
  f->Line(3000, 3000, 3030, 3000, 0xFFFFFF);
  forms::DoEvents();
  ASSERT_EQ(backend.damage.size(), 2u);
  for (const auto& d : backend.damage) EXPECT_LE(d.w * d.h, 400) << d.x << "," << d.y;
}

// The saver's way of drawing: a back buffer copied whole onto a frameless
// full-screen window, again and again.
class ScreenCopyOntoAForm : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // The form is built after the base SetUp, once the runtime exists.
    form.emplace();
    (*form)->SetBorderStyle(forms::kBorderNone);
    (*form)->SetWindowState(forms::kWindowMaximized);
    (*form)->SetScaleMode(forms::kScalePixels);
    (*form)->Show();
    forms::DoEvents();
    display = dd::DDCreator().DirectDrawCreate(nullptr);
    dd::DDSurfaceDesc desc;
    desc.Flags = dd::DDSD_CAPS;
    desc.Caps.Caps = dd::DDSCAPS_PRIMARYSURFACE;
    primary = display->CreateSurface(desc);
    // The primary surface is bound to the frameless window, so Blt onto the primary writes into
    // the form's image.
    primary->SetWindowHandle((*form)->hWnd());
    auto picture = std::make_shared<gdi::Image>(640, 480);
    // Each pixel gets its index plus one, so no two pixels match and none is zero. Any stale pixel
    // shows up in the comparison.
    for (size_t i = 0; i < picture->pixels.size(); ++i) picture->pixels[i] = static_cast<gdi::Pixel>(i + 1);
    back = display->CreateSurfaceFromPicture(picture);
    Copy();
    Copy();  // the second copy has nothing new to take
  }
  void TearDown() override {
    // Surfaces go before the display object, and all of them before the form and the base
    // teardown.
    back.reset();
    primary.reset();
    display.reset();
    form.reset();
    FormsTest::TearDown();
  }
  void Copy() { primary->Blt(0, 0, 640, 480, back, 0, 0, 640, 480, dd::DDBLT_WAIT, nullptr); }
  const gdi::Image& Client() { return static_cast<const forms::Form&>(**form).PersistentImage(); }

  std::optional<forms::FormSlot<forms::Form>> form;
  std::shared_ptr<dd::DDObject> display;
  std::shared_ptr<dd::DDSurface> primary, back;
};

// After any kind of drawing on the form, the next full copy must bring the client image back to
// exactly the back buffer, with no stale region.
TEST_F(ScreenCopyOntoAForm, DrawingOnTheFormMakesTheNextCopyWhole) {
  struct Case {
    const char* name;
    std::function<void(forms::Form&)> draw;
  };
  const auto picture = std::make_shared<gdi::Image>(8, 8, 0x00FF00);
  const Case cases[] = {
      {"Line", [](forms::Form& f) { f.Line(10, 10, 50, 10, 0x00FF00); }},
      {"FillBox", [](forms::Form& f) { f.FillBox(5, 5, 9, 9, 0x00FF00); }},
      {"PaintPicture", [&](forms::Form& f) { f.PaintPicture(picture, 20, 20); }},
      {"Cls", [](forms::Form& f) { f.Cls(); }},
      {"hDC", [](forms::Form& f) { f.hDC().SetPixel(2, 2, 0x00FF00); }},
      {"the image drawn on directly", [](forms::Form& f) {
         f.PersistentImage().At(7, 7) = 0x00FF00;
         // Refresh runs after the direct write. The next case skips it, so the copy lands before
         // any Refresh.
         f.Refresh();
       }},
      {"the image drawn on directly, copied over before its Refresh",
       [](forms::Form& f) { f.PersistentImage().At(8, 8) = 0x00FF00; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.draw(**form);
    Copy();
    const gdi::Image& drawn = back->Pixels();
    ASSERT_EQ(Client().pixels, std::vector<gdi::Pixel>(drawn.Data(), drawn.Data() + drawn.PixelCount()));
    // DoEvents between cases, so each case starts from a composed window.
    forms::DoEvents();
  }
}

class Clock : public forms::Form {
 public:
  // The 50 ms tick is the first chance, once the box is open, to grab the window image.
  Clock() : tick(*this) { tick.SetInterval(50); }
  forms::Timer tick;
};

TEST_F(FormsTest, CriticalMessageBoxShowsTitleTextStopIconAndOk) {
  // The box stays open until the timer sends Return. The timer then disables itself so it fires
  // only once.
  backend.answerBoxes = false;
  forms::FormSlot<Clock> clock;
  gdi::Image shot;
  clock->tick.onTimer = [&] {
    // The message box is the front window, so this copies the box's own composed image.
    shot = *backend.windows.front().image;
    backend.Key(forms::kVkReturn);
    clock->tick.SetEnabled(false);
  };
  forms::MsgBox("A general error has occurred:\rPlease copy this down.\r\rError Number: 53",
                forms::kMsgCritical | forms::kMsgSystemModal, "The Unofficial Kravex Screensaver");
  ASSERT_GT(shot.width, 0);
  gdi::SaveBmp24(shot, "forms_msgbox.bmp");
  int red = 0;
  // Counts red pixels in a 32x32 area, 1024 pixels, starting 12 pixels into the client. More than
  // 300 red pixels means the stop icon is present.
  for (int y = 21 + 12; y < 21 + 44; ++y)
    for (int x = 3 + 12; x < 3 + 44; ++x) red += shot.At(x, y) == 0xFF0000u;
  EXPECT_GT(red, 300);  // the stop icon
  // Row 8 at mid-width lies in the caption bar, which is navy because the box is the active
  // window.
  EXPECT_EQ(shot.At(shot.width / 2, 8), 0x000080u);
}

}  // namespace
}  // namespace kv::test
