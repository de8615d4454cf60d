#pragma once
// Label: text on a form. A label with AutoSize off wraps its text at word
// boundaries inside its box; AutoSize sizes it to its text (one line, the
// left edge kept) unless WordWrap is on, which keeps the width and sizes
// the height. Explicit line breaks are "\r", "\n" or "\r\n". A disabled label
// shows embossed grey text. Labels take the mouse (Click on button release
// over the label) but never the focus.

#include <string>

#include "platform/forms/control.h"

namespace kv::forms {

class Label : public TextControl {
 public:
  explicit Label(Container& parent);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int Alignment() const { return alignment_; }
  void SetAlignment(int alignment);  // 0 left, 1 right, 2 centre
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  int BackStyle() const { return backStyle_; }
  void SetBackStyle(int style);  // 0 transparent, 1 opaque (BackColor)

 protected:
  void Paint(gdi::Image& canvas) override;
  void MouseUpAction(int button, int x, int y, bool inside) override;
  void TextMetricsChanged() override;

 private:
  void FitToText();

  std::string caption_;
  int alignment_ = 0;
  bool autoSize_ = false;
  bool wordWrap_ = false;
  int backStyle_ = 1;
};

}  // namespace kv::forms
