#pragma once
// Scene 1's backdrop: a fortress courtyard at night under a stormy sky.
// Painted in the 800 x 600 sprite plane and box-filtered to the 640 x 480
// bitmap, so the scenery lines up with the sprites' design positions.

#include "tools/assetgen/canvas.h"

namespace assetgen::scene1 {

// The painting at plane resolution (800 x 600), before filtering.
Canvas PaintPlane();
Canvas MakeBackdrop();

// Frame 0 of the portal's swirl, painted into the plane; the lava cells
// repeat it where they cover the portal's left edge.
void PaintPortal(Canvas& c, double ox, double oy, int frame);

}  // namespace assetgen::scene1
