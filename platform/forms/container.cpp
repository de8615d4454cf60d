/*
 * Keeps each container's client image and turns drawing calls in scale units into pixel operations
 * on it, reporting what changed to the owner form as damage. Pixels are made lazily: while nobody
 * has looked at the image or drawn on it, ResizeClient only records the size and sets
 * imagePending_, and WholeImage paints BackColor and Picture the first time pixels are needed.
 * Every drawing call goes through WholeImage, then MarkDrawn so later resizes copy the drawing
 * instead of repainting, then InvalidateClient, which bumps imageVersion_ and clips the rectangle
 * to the client area in window pixels. Pixel buffers that are dropped go to the runtime's
 * KeepPixels when a runtime is current.
 */
#include "platform/forms/container.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/classic_look.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime_state.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

using detail::Access;

Container::Container() = default;
// Without a current runtime the buffer is destroyed with image_.
Container::~Container() {
  if (detail::RuntimeState* rt = detail::Current()) rt->KeepPixels(std::move(image_.pixels));
}

void Container::SetScaleMode(int mode) {
  if (mode != kScaleTwips && mode != kScalePixels) rt::Raise(rt::kErrInvalidProperty);
  scaleMode_ = mode;
}

// In twips 15 twips make a pixel, so ToPixels(300) is 20 and FromPixels(20) is 300; in pixels both
// return the value unchanged.
float Container::ToPixels(float v) const { return scaleMode_ == kScaleTwips ? v / kTwipsPerPixel : v; }
float Container::FromPixels(float px) const {
  return scaleMode_ == kScaleTwips ? px * kTwipsPerPixel : px;
}
float Container::ScaleWidth() const { return FromPixels(static_cast<float>(image_.width)); }
float Container::ScaleHeight() const { return FromPixels(static_cast<float>(image_.height)); }

// For example, 37 twips is 2.47 pixels and rounds to 2.
int Container::ToPixelX(float v) const { return static_cast<int>(std::nearbyint(ToPixels(v))); }

gdi::Image Container::BlankImage(int w, int h) const {
  return detail::SpareImage(w, h, gdi::ColourPixel(backColor_));
}

// Builds the deferred pixels at the size ResizeClient recorded. It is const because image_ and the
// flags are mutable, so const readers such as PersistentImage() const can trigger it.
void Container::DrawPendingImage() const {
  if (!imagePending_) return;
  imagePending_ = false;
  image_ = BlankImage(image_.width, image_.height);
  if (picture_) gdi::PaintPicture(image_, *picture_, 0, 0);
}

// Once imageSeen_ is set, ResizeClient never defers again: an image that has been handed out
// always keeps real pixels.
gdi::Image& Container::WholeImage() const {
  imageSeen_ = true;
  DrawPendingImage();
  return image_;
}

// The program's drawing is erased, so drawn_ is cleared; a pending image stays pending, since
// DrawPendingImage paints this same background when its pixels are first made.
void Container::RepaintBackground() {
  drawn_ = false;
  if (imagePending_) return;  // drawn with the background when first used
  std::fill(image_.Data(), image_.Data() + image_.PixelCount(), gdi::ColourPixel(backColor_));
  if (picture_) gdi::PaintPicture(image_, *picture_, 0, 0);
}

void Container::MarkDrawn() { drawn_ = true; }

// An unchanged size returns without bumping the version. When the image was neither seen nor
// drawn, the pixels are dropped and only the size is noted. Otherwise the new image starts in
// BackColor, and the old drawing is copied to its top-left corner when drawn_ is set, else the
// background and Picture are repainted.
void Container::ResizeClient(int w, int h) {
  if (w == image_.width && h == image_.height) return;
  ++imageVersion_;
  if (!imageSeen_ && !drawn_) {
    image_ = gdi::Image();
    image_.width = w;
    image_.height = h;
    imagePending_ = true;
    InvalidateClient();
    return;
  }
  DrawPendingImage();
  gdi::Image old = std::move(image_);
  image_ = BlankImage(w, h);
  if (drawn_) {
    detail::Copy(image_, 0, 0, old, {0, 0, old.width, old.height});
  } else {
    RepaintBackground();
  }
  if (detail::RuntimeState* rt = detail::Current()) rt->KeepPixels(std::move(old.pixels));
  InvalidateClient();
}

void Container::SetBackColor(uint32_t colour) {
  backColor_ = colour;
  Cls();
}

void Container::SetPicture(gdi::Picture picture) {
  picture_ = std::move(picture);
  Cls();
}

void Container::SetFont(const gdi::Font& font) {
  font_ = font;
  for (Control* c : children_) Access::TextMetricsChanged(*c);
  InvalidateClient();
}
void Container::SetFontSize(double points) {
  gdi::Font f = font_;
  f.points = points;
  SetFont(f);
}
void Container::SetFontBold(bool bold) {
  gdi::Font f = font_;
  f.bold = bold;
  SetFont(f);
}

// The whole image is marked drawn before it is handed out, so a resize after drawing through the
// DC keeps that drawing.
gdi::DC Container::hDC() {
  MarkDrawn();
  InvalidateClient();
  return gdi::DC(&WholeImage());
}

// A hidden form keeps draw in place of any earlier one for this container; Form::Show runs it
// through DrawKeptDrawings.
void Container::DrawWhenShown(std::function<void()> draw) {
  Form& form = OwnerForm();
  if (form.Visible()) {
    draw();
    return;
  }
  Access::KeepUntilShown(form, this, std::move(draw));
}

void Container::Cls() {
  RepaintBackground();
  InvalidateClient();
}

namespace {
// The rectangle includes both end points: (10, 5) to (3, 9) gives {3, 5, 8, 5}.
gdi::Rect Span(int x1, int y1, int x2, int y2) {
  int l = std::min(x1, x2), t = std::min(y1, y2);
  return {l, t, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
}
}  // namespace

void Container::Line(float x1, float y1, float x2, float y2) { Line(x1, y1, x2, y2, foreColor_); }
void Container::Line(float x1, float y1, float x2, float y2, uint32_t colour) {
  int a = ToPixelX(x1), b = ToPixelY(y1), c = ToPixelX(x2), d = ToPixelY(y2);
  gdi::Line(WholeImage(), a, b, c, d, colour);
  MarkDrawn();
  InvalidateClient(Span(a, b, c, d));
}

void Container::Box(float x1, float y1, float x2, float y2) { Box(x1, y1, x2, y2, foreColor_); }
void Container::Box(float x1, float y1, float x2, float y2, uint32_t colour) {
  int a = ToPixelX(x1), b = ToPixelY(y1), c = ToPixelX(x2), d = ToPixelY(y2);
  gdi::Box(WholeImage(), a, b, c, d, colour);
  MarkDrawn();
  InvalidateClient(Span(a, b, c, d));
}

void Container::FillBox(float x1, float y1, float x2, float y2) {
  FillBox(x1, y1, x2, y2, foreColor_);
}
void Container::FillBox(float x1, float y1, float x2, float y2, uint32_t colour) {
  int a = ToPixelX(x1), b = ToPixelY(y1), c = ToPixelX(x2), d = ToPixelY(y2);
  gdi::FillBox(WholeImage(), a, b, c, d, colour);
  MarkDrawn();
  InvalidateClient(Span(a, b, c, d));
}

void Container::PaintPicture(const gdi::Picture& picture, float x, float y, float width,
                             float height, float sx, float sy, float sw, float sh) {
  // A null picture raises kErrInvalidPicture before any conversion.
  if (!picture) rt::Raise(rt::kErrInvalidPicture);
  int srcX = ToPixelX(sx), srcY = ToPixelY(sy);
  // A negative sw takes the rest of the picture: with a picture 64 pixels wide and sx of 150 twips
  // (10 pixels), srcW is 54. Negative destination sizes copy the source size, so nothing is
  // stretched.
  int srcW = sw < 0 ? picture->width - srcX : ToPixelX(sw);
  int srcH = sh < 0 ? picture->height - srcY : ToPixelY(sh);
  gdi::Rect dest{ToPixelX(x), ToPixelY(y), width < 0 ? srcW : ToPixelX(width),
                 height < 0 ? srcH : ToPixelY(height)};
  gdi::PaintPicture(WholeImage(), *picture, dest, {srcX, srcY, srcW, srcH});
  MarkDrawn();
  InvalidateClient(dest);
}

float Container::TextWidth(const std::string& text) const {
  return FromPixels(static_cast<float>(gdi::MeasureText(font_, text).w));
}
float Container::TextHeight(const std::string& text) const {
  return FromPixels(static_cast<float>(gdi::MeasureText(font_, text).h));
}

void Container::InvalidateClient() { InvalidateClient({0, 0, image_.width, image_.height}); }

// The version is bumped even when nothing is left after clipping. For example, with the client at
// (3, 22) in the window, the rectangle {-5, 0, 10, 10} becomes {-2, 22, 10, 10} and clips to {3,
// 22, 5, 10}.
void Container::InvalidateClient(const gdi::Rect& r) {
  ++imageVersion_;
  gdi::Rect cr = ClientRectInWindow();
  gdi::Rect w = detail::Intersect({r.x + cr.x, r.y + cr.y, r.w, r.h}, cr);
  if (!detail::Empty(w)) Access::AddDamage(OwnerForm(), w);
}

}  // namespace kv::forms
