#pragma once
// CheckBox: a 13 x 13 sunken box with an optional caption to its right.
// Value 0 unchecked, 1 checked, 2 grey. A click (mouse release over it, or
// Space while it has the focus) sets 1 from 0 and 0 from anything else, then
// raises onClick. Setting Value from code to a different value raises onClick
// exactly as a click does; setting the same value raises nothing. With an
// empty caption only the bare box is drawn.

#include <string>

#include "platform/forms/control.h"

namespace kv::forms {

class CheckBox : public TextControl {
 public:
  explicit CheckBox(Container& parent);

  int Value() const { return value_; }
  void SetValue(int value);  // 0, 1 or 2; anything else raises error 380
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 protected:
  void Paint(gdi::Image& canvas) override;
  void MouseDownAction(int button, int x, int y) override;
  void MouseUpAction(int button, int x, int y, bool inside) override;
  bool KeyDownAction(int keyCode, int shift) override;
  void KeyUpAction(int keyCode, int shift) override;
  void FocusChanged() override;

 private:
  void Toggle();

  std::string caption_;
  int value_ = 0;
  bool pressed_ = false;
  bool spaceDown_ = false;
};

}  // namespace kv::forms
