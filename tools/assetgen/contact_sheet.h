#pragma once
// Review pictures: each backdrop with its sprites at their design places,
// drawn at 640 x 480 and 1920 x 1080 with nearest-neighbour scaling as the
// saver stretches them, and every sheet magnified with its cell grid.

#include <string>

#include "tools/assetgen/registry.h"

namespace assetgen {

// A backdrop stretched to w x h with every placement on it drawn.
Canvas ComposeScene(Registry& r, const std::string& backdrop, int w, int h);

// A sheet magnified by `zoom` with one-pixel grid lines between its cells.
Canvas SheetGrid(Registry& r, const Output& sheet, int zoom);

std::string WriteContactSheets(Registry& r, const std::string& dir);

}  // namespace assetgen
