#pragma once
// HScrollBar: a horizontal scroll bar with two arrow buttons, a track and a
// thumb. Value runs from Min to Max (Min may be above Max: the bar then runs
// backwards). A press on an arrow steps by SmallChange, on the track by
// LargeChange towards the press; dragging the thumb follows the pointer;
// with the focus, Left/Right step by SmallChange, Page Up/Down by
// LargeChange, Home/End go to Min/Max. Whenever Value changes, by the user
// or from code, onChange is raised; setting the same value raises nothing.

#include "platform/forms/control.h"

namespace kv::forms {

class HScrollBar : public Control {
 public:
  explicit HScrollBar(Container& parent);

  int Value() const { return value_; }
  // A value outside Min..Max raises error 380.
  void SetValue(int value);
  int Min() const { return min_; }
  int Max() const { return max_; }
  // Changing the range pulls Value into it (raising onChange when it moves).
  void SetMin(int value);
  void SetMax(int value);
  int SmallChange() const { return smallChange_; }
  void SetSmallChange(int value);  // 1..32767, else error 380
  int LargeChange() const { return largeChange_; }
  void SetLargeChange(int value);  // 1..32767, else error 380

 protected:
  void Paint(gdi::Image& canvas) override;
  void MouseDownAction(int button, int x, int y) override;
  void MouseMoveAction(int buttons, int x, int y) override;
  void MouseUpAction(int button, int x, int y, bool inside) override;
  bool KeyDownAction(int keyCode, int shift) override;
  void FocusChanged() override;

 private:
  struct Layout {
    int arrow;       // width of each arrow button
    int trackStart;  // first pixel of the track
    int trackLength;
    int thumbPos;    // left of the thumb
    int thumbLength;
  };
  Layout ComputeLayout() const;
  int Low() const;
  int High() const;
  void Step(int delta);  // in the Min-to-Max direction
  void ChangeTo(int value);

  int value_ = 0;
  int min_ = 0;
  int max_ = 32767;
  int smallChange_ = 1;
  int largeChange_ = 1;
  enum class Part { None, LeftArrow, RightArrow, Track, Thumb } pressed_ = Part::None;
  int dragOffset_ = 0;
};

}  // namespace kv::forms
