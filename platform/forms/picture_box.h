#pragma once
// PictureBox: a control with a persistent image to draw on (see Container)
// that can hold other controls. BorderStyle 1 gives a sunken 3-D border of
// 2 pixels (the client area lies inside it), 0 none. AutoSize sizes the box
// to its Picture. Mouse events arrive in its own ScaleMode, relative to the
// client area. Picture boxes never take the focus.

#include "platform/forms/container.h"
#include "platform/forms/control.h"

namespace kv::forms {

class PictureBox : public Control, public Container {
 public:
  explicit PictureBox(Container& parent);
  // A picture box inside another one (otherwise this would read as a copy).
  explicit PictureBox(PictureBox& parent) : PictureBox(static_cast<Container&>(parent)) {}

  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);  // 0 none, 1 fixed single
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  void SetPicture(gdi::Picture picture);  // also resizes when AutoSize is on
  using Container::Picture;
  // Shows the persistent image at the next yield.
  void Refresh();

  Form& OwnerForm() override;

 protected:
  void Paint(gdi::Image& canvas) override;
  Container* AsContainer() override { return this; }
  float MouseScale() const override;
  void Resized() override;
  gdi::Rect ClientRectInWindow() const override;
  bool ShownInWindow() const override;

 private:
  friend struct detail::Access;
  void SyncClientSize();
  int BorderWidth() const { return borderStyle_ == 1 ? 2 : 0; }

  int borderStyle_ = 1;
  bool autoSize_ = false;
};

}  // namespace kv::forms
