#pragma once
// Background loops (22050 Hz mono) that join without a click at the seam.

#include "tools/assetgen/wave.h"

namespace assetgen {

Wave MakeSc1Back();
Wave MakeZombMoan();
Wave MakeSc3Back();
Wave MakeSc5Back();
Wave MakeGate();

}  // namespace assetgen
