#pragma once
// Form: a top-level window. The program derives its forms from it, adds its
// controls as members (constructed with *this or a PictureBox as container)
// and sets the design-time properties in its constructor. Load the form
// through a FormSlot (form_slot.h): the slot constructs it, then OnLoad runs.
//
// A loaded form has a window (hWnd) from construction until Unload, shown or
// hidden. The window is drawn whole into one image: the frame (BorderStyle),
// a navy caption bar with white bold text when BorderStyle is not 0 and the
// caption is non-empty or ControlBox is set, then the client area (the
// persistent image of Container, then the controls in z-order).
//
// Sizes: Left/Top/Width/Height are the outer window in twips; ScaleWidth and
// ScaleHeight are the client area in scale units. Removing the caption bar
// keeps the outer size, so the client area grows. WindowState 2 (maximised)
// covers the screen; a borderless maximised form is the full-screen window.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/container.h"
#include "platform/gdi/dirty_rects.h"
#include "platform/gdi/gdi.h"

namespace kv::forms {

class Control;
namespace detail {
struct Access;
class FormSlotBase;
}

class Form : public Container {
 public:
  Form();
  ~Form() override;

  // --- properties ---
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetLeft(float twips);
  void SetTop(float twips);
  void SetWidth(float twips);
  void SetHeight(float twips);
  void Move(float left, float top);
  void Move(float left, float top, float width, float height);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);  // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog
  bool ControlBox() const { return controlBox_; }
  void SetControlBox(bool on);
  bool MinButton() const { return minButton_; }
  void SetMinButton(bool on);
  bool MaxButton() const { return maxButton_; }
  void SetMaxButton(bool on);
  int WindowState() const { return windowState_; }
  void SetWindowState(int state);  // 0 normal, 2 maximised (1 is kept but shows normal)
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);  // true: Show(), false: Hide()
  // A disabled form takes no mouse or key input.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // With KeyPreview the form sees KeyDown/KeyUp before the focused control.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void SetShowInTaskbar(bool on) { showInTaskbar_ = on; }
  bool Topmost() const { return topmost_; }

  // The window handle, nonzero from construction until Unload.
  int32_t hWnd() const { return hwnd_; }
  // The control that has (or gets, when the form is next active) the focus.
  Control* ActiveControl() const { return focus_; }
  // True between construction and Unload.
  bool IsLoaded() const { return loaded_; }

  // Repaints the whole window at the next yield.
  void Refresh();

  // --- actions ---
  // Shows and activates the form and brings it to the front of its band
  // (topmost windows above the others). Show(1) then runs a modal loop until
  // the form is hidden or unloaded: meanwhile only this form (and message
  // boxes it opens) takes input, and every timer keeps firing. When the loop
  // ends the window that was active before comes back active.
  void Show(int modal = 0);
  void Hide();
  // OnQueryUnload(cancel, 1), OnUnload(cancel); unless cancelled the form is
  // hidden, its timers stop, its window goes (hWnd 0, caption lookups no
  // longer find it) and the object is destroyed later at a safe point, never
  // while one of its handlers or its modal Show runs. No effect when already
  // unloaded or while unloading.
  void Unload();
  // Activates the form (it must be visible; otherwise nothing happens).
  void SetFocus();

  // --- events (override in the program's form) ---
  virtual void OnLoad() {}
  virtual void OnQueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
  virtual void OnUnload(int& /*cancel*/) {}
  // The form became the active window (first show, or back from another).
  virtual void OnActivate() {}
  // The form itself got the focus: only when it has no control that takes it.
  virtual void OnGotFocus() {}
  virtual void OnKeyDown(int& /*keyCode*/, int /*shift*/) {}
  virtual void OnKeyUp(int& /*keyCode*/, int /*shift*/) {}
  virtual void OnKeyPress(int& /*keyAscii*/) {}
  // Mouse events on the client area where no control takes them; x, y in
  // the form's scale units relative to the client area.
  virtual void OnMouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnMouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnMouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}

  Form& OwnerForm() override { return *this; }

 protected:
  gdi::Rect ClientRectInWindow() const override;
  bool ShownInWindow() const override { return visible_; }

 private:
  friend struct detail::Access;
  friend class detail::FormSlotBase;
  void Relayout();
  void InvalidateWindow();
  void AddDamage(const gdi::Rect& windowPixels);
  void UnloadWith(int unloadMode);
  void FinishUnload();
  void KeepUntilShown(const Container* drawnOn, std::function<void()> draw);
  void DrawKeptDrawings();

  std::string caption_;
  float left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  int borderStyle_ = 2;
  int windowState_ = 0;
  bool controlBox_ = true;
  bool minButton_ = true;
  bool maxButton_ = true;
  bool visible_ = false;
  bool enabled_ = true;
  bool keyPreview_ = false;
  bool showInTaskbar_ = true;
  bool topmost_ = false;
  bool messageBox_ = false;  // kept above every other window, topmost ones too
  bool loaded_ = true;
  bool unloading_ = false;
  bool onLoadRan_ = false;
  int32_t hwnd_ = 0;
  Control* focus_ = nullptr;
  int busy_ = 0;     // handlers of this form (and its modal Show) running
  int modalDepth_ = 0;
  detail::FormSlotBase* slot_ = nullptr;
  bool owned_ = false;  // the runtime destroys it after Unload
  std::vector<Control*> allControls_;  // every control of the form, construction order
  int nextSeq_ = 0;
  // The window: outer rectangle on the screen, frame metrics, the composed
  // image (unused while the client image is shown directly) and its damage.
  gdi::Rect outer_{};
  int border_ = 0;
  int captionHeight_ = 0;
  gdi::Image window_;
  gdi::DirtyRects damage_;
  bool passthrough_ = false;
  bool frameDirty_ = true;
  std::function<void()> beforeModalLoop_;
  // Drawings asked for while the window was hidden, the last of each
  // container (Container::DrawWhenShown).
  std::vector<std::pair<const Container*, std::function<void()>>> keptDrawings_;
  friend class Control;
};

}  // namespace kv::forms
