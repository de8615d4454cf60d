#pragma once
// Control: what every control on a form shares. A control is a member of
// its form (or lies in a PictureBox of it), is constructed with its
// container and lives as long as its form object.
//
// Geometry is in the container's scale units, from the top-left of the
// container's client area. Events are std::function members; an empty one
// means the event has no handler. The form's event dispatch calls them.
//
// Input: the topmost enabled, visible control under the pointer gets the
// mouse; a disabled control (or one inside a disabled or hidden container)
// is transparent and the mouse goes to what lies beneath. Mouse coordinates
// are in the control's own scale (a PictureBox's ScaleMode, else the
// container's), relative to the control's top-left corner. A mouse event
// for which the control has no handler goes to its form's handler instead,
// in the form's scale, relative to the form's client area.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/forms/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image.h"

namespace kv::forms {

class Container;
class Form;
namespace detail {
struct Access;
}

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  float Left() const;
  float Top() const;
  float Width() const;
  float Height() const;
  void SetLeft(float v);
  void SetTop(float v);
  void SetWidth(float v);   // negative raises error 380
  void SetHeight(float v);  // negative raises error 380
  void Move(float left, float top);
  void Move(float left, float top, float width, float height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Keyboard order: Tab visits enabled, visible controls with TabStop in
  // TabIndex order (ties in order of construction). Every control gets the
  // next index when it is constructed.
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int index);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool stop) { tabStop_ = stop; }

  // Gives this control the focus (GotFocus/LostFocus are raised when its
  // form is the active window). A control that cannot take the focus now
  // (disabled, hidden, a kind that never takes it) is left alone: no error.
  void SetFocus();
  bool HasFocus() const;
  // Whether this kind of control takes the focus at all.
  bool Focusable() const { return focusable_; }

  // 0 brings the control to the front of its container's children, 1 to the back.
  void ZOrder(int position = 0);
  // Repaints the control at the next yield.
  void Refresh();

  Container& Parent() const { return *parent_; }
  Form& ParentForm() const;

  // --- events ---
  std::function<void()> onClick;
  std::function<void()> onChange;
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;
  std::function<void(int& keyCode, int shift)> onKeyDown;
  std::function<void(int& keyCode, int shift)> onKeyUp;
  std::function<void(int& keyAscii)> onKeyPress;
  std::function<void(int button, int shift, float x, float y)> onMouseDown;
  std::function<void(int button, int shift, float x, float y)> onMouseMove;
  std::function<void(int button, int shift, float x, float y)> onMouseUp;

 protected:
  Control(Container& parent, bool focusable);

  // Draws the control onto canvas, an image of the control's own pixel size
  // that already holds what lies beneath it (transparent kinds draw over it).
  virtual void Paint(gdi::Image& canvas) = 0;
  // Kind-specific input, run after the matching event handler. Positions are
  // pixels relative to the control's top-left corner.
  virtual void MouseDownAction(int button, int x, int y);
  virtual void MouseMoveAction(int buttons, int x, int y);
  virtual void MouseUpAction(int button, int x, int y, bool inside);
  // Returns true when the control used the key (then no dialog key action).
  virtual bool KeyDownAction(int keyCode, int shift);
  virtual void KeyUpAction(int keyCode, int shift);
  virtual void TextAction(int keyAscii);
  virtual void FocusChanged();
  // The font (own or inherited) changed: kinds that size to their text refit.
  virtual void TextMetricsChanged() {}
  // The control's size changed.
  virtual void Resized() {}
  // A container kind returns itself so that its children are reached.
  virtual Container* AsContainer() { return nullptr; }
  // The scale of mouse coordinates given to this control's handlers.
  virtual float MouseScale() const;

  // Marks the control's area for repainting.
  void Invalidate();
  // Pixel size of the control.
  int PixelWidth() const;
  int PixelHeight() const;
  void SetPixelSize(int w, int h);
  // Runs a handler through the form's event dispatch.
  void Raise(const std::function<void()>& handler);
  // The effective font of text kinds: their own, else the container's.
  const gdi::Font& EffectiveFont() const;
  bool ParentChainEnabled() const;

  std::optional<gdi::Font> font_;

 private:
  friend class Container;
  friend struct detail::Access;
  gdi::Rect RectInParentPixels() const;
  void InvalidateRect(const gdi::Rect& parentPixels);

  Container* parent_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // twips
  bool visible_ = true;
  bool enabled_ = true;
  bool focusable_;
  bool tabStop_;
  int tabIndex_ = 0;
  int creationSeq_ = 0;
};

// Label, CheckBox, CommandButton and TextBox: controls that show text.
class TextControl : public Control {
 public:
  // Unset, the font is the container's.
  const gdi::Font& Font() const { return EffectiveFont(); }
  void SetFont(const gdi::Font& font);
  void SetFontSize(double points);
  void SetFontBold(bool bold);
  uint32_t ForeColor() const { return foreColor_; }
  void SetForeColor(uint32_t colour);
  uint32_t BackColor() const { return backColor_; }
  void SetBackColor(uint32_t colour);

 protected:
  TextControl(Container& parent, bool focusable, uint32_t backColor, uint32_t foreColor);
  uint32_t foreColor_;
  uint32_t backColor_;
};

}  // namespace kv::forms
