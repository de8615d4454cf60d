// Being written: adds no outputs yet.
#include "tools/assetgen/registry.h"

namespace assetgen {

void AddSounds(Registry&) {}

}  // namespace assetgen
