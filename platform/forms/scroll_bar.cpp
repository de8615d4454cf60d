/*
 * Keeps an integer Value within the range of Min and Max, and maps it to and from pixel positions
 * of a horizontal bar. ComputeLayout derives the arrow, track and thumb geometry from the current
 * size and value, and Paint, MouseDownAction and MouseMoveAction all use it, so drawing and hit
 * testing always agree. Every change of Value, whether from a setter, a key or the mouse, goes
 * through ChangeTo, which repaints and raises onChange only when the value really moves. pressed_
 * holds which part a left press began on, from the press until the release or a change of focus.
 */
#include "platform/forms/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/classic_look.h"
#include "platform/forms/constants.h"
#include "platform/runtime/errors.h"

namespace kv::forms {

using namespace detail;

namespace {
// Min and Max must fit a signed 16-bit value; anything outside raises the invalid-property error.
void CheckInt16(int v) {
  if (v < -32768 || v > 32767) rt::Raise(rt::kErrInvalidProperty);
}
}  // namespace

HScrollBar::HScrollBar(Container& parent) : Control(parent, true) {}

// Low and High give the range whichever way round Min and Max are set, so the clamps work on a
// reversed bar too.
int HScrollBar::Low() const { return std::min(min_, max_); }
int HScrollBar::High() const { return std::max(min_, max_); }

// An equal value returns early, so setting the same Value twice raises onChange only once.
void HScrollBar::ChangeTo(int value) {
  if (value == value_) return;
  value_ = value;
  Invalidate();
  Raise(onChange);
}

void HScrollBar::SetValue(int value) {
  if (value < Low() || value > High()) rt::Raise(rt::kErrInvalidProperty);
  ChangeTo(value);
}

void HScrollBar::SetMin(int value) {
  CheckInt16(value);
  min_ = value;
  Invalidate();
  // Pulls Value back into the new range, e.g. Value 50 with Max set to 20 becomes 20 and raises
  // onChange; a value still inside stays put and raises nothing.
  ChangeTo(std::clamp(value_, Low(), High()));
}

void HScrollBar::SetMax(int value) {
  CheckInt16(value);
  max_ = value;
  Invalidate();
  ChangeTo(std::clamp(value_, Low(), High()));
}

void HScrollBar::SetSmallChange(int value) {
  if (value < 1 || value > 32767) rt::Raise(rt::kErrInvalidProperty);
  smallChange_ = value;
}

void HScrollBar::SetLargeChange(int value) {
  if (value < 1 || value > 32767) rt::Raise(rt::kErrInvalidProperty);
  largeChange_ = value;
}

// dir makes a positive delta move towards Max, e.g. Min 10, Max 0, Value 5: Step(1) gives 4.
void HScrollBar::Step(int delta) {
  int dir = max_ >= min_ ? 1 : -1;
  ChangeTo(std::clamp(value_ + dir * delta, Low(), High()));
}

HScrollBar::Layout HScrollBar::ComputeLayout() const {
  Layout l{};
  int w = PixelWidth(), h = PixelHeight();
  // The arrows are square at the bar's height, but shrink to half the width on a narrow bar; the
  // thumb below is no longer than an arrow.
  l.arrow = std::max(0, std::min(h, w / 2));
  l.trackStart = l.arrow;
  l.trackLength = std::max(0, w - 2 * l.arrow);
  l.thumbLength = std::min(l.arrow, l.trackLength);
  int travel = l.trackLength - l.thumbLength;
  int range = max_ - min_;
  l.thumbPos = l.trackStart;
  if (range != 0 && travel > 0) {
    // With width 100 and height 17: arrow 17, track from 17 with length 66, thumb 17, travel 49;
    // over a range of 0 to 32767, Value 32767 puts the thumb at 66. On a reversed bar value_ -
    // min_ and range are both negative, so the ratio stays positive.
    l.thumbPos += static_cast<int>(std::lround(static_cast<double>(travel) * (value_ - min_) / range));
  }
  return l;
}

void HScrollBar::Paint(gdi::Image& canvas) {
  Layout l = ComputeLayout();
  int h = canvas.height;
  bool enabled = Enabled() && ParentChainEnabled();
  // The classic track: a checker of white and face.
  for (int y = 0; y < h; ++y) {
    for (int x = l.trackStart; x < l.trackStart + l.trackLength; ++x) {
      if (canvas.Contains(x, y)) canvas.At(x, y) = ((x + y) & 1) ? kHighlight : kFace;
    }
  }
  auto button = [&](const gdi::Rect& r, int dir, bool pressed) {
    gdi::FillRect(canvas, r, kFace);
    if (pressed) {
      Edge(canvas, r, kShadow, kShadow);
    } else {
      RaisedBox(canvas, r, false);
    }
    gdi::Rect g = pressed ? gdi::Rect{r.x + 1, r.y + 1, r.w, r.h} : r;
    // A disabled glyph is drawn twice, in highlight one pixel down and to the right and then in
    // shadow, which gives it an embossed look.
    if (!enabled) ArrowGlyph(canvas, {g.x + 1, g.y + 1, g.w, g.h}, dir, kHighlight);
    ArrowGlyph(canvas, g, dir, enabled ? 0x000000 : kShadow);
  };
  button({0, 0, l.arrow, h}, -1, pressed_ == Part::LeftArrow);
  button({canvas.width - l.arrow, 0, l.arrow, h}, 1, pressed_ == Part::RightArrow);
  // The thumb is drawn only on an enabled bar.
  if (enabled && l.thumbLength > 0) {
    gdi::Rect thumb{l.thumbPos, 0, l.thumbLength, h};
    gdi::FillRect(canvas, thumb, kFace);
    RaisedBox(canvas, thumb, false);
    if (HasFocus()) FocusRect(canvas, {thumb.x + 2, 2, thumb.w - 4, h - 4});
  }
}

void HScrollBar::MouseDownAction(int button, int x, int) {
  if (button != kLeftButton) return;
  Layout l = ComputeLayout();
  // The arrows are tested before the thumb, so where they overlap on a narrow bar the arrow wins.
  if (x < l.arrow) {
    pressed_ = Part::LeftArrow;
    Invalidate();
    Step(-smallChange_);
  } else if (x >= PixelWidth() - l.arrow) {
    pressed_ = Part::RightArrow;
    Invalidate();
    Step(smallChange_);
  } else if (x >= l.thumbPos && x < l.thumbPos + l.thumbLength) {
    pressed_ = Part::Thumb;
    // dragOffset_ keeps where in the thumb the press landed, so the thumb does not jump to put its
    // left edge under the pointer.
    dragOffset_ = x - l.thumbPos;
  } else {
    pressed_ = Part::Track;
    // A track press pages towards the side of the thumb it landed on.
    Step(x < l.thumbPos ? -largeChange_ : largeChange_);
  }
}

void HScrollBar::MouseMoveAction(int buttons, int x, int) {
  if (pressed_ != Part::Thumb || (buttons & kLeftButton) == 0) return;
  Layout l = ComputeLayout();
  int travel = l.trackLength - l.thumbLength;
  if (travel <= 0) return;
  int pos = std::clamp(x - dragOffset_ - l.trackStart, 0, travel);
  // The inverse of the layout's mapping: in the example above, pos 49 of travel 49 gives Max.
  int value = min_ + static_cast<int>(std::lround(static_cast<double>(pos) * (max_ - min_) / travel));
  ChangeTo(std::clamp(value, Low(), High()));
}

void HScrollBar::MouseUpAction(int button, int, int, bool) {
  if (button != kLeftButton) return;
  pressed_ = Part::None;
  Invalidate();
}

bool HScrollBar::KeyDownAction(int keyCode, int) {
  switch (keyCode) {
    case kVkLeft:
    // Up and Down step like Left and Right; each handled key returns true, any other key false.
    case kVkUp: Step(-smallChange_); return true;
    case kVkRight:
    case kVkDown: Step(smallChange_); return true;
    case kVkPrior: Step(-largeChange_); return true;
    case kVkNext: Step(largeChange_); return true;
    case kVkHome: ChangeTo(min_); return true;
    case kVkEnd: ChangeTo(max_); return true;
    default: return false;
  }
}

// Forgets any press, so a pressed arrow is not left drawn in once the focus moves.
void HScrollBar::FocusChanged() {
  pressed_ = Part::None;
  Invalidate();
}

}  // namespace kv::forms
