/*
 * Draws and drives a slider built on the owner's track and thumb picture boxes and two labels.
 * NewSlider binds the widgets and draws the groove, the marks and the thumb once. After that,
 * SlideMove is the only path that moves the thumb and derives Value from where it lands, and
 * SetValue goes through it too. SetMin and SetMax recompute Value from the thumb's current
 * position. DrawMarks stores the mark spacing that SlideMove snaps to, so NewSlider must run
 * first: with the spacing still 0, snapping raises a division error.
 */
#include "setup/slider.h"

#include <cmath>

#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"

namespace kv {
namespace {

constexpr uint32_t kFace = 0x8000000Fu;
constexpr uint32_t kShadow = 0x80000010u;
constexpr uint32_t kHighlight = 0x80000014u;
constexpr uint32_t kDarkShadow = 0x80000015u;
constexpr uint32_t kBlack = 0;
// Raised when the track or the thumb has not been bound by NewSlider.
constexpr int32_t kErrObjectNotSet = 91;

// The thumb is 11 pixels along the track; its centre is 5 from its leading edge.
constexpr int kThumbLength = 11;
constexpr int kThumbCentre = 5;

// One layout per style, in pixels across the track: where the thumb sits, the track's thickness,
// the groove's two edges and the first row of marks.
struct TrackStyle {
  int thumbAcross;  // the thumb's offset across the track
  int thickness;
  int grooveFrom, grooveTo;
  int markRow;
};

// Style 0 and 2 have a thin and a wide groove; every other style is laid
// out as style 1, but only style 1 itself gets the second row of marks.
TrackStyle StyleOf(int16_t style) {
  if (style == 0) return {0, 26, 7, 10, 21};
  if (style == 2) return {0, 26, 3, 16, 21};
  return {5, 31, 13, 16, 27};
}

// A thumb is drawn as count straight lines in array order, so later lines overwrite earlier ones
// where they cross.
struct ThumbLine {
  uint32_t colour;
  int x1, y1, x2, y2;
};

struct ThumbShape {
  int width, height;
  ThumbLine lines[7];
  int count;
};

constexpr ThumbShape kArrowHorizontal{11, 22,
                                      {{kHighlight, 0, 0, 0, 16},
                                       {kHighlight, 0, 0, 10, 0},
                                       {kHighlight, 0, 16, 5, 21},
                                       {kShadow, 9, 1, 9, 16},
                                       {kShadow, 9, 16, 4, 21},
                                       {kDarkShadow, 10, 0, 10, 16},
                                       {kDarkShadow, 10, 16, 4, 22}},
                                      7};
constexpr ThumbShape kArrowVertical{22, 11,
                                    {{kHighlight, 0, 0, 16, 0},
                                     {kHighlight, 0, 0, 0, 10},
                                     {kHighlight, 16, 0, 21, 5},
                                     {kShadow, 1, 9, 16, 9},
                                     {kShadow, 16, 9, 21, 4},
                                     {kDarkShadow, 0, 10, 16, 10},
                                     {kDarkShadow, 16, 10, 22, 4}},
                                    7};
constexpr ThumbShape kBlockHorizontal{11, 21,
                                      {{kHighlight, 0, 0, 0, 20},
                                       {kHighlight, 0, 0, 10, 0},
                                       {kShadow, 9, 1, 9, 19},
                                       {kShadow, 1, 19, 10, 19},
                                       {kDarkShadow, 10, 0, 10, 20},
                                       {kDarkShadow, 0, 20, 11, 20}},
                                      6};
constexpr ThumbShape kBlockVertical{21, 11,
                                    {{kHighlight, 0, 0, 20, 0},
                                     {kHighlight, 0, 0, 0, 10},
                                     {kShadow, 1, 9, 19, 9},
                                     {kShadow, 19, 9, 19, 0},
                                     {kDarkShadow, 0, 10, 20, 10},
                                     {kDarkShadow, 20, 0, 20, 11}},
                                    6};

// Raises instead of returning infinity. So NumPoints of 1, Min equal to Max, or a track exactly 11
// pixels long makes the calling method fail.
double Divide(double a, double b) {
  if (b == 0) rt::Raise(rt::kErrDivisionByZero);
  return a / b;
}

void StyleLabel(forms::Label& label, int alignment, const std::string& caption) {
  label.SetAlignment(alignment);
  label.SetAutoSize(true);
  label.SetCaption(caption);
  label.SetBackColor(kFace);
  label.SetForeColor(kDarkShadow);
}

}  // namespace

double Slider::TrackLength() const {
  return Horizontal() ? ConName->ScaleWidth() : ConName->ScaleHeight();
}

double Slider::ThumbPosition() const {
  return Horizontal() ? SlideName->Left() : SlideName->Top();
}

void Slider::MoveThumbTo(double position) {
  const auto p = static_cast<float>(position);
  if (Horizontal()) {
    SlideName->Move(p, SlideName->Top());
  } else {
    SlideName->Move(SlideName->Left(), p);
  }
}

void Slider::RecomputeFromPosition() {
  if (!Bound()) rt::Raise(kErrObjectNotSet);
  // Worked example: Min 0, Max 100 and a 211-pixel track give 100 / 200 = 0.5 per pixel, so a
  // thumb at 50 gives Value 25.
  const double perPixel = Divide(static_cast<double>(miMax) - miMin, TrackLength() - kThumbLength);
  miValue = rt::CInt(miMin + std::floor(perPixel * ThumbPosition()));
}

void Slider::SetMax(int16_t value) {
  miMax = value;
  RecomputeFromPosition();
}

void Slider::SetMin(int16_t value) {
  miMin = value;
  RecomputeFromPosition();
}

void Slider::NewSlider(forms::Container& FName, forms::PictureBox& ContainName,
                       forms::PictureBox& SlideImageName, forms::Label& LeftLabelName,
                       forms::Label& RightLabelName, const std::string& LLabVal,
                       const std::string& RLabVal) {
  ConName = &ContainName;
  SlideName = &SlideImageName;
  LLabelName = &LeftLabelName;
  RLabelName = &RightLabelName;

  // Every coordinate below, and every position SlideMove receives, is in pixels.
  FName.SetScaleMode(forms::kScalePixels);
  ConName->SetScaleMode(forms::kScalePixels);
  SlideName->SetScaleMode(forms::kScalePixels);
  ConName->SetBorderStyle(0);
  ConName->SetAutoRedraw(true);
  ConName->SetBackColor(kFace);
  ConName->SetForeColor(kDarkShadow);
  SlideName->SetBorderStyle(0);
  SlideName->ZOrder(0);
  StyleLabel(*LLabelName, forms::kAlignRight, LLabVal);
  StyleLabel(*RLabelName, forms::kAlignLeft, RLabVal);

  // For any other direction nothing is drawn, and the mark spacing keeps its earlier value.
  if (mbDirection == 0 || mbDirection == -1) {
    LayoutTrack();
    DrawThumb();
    DrawMarks();
    PlaceLabels();
  }
  // Value is reset even though the thumb may not be at the start of the track.
  miValue = 0;
}

void Slider::LayoutTrack() {
  const TrackStyle st = StyleOf(miStyle);
  if (Horizontal()) {
    // The thumb starts at the track's beginning, offset across it by the style.
    SlideName->Move(0, static_cast<float>(st.thumbAcross));
    ConName->SetHeight(static_cast<float>(st.thickness));
    const auto w = static_cast<int16_t>(ConName->ScaleWidth());
    DrawSunkenRect(*ConName, 0, static_cast<int16_t>(st.grooveFrom), static_cast<int16_t>(w - 1),
                   static_cast<int16_t>(st.grooveTo));
  } else {
    SlideName->Move(static_cast<float>(st.thumbAcross), 0);
    ConName->SetWidth(static_cast<float>(st.thickness));
    const auto h = static_cast<int16_t>(ConName->ScaleHeight());
    DrawSunkenRect(*ConName, static_cast<int16_t>(st.grooveFrom), 0,
                   static_cast<int16_t>(st.grooveTo), static_cast<int16_t>(h - 1));
  }
}

void Slider::DrawThumb() {
  const bool block = mbPointer != 0;
  const ThumbShape& shape = Horizontal() ? (block ? kBlockHorizontal : kArrowHorizontal)
                                         : (block ? kBlockVertical : kArrowVertical);
  forms::PictureBox& thumb = *SlideName;
  thumb.SetAutoRedraw(true);
  thumb.Move(thumb.Left(), thumb.Top(), static_cast<float>(shape.width),
             static_cast<float>(shape.height));
  thumb.SetBackColor(kFace);
  thumb.SetForeColor(kHighlight);
  for (int i = 0; i < shape.count; ++i) {
    const ThumbLine& l = shape.lines[i];
    thumb.SetForeColor(l.colour);
    thumb.Line(static_cast<float>(l.x1), static_cast<float>(l.y1), static_cast<float>(l.x2),
               static_cast<float>(l.y2));
  }
}

void Slider::DrawMarks() {
  const double length = TrackLength();
  // For example, a 211-pixel track with 5 points gives a spacing of 200 / 4 = 50. The marks then
  // fall at 5, 55, 105 and 155, and the end mark at 211 - 6 = 205, which is 5 + 4 * 50.
  mdblMarkSpacing = Divide(length - kThumbLength, NumPoints - 1.0);
  const double s = mdblMarkSpacing;
  const double last = length - 6;
  forms::PictureBox& track = *ConName;
  track.SetForeColor(kBlack);
  // A mark across the track at `along`, from `from` to `to` (the end excluded).
  auto mark = [&](double along, int from, int to) {
    const auto a = static_cast<float>(along);
    if (Horizontal()) {
      track.Line(a, static_cast<float>(from), a, static_cast<float>(to));
    } else {
      track.Line(static_cast<float>(from), a, static_cast<float>(to), a);
    }
  };
  const int m = StyleOf(miStyle).markRow;
  // Only a horizontal slider draws its two end marks one pixel longer.
  const int endTo = Horizontal() ? m + 5 : m + 4;
  mark(kThumbCentre, m, endTo);
  mark(last, m, endTo);
  // The loop covers every mark but the last, which is drawn at `last` just above. The first mark
  // is drawn again here, shorter.
  for (int i = 0; i <= NumPoints - 2; ++i) mark(kThumbCentre + i * s, m, m + 4);
  // Only style 1 gets a second row along the track's top edge.
  if (miStyle != 1) return;
  mark(kThumbCentre, 0, 4);
  mark(last, 0, 4);
  for (int i = 0; i <= NumPoints - 2; ++i) mark(kThumbCentre + i * s, 1, 4);
}

void Slider::PlaceLabels() {
  const forms::PictureBox& t = *ConName;
  forms::Label& l = *LLabelName;
  forms::Label& r = *RLabelName;
  if (Horizontal()) {
    // Each label sits 15 pixels beyond its end of the track and 2 pixels below the track's top.
    l.Move(t.Left() - l.Width() - 15, t.Top() + 2);
    r.Move(t.Left() + t.Width() + 15, t.Top() + 2);
  } else {
    l.Move(t.Left() + t.Width() / 2 - l.Width() / 2, t.Top() - 5 - l.Height());
    r.Move(t.Left() + t.Width() / 2 - r.Width() / 2, t.Top() + t.Height() + 5);
  }
}

void Slider::SlideMove(int16_t X, int16_t Y) {
  if (!Bound()) rt::Raise(kErrObjectNotSet);
  // d is the pointer's distance from the thumb's centre, so a pointer right on the centre leaves
  // everything, Value included, unchanged.
  int32_t d = (Horizontal() ? X : Y) - kThumbCentre;
  if (d == 0) return;
  const double length = TrackLength();
  const double end = length - kThumbLength;
  const double p = ThumbPosition();
  // Clamps the thumb to the range 0 to end. For example, with end 200, a thumb at 190 and d 30, d
  // becomes 10 and q becomes 200.
  if (p + d < 0) d = rt::CInt(-p);
  if (p + d > end) d = rt::CInt(end - p);
  double q = rt::CInt(p + d);
  // Snapping rounds down to a mark, so q 130 with spacing 50 becomes 100. A thumb at the very end
  // is left as it is.
  if (mbMovement == 0 && q < end) {
    q = std::floor(std::floor(Divide(q, mdblMarkSpacing)) * mdblMarkSpacing);
  }
  // For example, Min 0, Max 100, q 100 and end 200 give Value 50. This rounds with rt::CInt, where
  // RecomputeFromPosition floors, so the two methods can differ by one for the same position.
  miValue = rt::CInt(miMin + Divide((static_cast<double>(miMax) - miMin) * q, end));
  MoveThumbTo(q);
  forms::DoEvents();
}

void Slider::SetValue(int16_t value) {
  if (!Bound()) rt::Raise(kErrObjectNotSet);
  const double range = static_cast<double>(miMax) - miMin;
  // Both axes are computed but SlideMove uses only the one along the track. The target is scaled
  // by the full track length, not by L - 11, and is made relative to the thumb's leading edge.
  // Worked example: value 40, range 100, width 211 and a thumb at 0 give tx 84. SlideMove then
  // sees d = 79, snaps it to 50 with spacing 50, and Value becomes 25.
  const int16_t tx = rt::CInt(Divide(value * ConName->ScaleWidth(), range) - SlideName->Left());
  const int16_t ty = rt::CInt(Divide(value * ConName->ScaleHeight(), range) - SlideName->Top());
  SlideMove(tx, ty);
}

// The order matters: the highlight fill comes first, then the shadow outline, then the dark top
// and left edges, then face-coloured inner bottom and right lines. Each step paints over parts of
// the one before.
void Slider::DrawSunkenRect(forms::PictureBox& surface, int16_t x1, int16_t y1, int16_t x2,
                            int16_t y2) {
  auto f = [](int v) { return static_cast<float>(v); };
  surface.SetForeColor(kHighlight);
  surface.FillBox(f(x1), f(y1), f(x2), f(y2));
  surface.SetForeColor(kShadow);
  surface.Box(f(x1 + 1), f(y1 + 1), f(x2 - 1), f(y2 - 1));
  surface.SetForeColor(kDarkShadow);
  surface.Line(f(x1), f(y1), f(x2), f(y1));
  surface.Line(f(x1), f(y1), f(x1), f(y2));
  surface.SetForeColor(kFace);
  surface.Line(f(x1 + 1), f(y2 - 1), f(x2 - 1), f(y2 - 1));
  surface.Line(f(x2 - 1), f(y1 + 1), f(x2 - 1), f(y2));
}

}  // namespace kv
