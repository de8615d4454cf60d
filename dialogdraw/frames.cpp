// Two routines the dialogs do not use: the colour count and a two-colour frame.

#include <cmath>
#include <limits>

#include "dialogdraw/dialog_draw.h"

namespace kv {

int32_t GetNumColors(forms::Form& form) {
  const gdi::DC dc(&form.PersistentImage());
  const int bits = dc.GetDeviceCaps(gdi::kBitsPixel);
  const int16_t planes = static_cast<int16_t>(dc.GetDeviceCaps(gdi::kPlanes));
  const double colours = std::pow(2.0, static_cast<double>(bits) * planes);
  // A true-colour display has more colours than the count can hold.
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return colours >= kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(colours);
}

void Draw3DFrame(forms::Container& object, float left, float top, float width, float height,
                 uint32_t firstColour, uint32_t secondColour) {
  const float right = left + width, bottom = top + height;
  object.Box(left, top, right, bottom, firstColour);
  object.Line(right, top, right, bottom + Drawing().giTwipsPerPixelY, secondColour);
  object.Line(left, bottom, right, bottom, secondColour);
}

}  // namespace kv
