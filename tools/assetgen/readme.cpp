// Being written: adds no outputs yet.
#include "tools/assetgen/registry.h"

namespace assetgen {

void AddReadme(Registry&) {}

}  // namespace assetgen
