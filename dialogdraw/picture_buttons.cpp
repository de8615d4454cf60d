/*
 * Draws owner-drawn picture buttons on a form or picture box and finds which button a point falls
 * in. DrawButtonUp and DrawButtonDown each store the screen's pixel size in twips into the shared
 * PictureButtonState, fill or paint the face, print the caption, copy the icon through PaintIcon
 * and draw a border. DrawButtonUp works out the caption and icon places once and keeps them in the
 * button. DrawButtonDown draws from those kept places, so a button is normally drawn raised before
 * it is drawn pressed.
 */
#include "dialogdraw/picture_buttons.h"

#include <vector>

#include "dialogdraw/dialog_draw.h"
#include "dialogdraw/object_helpers.h"
#include "engine/program.h"
#include "platform/runtime/numeric.h"

namespace kv {
namespace {

constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kReleaseMs = 100;

// One screen pixel in twips, taken afresh by every drawing routine.
int32_t SetButtonTwips() {
  // The value is rounded to a whole number of twips; on a 96-dpi screen it is 1440 / 96 = 15.
  PictureButtons().giButtonTwips = rt::CInt(forms::Screen().TwipsPerPixelX());
  return PictureButtons().giButtonTwips;
}

// Integer division of operands rounded to whole numbers, remainder dropped.
int32_t IntDiv(double a, double b) { return rt::CLng(a) / rt::CLng(b); }

// A control's size in twips, whatever scale its container uses.
double Twips(const forms::Control& c, float size) {
  return static_cast<double>(c.Parent().ToPixels(size)) * forms::kTwipsPerPixel;
}

// A negative or too large index gives null, and the callers then draw no icon.
forms::PictureBox* IconAt(int16_t index) {
  auto& icons = PictureButtons().gaButtonIcons;
  if (index < 0 || static_cast<size_t>(index) >= icons.size()) return nullptr;
  return icons[static_cast<size_t>(index)];
}

// Prints one line of text with its top-left corner at (x, y) in scale units.
void PrintAt(forms::Container& target, double x, double y, const std::string& text,
             uint32_t colour) {
  target.hDC();  // the drawing below goes onto the persistent image
  gdi::Image& img = target.PersistentImage();
  // The position is converted from the target's scale to pixels and rounded. The clip rectangle is
  // the whole persistent image, so text past its edges is cut off.
  gdi::DrawText(img, rt::CLng(target.ToPixels(static_cast<float>(x))),
                rt::CLng(target.ToPixels(static_cast<float>(y))), target.Font(), text, colour,
                {0, 0, img.width, img.height});
}

// The icon is centred across the button and centred down in the space above the caption band,
// which is the caption height plus 90 twips. Twips are then divided down to device pixels.
// Example: Left 600, Width 1200 and an icon 480 wide give (600 + 360) / 15 = 64. Top 300, Height
// 1200, caption 240 and icon 480 give (300 + 195) / 15 = 33. A missing icon counts as size 0.
void PlaceIcon(forms::Container& target, PictureButton& b, int16_t iconIndex) {
  const forms::PictureBox* icon = IconAt(iconIndex);
  const double iconW = icon != nullptr ? Twips(*icon, icon->Width()) : 0;
  const double iconH = icon != nullptr ? Twips(*icon, icon->Height()) : 0;
  const double captionH = target.TextHeight(b.Caption);
  auto& screen = forms::Screen();
  b.IconX = IntDiv(b.Left + (b.Width - iconW) / 2, screen.TwipsPerPixelX());
  b.IconY = IntDiv(b.Top + (b.Height - (captionH + 90) - iconH) / 2, screen.TwipsPerPixelY());
}

// The caption is centred across the button and moved right by one pixel t. With an icon it sits in
// the bottom band: Top 300, Height 1200, text height 240 and t 15 give 300 + 1200 − 330 + 15 =
// 1185. For text only, it is centred down with no offset.
void PlaceCaption(forms::Container& target, PictureButton& b, int32_t t) {
  const double w = target.TextWidth(b.Caption);
  const double h = target.TextHeight(b.Caption);
  b.TextX = rt::CLng(b.Left + (b.Width - w) / 2 + t);
  b.TextY = b.TextOnly == 0 ? rt::CLng(b.Top + b.Height - (h + 90) + t)
                            : rt::CLng(b.Top + (b.Height - h) / 2);
}

// Only the top-left corner moves in by inset; the right and bottom edges stay on the button's own
// edges.
void Frame(forms::Container& target, const PictureButton& b, int32_t inset, uint32_t colour) {
  auto f = [](int32_t v) { return static_cast<float>(v); };
  target.Box(f(b.Left + inset), f(b.Top + inset), f(b.Left + b.Width), f(b.Top + b.Height), colour);
}

// The white frame, one pixel in, gives the top and left highlight. The grey lines then cover its
// right and bottom sides, which makes the button look raised.
void RaisedBorder(forms::Container& target, const PictureButton& b, int32_t t) {
  auto f = [](int32_t v) { return static_cast<float>(v); };
  Frame(target, b, 0, kLightGrey);
  Frame(target, b, t, kWhite);
  const int32_t right = b.Left + b.Width, bottom = b.Top + b.Height;
  target.Line(f(right), f(b.Top + t), f(right), f(bottom), kGrey);
  target.Line(f(b.Left + t), f(bottom), f(right), f(bottom), kGrey);
}

// Unlike RefreshIfAutoRedraw, this refreshes whatever AutoRedraw is set to, so the pressed look
// reaches the screen before the pause.
void Refresh(forms::Container& target) {
  if (auto* form = dynamic_cast<forms::Form*>(&target)) {
    form->Refresh();
  } else if (auto* box = dynamic_cast<forms::PictureBox*>(&target)) {
    box->Refresh();
  }
}

// Waits without handling events until 100 ms have passed since start or the
// tick counter has wrapped below it.
void WaitForRelease(uint32_t start) {
  // until is 64-bit, so start + 100 cannot wrap. Example: start 4294967290 gives an until that no
  // 32-bit tick reaches, and after the wrap now < start ends the wait.
  const uint64_t until = static_cast<uint64_t>(start) + kReleaseMs;
  for (;;) {
    const uint32_t now = os::GetTickCount();
    if (now >= until || now < start) return;
    os::Sleep(1);
  }
}

}  // namespace

PictureButtonState& PictureButtons() { return Prog().buttons; }

// Rectangles are compared in double, so Left + Width cannot overflow; both edges count as inside.
int16_t FindButton(std::span<const PictureButton> Buttons, float X, float Y, int16_t Group) {
  for (size_t i = 0; i < Buttons.size(); ++i) {
    const PictureButton& b = Buttons[i];
    const double x = X, y = Y;
    const bool inside = b.Left <= x && x <= static_cast<double>(b.Left) + b.Width &&
                        b.Top <= y && y <= static_cast<double>(b.Top) + b.Height;
    if (!inside || b.Group != Group) continue;
    return b.Enabled != 0 ? static_cast<int16_t>(i) : int16_t{-1};
  }
  return -1;
}

void PaintIcon(int16_t Style, forms::Container& Target, forms::PictureBox& Icon, int32_t DestX,
               int32_t DestY, uint32_t TransparentColor) {
  const int32_t t = SetButtonTwips();
  // Example: an icon 480 twips wide on a 15-twip screen is 32 pixels across.
  const int32_t w = IntDiv(Twips(Icon, Icon.Width()), t);
  const int32_t h = IntDiv(Twips(Icon, Icon.Height()), t);
  const gdi::DC source = Icon.hDC();
  std::vector<uint32_t> grid(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) grid[static_cast<size_t>(y) * w + x] = source.GetPixel(x, y);
  gdi::DC dest = Target.hDC();
  // Columns are drawn left to right, so in style 3 a black pixel in the next column paints grey
  // over the white laid down for the one before.
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t y = 0; y < h; ++y) {
      const uint32_t c = grid[static_cast<size_t>(y) * w + x];
      const int32_t dx = DestX + x, dy = DestY + y;
      if (Style == 1 && c == kBlack) {
        dest.SetPixel(dx, dy, kBlack);
      } else if (Style == 3 && c == kBlack) {
        dest.SetPixel(dx, dy, kGrey);
        dest.SetPixel(dx + 1, dy + 1, kWhite);
        dest.SetPixel(dx + 1, dy, kWhite);
      } else if (Style == 4 && c != TransparentColor && c != gdi::kClrInvalid) {
        // A pixel outside the icon's picture reads as invalid: nothing to copy.
        dest.SetPixel(dx, dy, c);
      }
    }
  }
  draw_object::RefreshIfAutoRedraw(Target);
}

int16_t DrawButtonUp(forms::Container& Target, PictureButton& Button, int16_t IconIndex,
                     const gdi::Picture& Face, int16_t Mode) {
  PictureButton& b = Button;
  const int32_t t = SetButtonTwips();
  auto f = [](double v) { return static_cast<float>(v); };
  if (b.TextOnly == 1) {
    Target.FillBox(f(b.Left), f(b.Top), f(b.Left + b.Width), f(b.Top + b.Height), b.FaceColor);
  } else {
    if (b.IconX <= 0 && b.TextOnly == 0) PlaceIcon(Target, b, IconIndex);
    // The face is painted one pixel larger than the button, in Drawing()'s pixel size, so it
    // covers the right and bottom edges that the rectangle includes.
    const double w = b.Width + Drawing().giTwipsPerPixelX;
    const double h = b.Height + Drawing().giTwipsPerPixelY;
    if (Face) Target.PaintPicture(Face, f(b.Left), f(b.Top), f(w), f(h), 0, 0, f(w), f(h));
  }
  if (b.TextX == 0) PlaceCaption(Target, b, t);
  if (b.Enabled != 0) {
    PrintAt(Target, b.TextX, b.TextY, b.Caption, Target.ForeColor());
  } else {
    PrintAt(Target, b.TextX + t, b.TextY + t, b.Caption, kWhite);
    PrintAt(Target, b.TextX, b.TextY, b.Caption, kGrey);
    Target.SetForeColor(kBlack);
  }
  if (b.TextOnly == 0) {
    // Any nonzero Mode, -1 included, gives style 1 (black pixels only); Mode 0 gives full colour
    // with light grey left out.
    const int16_t style = b.Enabled == 0 ? b.DisabledStyle : (Mode != 0 ? 1 : 4);
    if (forms::PictureBox* icon = IconAt(IconIndex))
      PaintIcon(style, Target, *icon, b.IconX, b.IconY, kLightGrey);
  }
  if (Mode != -1) RaisedBorder(Target, b, t);
  // Mode -1 stores 0, Mode 0 stores 1 and Mode 1 stores 2.
  b.State = static_cast<uint8_t>(Mode + 1);
  return 0;
}

int16_t DrawButtonDown(forms::Container& Target, PictureButton& Button, int16_t IconIndex,
                       const gdi::Picture& Face, bool Release) {
  PictureButton& b = Button;
  const int32_t t = SetButtonTwips();
  if (b.Enabled == 0) return -1;
  auto f = [](double v) { return static_cast<float>(v); };
  if (IconIndex < 0) {
    Target.FillBox(f(b.Left), f(b.Top), f(b.Left + b.Width), f(b.Top + b.Height), b.FaceColor);
  } else if (Face) {
    const double w = b.Width - t, h = b.Height - t;
    Target.PaintPicture(Face, f(b.Left + t), f(b.Top + t), f(w), f(h), 0, 0, f(w), f(h));
  }
  // The caption and icon move one pixel down-right; they use the places an earlier DrawButtonUp
  // stored.
  PrintAt(Target, b.TextX + t, b.TextY + t, b.Caption, Target.ForeColor());
  if (b.TextOnly == 0) {
    if (forms::PictureBox* icon = IconAt(IconIndex))
      PaintIcon(4, Target, *icon, b.IconX + 1, b.IconY + 1, kLightGrey);
  }
  // Dark frames nested on the top-left make the button look sunken.
  Frame(Target, b, 2 * t, kGrey);
  Frame(Target, b, t, kBlack);
  if (!Release) {
    b.State = 1;
    return 0;
  }
  // The tick is taken before the refresh and DoEvents, so their time counts toward the 100 ms.
  const uint32_t start = os::GetTickCount();
  Refresh(Target);
  forms::DoEvents();
  WaitForRelease(start);
  // Mode 0 leaves State at 1, the same value as the pressed state.
  DrawButtonUp(Target, b, IconIndex, Face, 0);
  return 0;
}

}  // namespace kv
