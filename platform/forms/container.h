#pragma once
// Container: what forms and picture boxes share. A container holds child
// controls (in z-order, back to front) and keeps a persistent image of its
// client area: the BackColor, then the Picture at (0, 0), then whatever the
// program draws on it (through hDC, Line, Box, FillBox, PaintPicture).
// The image is always kept, so AutoRedraw only records the flag.
//
// Coordinates of drawing calls and of the children are in the container's
// scale: ScaleMode 1 twips (15 a pixel) or 3 pixels, from the top-left of
// the client area. Changing ScaleMode does not move anything: positions
// read back in the new unit.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image.h"

namespace kv::forms {

class Control;
class Form;
namespace detail {
struct Access;
}

class Container {
 public:
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  virtual ~Container();

  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode);  // 1 twips, 3 pixels; other values raise error 380
  // Client area size in scale units.
  float ScaleWidth() const;
  float ScaleHeight() const;
  // Conversions between this container's scale and pixels.
  float ToPixels(float scaleUnits) const;
  float FromPixels(float pixels) const;

  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on) { autoRedraw_ = on; }
  // Setting BackColor clears the drawing (the image is refilled with it and
  // the Picture painted again), as Cls does.
  uint32_t BackColor() const { return backColor_; }
  void SetBackColor(uint32_t colour);
  // The pen colour of Line and Box when no colour is given.
  uint32_t ForeColor() const { return foreColor_; }
  void SetForeColor(uint32_t colour) { foreColor_ = colour; }
  const gdi::Picture& Picture() const { return picture_; }
  void SetPicture(gdi::Picture picture);  // repaints the background; null removes it
  // The font of TextWidth/TextHeight and the default font of child controls
  // that set none themselves.
  const gdi::Font& Font() const { return font_; }
  void SetFont(const gdi::Font& font);
  void SetFontSize(double points);
  void SetFontBold(bool bold);

  // A device context over the persistent image (client pixels). Taking it
  // marks the whole client area for repainting at the next yield, since the
  // caller is about to draw on it.
  gdi::DC hDC();
  // Erases the drawing: BackColor, then the Picture.
  void Cls();
  // For a drawing that covers all the container's previous one drew (the
  // next picture of an animation): runs draw now while the window is shown.
  // Nobody sees a hidden window, so there draw is kept, in place of the one
  // kept before, and runs as the window shows, before it reaches the screen.
  void DrawWhenShown(std::function<void()> draw);
  // Drawing in scale units with a solid one-pixel pen. Line stops one pixel
  // short of (x2, y2); Box and FillBox include both corners. Without a colour
  // they draw in ForeColor. Fractional pixel positions round to nearest.
  void Line(float x1, float y1, float x2, float y2);
  void Line(float x1, float y1, float x2, float y2, uint32_t colour);
  void Box(float x1, float y1, float x2, float y2);
  void Box(float x1, float y1, float x2, float y2, uint32_t colour);
  void FillBox(float x1, float y1, float x2, float y2);
  void FillBox(float x1, float y1, float x2, float y2, uint32_t colour);
  // Paints picture at (x, y), stretched to width x height (negative: the
  // picture's own size), taking the source rectangle (sx, sy, sw, sh) of the
  // picture (negative sw/sh: the rest of the picture); all in scale units.
  void PaintPicture(const gdi::Picture& picture, float x, float y, float width = -1,
                    float height = -1, float sx = 0, float sy = 0, float sw = -1,
                    float sh = -1);
  // Size of one line of text in the container's Font, in scale units.
  float TextWidth(const std::string& text) const;
  float TextHeight(const std::string& text) const;

  // The persistent image itself (client pixels). Drawing on it directly
  // must be followed by Refresh to reach the screen.
  gdi::Image& PersistentImage() {
    ++imageVersion_;  // the caller may draw on it
    return WholeImage();
  }
  const gdi::Image& PersistentImage() const { return WholeImage(); }
  // Its size in pixels, without drawing an image not drawn yet.
  int ImageWidth() const { return image_.width; }
  int ImageHeight() const { return image_.height; }

  // The form this container is (or lies on).
  virtual Form& OwnerForm() = 0;
  // Children in z-order, back to front.
  const std::vector<Control*>& Children() const { return children_; }

 protected:
  Container();
  // Client size in pixels changed: resize the image, keeping what is drawn.
  void ResizeClient(int widthPx, int heightPx);
  // Client area in window-image pixels, and whether it is shown at all.
  virtual gdi::Rect ClientRectInWindow() const = 0;
  virtual bool ShownInWindow() const = 0;
  // Something in the client rectangle (client pixels) changed.
  void InvalidateClient(const gdi::Rect& clientPixels);
  void InvalidateClient();
  int ToPixelX(float v) const;
  int ToPixelY(float v) const { return ToPixelX(v); }

 private:
  friend class Control;
  friend struct detail::Access;
  void RepaintBackground();
  void MarkDrawn();
  // The image with its pixels. A form sized and styled property by property
  // resizes its image many times before anyone looks at it: until then a
  // resize only notes the size, and the background is drawn here, once.
  gdi::Image& WholeImage() const;
  void DrawPendingImage() const;
  // A w x h image in BackColor, in memory of an image gone when there is one.
  gdi::Image BlankImage(int w, int h) const;

  std::vector<Control*> children_;
  mutable gdi::Image image_;
  mutable bool imagePending_ = false;  // image_ has its size but no pixels yet
  mutable bool imageSeen_ = false;     // handed out: from then on always whole
  gdi::Picture picture_;
  gdi::Font font_;
  uint32_t backColor_ = 0x8000000Fu;
  uint32_t foreColor_ = 0x80000012u;
  int scaleMode_ = 1;
  bool autoRedraw_ = false;
  bool drawn_ = false;  // the program drew on the image: a resize keeps the drawing
  // Moves whenever the image may have changed, for copies to the screen
  // that take only what changed in their source.
  uint64_t imageVersion_ = 0;
};

}  // namespace kv::forms
