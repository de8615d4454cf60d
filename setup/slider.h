#pragma once
// A desktop-style slider built from widgets the owner already has: a holder,
// a track and a thumb (picture boxes) and two end labels. It draws itself
// once in NewSlider; afterwards only the thumb moves. It gets no events of
// its own: the owner forwards mouse input to SlideMove and reads Value.
//
// Use: set Direction, Movement, NumMarks, Style and Pointer, then NewSlider,
// then Min and Max, then Value.

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace kv {

class Slider {
 public:
  // Declared for the owner's use; the slider never sets or reads it.
  forms::Container* FormName = nullptr;
  forms::PictureBox* ConName = nullptr;    // the track
  forms::PictureBox* SlideName = nullptr;  // the thumb
  forms::Label* LLabelName = nullptr;      // left (or top) label
  forms::Label* RLabelName = nullptr;      // right (or bottom) label
  int16_t NumPoints = 2;                   // tick marks, both ends included

  // Rule V1: Value = Min + floor((Max - Min) / (L - 11) * thumb position).
  void SetMax(int16_t value);
  void SetMin(int16_t value);
  // Non-zero: the thumb moves freely; 0: it snaps to the marks.
  void SetMovement(int16_t movement) { mbMovement = movement; }
  // Binds the widgets, draws track, groove, marks and thumb, places the
  // labels and resets Value to 0.
  void NewSlider(forms::Container& FName, forms::PictureBox& ContainName,
                 forms::PictureBox& SlideImageName, forms::Label& LeftLabelName,
                 forms::Label& RightLabelName, const std::string& LLabVal,
                 const std::string& RLabVal);
  void SetNumMarks(int16_t marks) { NumPoints = marks; }
  // Non-zero: a block thumb; 0: an arrow pointing at the marks.
  void SetPointer(int16_t pointer) { mbPointer = pointer; }
  // X, Y: the pointer relative to the thumb's top-left corner, in pixels.
  // Moves the thumb's centre there (clamped, snapped) and yields.
  void SlideMove(int16_t X, int16_t Y);
  void SetStyle(int16_t style) { miStyle = style; }
  // Rule V3: aims the thumb at value * L / (Max - Min) and takes the value
  // of wherever it lands.
  void SetValue(int16_t value);
  int16_t Value() const { return miValue; }
  // -1: horizontal; 0: vertical; NewSlider draws nothing for other values.
  void SetDirection(int16_t direction) { mbDirection = direction; }

  double MarkSpacing() const { return mdblMarkSpacing; }

 private:
  bool Horizontal() const { return mbDirection == -1; }
  bool Bound() const { return ConName != nullptr && SlideName != nullptr; }
  // Track length along the slider and the thumb's position on it.
  double TrackLength() const;
  double ThumbPosition() const;
  void MoveThumbTo(double position);
  void LayoutTrack();
  void DrawThumb();
  void DrawMarks();
  void PlaceLabels();
  void RecomputeFromPosition();
  void DrawSunkenRect(forms::PictureBox& surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

  int16_t miValue = 0;
  int16_t miMax = 0;
  int16_t miMin = 0;
  double mdblMarkSpacing = 0;
  int16_t mbDirection = -1;
  int16_t mbMovement = -1;
  int16_t miStyle = 0;
  int16_t mbPointer = 0;
};

}  // namespace kv
