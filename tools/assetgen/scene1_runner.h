#pragma once
// The runner sheet: 5 x 3 cells of 115 x 120 on the black key. Row 0 is the
// run cycle, rows 1 and 2 raise a gun, fire it and lower it again.

#include "tools/assetgen/canvas.h"

namespace assetgen::scene1 {

Canvas MakeRunner();

}  // namespace assetgen::scene1
