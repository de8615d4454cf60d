/*
 * Holds the text as UTF-32 characters, so every position, length and selection index counts
 * characters rather than bytes, and converts to and from UTF-8 only at the public accessors. The
 * selection is kept as selStart_ and selLength_ together with anchor_, the fixed end; the moving
 * end, the caret, is the end that anchor_ is not. Every edit, whether typed, a key, or a setter,
 * goes through Replace, which resets the selection and raises onChange only when the text differs,
 * while caret moves go through MoveCaret. Paint and MouseDownAction measure the shown prefix
 * through Shown, so a password box is measured by its mask characters.
 */
#include "platform/forms/text_box.h"

#include <algorithm>

#include "platform/forms/classic_look.h"
#include "platform/forms/constants.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

using namespace detail;

namespace {
// Text starts this many pixels from the left edge.
constexpr int kInset = 3;  // border of 2 and a pixel of margin
}

TextBox::TextBox(Container& parent) : TextControl(parent, true, kColourWindow, kColourWindowText) {}

std::string TextBox::Shown(size_t chars) const {
  chars = std::min(chars, text_.size());
  // With a password character, the mask is repeated once for each shown character, so the width
  // never depends on the hidden text.
  if (passwordChar_.empty()) return rt::Utf8Of(std::u32string_view(text_).substr(0, chars));
  std::string s;
  for (size_t i = 0; i < chars; ++i) s += passwordChar_;
  return s;
}

std::string TextBox::Text() const { return rt::Utf8Of(text_); }

void TextBox::SetText(const std::string& utf8) {
  const std::u32string text = rt::CharsOf(utf8);
  // Text equal to the current text leaves the selection and caret untouched and raises nothing.
  if (text == text_) return;
  text_ = text;
  selStart_ = anchor_ = static_cast<int>(text_.size());
  selLength_ = 0;
  Invalidate();
  Raise(onChange);
}

void TextBox::SetPasswordChar(const std::string& ch) {
  // Only the first character is kept; an empty string turns the mask off.
  passwordChar_ = rt::Utf8Of(rt::CharsOf(ch).substr(0, 1));
  Invalidate();
}

void TextBox::SetMaxLength(int length) {
  if (length < 0) rt::Raise(rt::kErrInvalidProperty);
  maxLength_ = length;
}

void TextBox::SetSelStart(int start) {
  selStart_ = anchor_ = std::clamp(start, 0, static_cast<int>(text_.size()));
  selLength_ = 0;
  Invalidate();
}

void TextBox::SetSelLength(int length) {
  selLength_ = std::clamp(length, 0, static_cast<int>(text_.size()) - selStart_);
  // Setting anchor_ to selStart_ puts the caret at the selection's far end.
  anchor_ = selStart_;
  Invalidate();
}

std::string TextBox::SelText() const { return rt::Utf8Of(text_.substr(selStart_, selLength_)); }

void TextBox::SetSelText(const std::string& text) {
  Replace(selStart_, selLength_, rt::CharsOf(text), false);
}

void TextBox::Replace(int start, int length, const std::u32string& with, bool typed) {
  // MaxLength applies only to typed text: with MaxLength 5 and five characters, typing one more
  // gives 5 - 0 + 1 = 6, so the character is dropped and the selection stays as it was.
  if (typed && maxLength_ > 0 &&
      static_cast<int>(text_.size()) - length + static_cast<int>(with.size()) > maxLength_) {
    return;
  }
  std::u32string next = text_.substr(0, start) + with + text_.substr(start + length);
  // The caret moves after the inserted text even when the text turns out unchanged; onChange waits
  // for a real change.
  selStart_ = anchor_ = start + static_cast<int>(with.size());
  selLength_ = 0;
  Invalidate();
  if (next == text_) return;
  text_ = std::move(next);
  Raise(onChange);
}

void TextBox::MoveCaret(int to, bool extend) {
  to = std::clamp(to, 0, static_cast<int>(text_.size()));
  // When extending, anchor_ stays fixed: anchor 2 with a move to 0 gives selStart 0 and length 2,
  // and a move to 5 gives selStart 2 and length 3.
  if (!extend) anchor_ = to;
  selStart_ = std::min(anchor_, to);
  selLength_ = std::abs(to - anchor_);
  Invalidate();
}

bool TextBox::KeyDownAction(int keyCode, int shift) {
  bool extend = (shift & kShiftMask) != 0;
  // The caret is the end away from the anchor: the far end when the anchor is at selStart_,
  // otherwise selStart_.
  int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
  int len = static_cast<int>(text_.size());
  switch (keyCode) {
    // Without Shift, an existing selection collapses to its start; caret - 1 below zero is clamped
    // in MoveCaret.
    case kVkLeft: MoveCaret(!extend && selLength_ > 0 ? selStart_ : caret - 1, extend); return true;
    case kVkRight:
      MoveCaret(!extend && selLength_ > 0 ? selStart_ + selLength_ : caret + 1, extend);
      return true;
    case kVkHome: MoveCaret(0, extend); return true;
    case kVkEnd: MoveCaret(len, extend); return true;
    case kVkBack:
      if (selLength_ > 0) {
        Replace(selStart_, selLength_, U"", false);
      } else if (selStart_ > 0) {
        Replace(selStart_ - 1, 1, U"", false);
      }
      return true;
    case kVkDelete:
      if (selLength_ > 0) {
        Replace(selStart_, selLength_, U"", false);
      } else if (selStart_ < len) {
        Replace(selStart_, 1, U"", false);
      }
      return true;
    default: return false;
  }
}

void TextBox::TextAction(int keyAscii) {
  // Control codes below 0x20 and DEL are not inserted.
  if (keyAscii < 0x20 || keyAscii == 0x7F) return;
  char32_t ch = static_cast<char32_t>(keyAscii);
  // Codes 0 to 255 go through the code page; above that a valid code point is inserted as it is,
  // and anything past 0x10FFFF or in the surrogate range is dropped.
  if (keyAscii <= 0xFF) {
    ch = rt::AnsiChar(static_cast<uint8_t>(keyAscii));
  } else if (keyAscii > 0x10FFFF || (keyAscii >= 0xD800 && keyAscii <= 0xDFFF)) {
    return;
  }
  Replace(selStart_, selLength_, std::u32string(1, ch), true);
}

void TextBox::MouseDownAction(int button, int x, int) {
  if (button != kLeftButton) return;
  size_t chars = text_.size();
  int best = 0, bestDist = 1 << 30;
  // Picks the character boundary whose prefix width plus kInset is nearest x, measuring every
  // prefix; on a tie the earlier boundary wins, because the test is strict.
  for (size_t i = 0; i <= chars; ++i) {
    int w = gdi::MeasureText(Font(), Shown(i)).w;
    int d = std::abs(kInset + w - x);
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
    }
  }
  MoveCaret(best, false);
}

void TextBox::FocusChanged() { Invalidate(); }

void TextBox::Paint(gdi::Image& canvas) {
  gdi::Rect all{0, 0, canvas.width, canvas.height};
  gdi::FillRect(canvas, all, gdi::ColourPixel(backColor_));
  SunkenBorder(canvas, all);
  bool enabled = Enabled() && ParentChainEnabled();
  std::string shown = Shown(text_.size());
  auto widthOf = [&](int chars) { return gdi::MeasureText(Font(), Shown(static_cast<size_t>(chars))).w; };
  gdi::Rect inner{2, 2, canvas.width - 4, canvas.height - 4};
  int textH = gdi::MeasureText(Font(), "Xg").h;
  // Centres one line of text vertically in the inner area, measured on sample text with an
  // ascender and a descender.
  int ty = 2 + std::max(0, (inner.h - textH) / 2);
  int caret = anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
  // Scroll so the caret stays inside the box.
  int caretX = widthOf(caret);
  // Scrolls once the caret passes inner.w - 3: at width 100, inner.w is 96, so a caret at 120
  // gives scroll 27 and tx -24, which draws the caret at x 96, just inside the area.
  int scroll = std::max(0, caretX - (inner.w - 2 * (kInset - 2) - 1));
  int tx = kInset - scroll;
  uint32_t colour = enabled ? gdi::ResolveColour(foreColor_) : 0x808080;
  gdi::DrawText(canvas, tx, ty, Font(), shown, colour, inner);
  if (HasFocus() && selLength_ > 0) {
    int x1 = tx + widthOf(selStart_), x2 = tx + widthOf(selStart_ + selLength_);
    gdi::Rect sel = Intersect({x1, ty, x2 - x1, textH}, inner);
    gdi::FillRect(canvas, sel, kNavy);
    // The selection is filled in navy, and the same text is drawn again in white, clipped to it.
    gdi::DrawText(canvas, tx, ty, Font(), shown, 0xFFFFFF, sel);
  }
  // The caret is a one-pixel bar, drawn only with the focus and no selection.
  if (HasFocus() && selLength_ == 0) {
    gdi::FillRect(canvas, Intersect({tx + caretX, ty, 1, textH}, inner), 0x000000);
  }
}

}  // namespace kv::forms
