#pragma once
// CommandButton: a raised 3-D push button. Click on mouse release over it
// (after a left press on it), on Space released while it has the focus, on
// Enter when it is the form's Default button (or has the focus), on Esc when
// it is the form's Cancel button. The Default button has a black outer frame;
// the focused button a dotted focus rectangle.

#include <string>

#include "platform/forms/control.h"

namespace kv::forms {

class CommandButton : public TextControl {
 public:
  explicit CommandButton(Container& parent);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // At most one Default and one Cancel button per form: setting one clears
  // the flag on the others.
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);
  // Presses the button from code: raises onClick as a user's press does.
  void Press();

 protected:
  void Paint(gdi::Image& canvas) override;
  void MouseDownAction(int button, int x, int y) override;
  void MouseMoveAction(int buttons, int x, int y) override;
  void MouseUpAction(int button, int x, int y, bool inside) override;
  bool KeyDownAction(int keyCode, int shift) override;
  void KeyUpAction(int keyCode, int shift) override;
  void FocusChanged() override;

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  bool pressed_ = false;   // drawn pushed in
  bool tracking_ = false;  // a left press began on the button
  bool spaceDown_ = false;
};

}  // namespace kv::forms
