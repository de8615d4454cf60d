#pragma once
// Scene 1's lightning overlays, bright bolts keyed on pure black.

#include "tools/assetgen/canvas.h"

namespace assetgen::scene1 {

Canvas MakeSky1();
Canvas MakeSky2();

}  // namespace assetgen::scene1
