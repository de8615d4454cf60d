/*
 * Draws a caption as wrapped text. Setters that can change the size (caption, AutoSize, WordWrap,
 * and font metrics through TextMetricsChanged) refit it through FitToText, while alignment and
 * BackStyle only invalidate.
 */
#include "platform/forms/label.h"

#include "platform/forms/classic_look.h"
#include "platform/forms/constants.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

Label::Label(Container& parent) : TextControl(parent, false, kColourButtonFace, kColourButtonText) {}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  FitToText();
  Invalidate();
}

void Label::SetAlignment(int alignment) {
  if (alignment < kAlignLeft || alignment > kAlignCenter) rt::Raise(rt::kErrInvalidProperty);
  alignment_ = alignment;
  Invalidate();
}

void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  FitToText();
}

void Label::SetWordWrap(bool on) {
  wordWrap_ = on;
  FitToText();
}

void Label::SetBackStyle(int style) {
  if (style != 0 && style != 1) rt::Raise(rt::kErrInvalidProperty);
  backStyle_ = style;
  Invalidate();
}

void Label::TextMetricsChanged() { FitToText(); }

void Label::FitToText() {
  // Without AutoSize the box keeps its size and the text wraps inside it.
  if (!autoSize_) return;
  if (wordWrap_) {
    // WordWrap keeps the current pixel width and takes only the wrapped height.
    int w = PixelWidth();
    gdi::TextSize s = gdi::MeasureWrappedText(Font(), caption_, w);
    SetPixelSize(w, s.h);
    return;
  }
  // One line per explicit break, no wrapping.
  gdi::TextSize s = gdi::MeasureWrappedText(Font(), caption_, 1 << 20);
  SetPixelSize(s.w, s.h);
}

void Label::Paint(gdi::Image& canvas) {
  if (backStyle_ == 1) gdi::FillRect(canvas, {0, 0, canvas.width, canvas.height}, gdi::ColourPixel(backColor_));
  bool enabled = Enabled() && ParentChainEnabled();
  // An auto-sized one-line label lays out with the same huge width that FitToText measured with,
  // so line breaks match the fitted size.
  int width = autoSize_ && !wordWrap_ ? (1 << 20) : canvas.width;
  gdi::Rect box{0, 0, width, canvas.height};
  // Here the box is far wider than the canvas, so right or centre alignment would push the text
  // off it; left alignment is forced.
  if (width != canvas.width) {
    detail::WrappedText(canvas, box, Font(), caption_, gdi::ResolveColour(foreColor_), kAlignLeft,
                        enabled);
    return;
  }
  detail::WrappedText(canvas, box, Font(), caption_, gdi::ResolveColour(foreColor_), alignment_,
                      enabled);
}

void Label::MouseUpAction(int button, int, int, bool inside) {
  // Click fires only for the left button, released while still over the label.
  if (button == kLeftButton && inside) Raise(onClick);
}

}  // namespace kv::forms
