/*
 * Keeps the drawing state in the running program and fills in its pixel size in twips from the
 * screen, rounded to whole twips.
 */
#include "dialogdraw/dialog_draw.h"
#include "engine/program.h"
#include "platform/runtime/numeric.h"

namespace kv {

DrawState& Drawing() { return Prog().draw; }

void SetTwipsPerPixel() {
  auto& screen = forms::Screen();
  Drawing().giTwipsPerPixelY = rt::CInt(screen.TwipsPerPixelY());
  Drawing().giTwipsPerPixelX = rt::CInt(screen.TwipsPerPixelX());
}

}  // namespace kv
