#pragma once
// Scene 1's opaque animated sheets, each painted over the backdrop pixels
// that lie behind it so that no box shows around the sprite.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/scene1_layout.h"

namespace assetgen::scene1 {

// The backdrop under a sheet's cell (640 x 480 backdrop, plane factor 0.8).
Canvas UnderCell(const Canvas& backdrop, const Spot& s);

Canvas MakeRFlame(const Canvas& backdrop);
Canvas MakeLFlame(const Canvas& backdrop);
Canvas MakeRTorch(const Canvas& backdrop);
Canvas MakeLTorch(const Canvas& backdrop);
Canvas MakeLeftSouls(const Canvas& backdrop);
Canvas MakeRightSouls(const Canvas& backdrop);
Canvas MakePortal(const Canvas& backdrop);
// Lava burst frame 0..27 (0 = the calm pit as the backdrop shows it).
Canvas LavaFrame(const Canvas& backdrop, int frame);
Canvas MakeLava1(const Canvas& backdrop);
Canvas MakeLava2(const Canvas& backdrop);

}  // namespace assetgen::scene1
