// Placeholder until its owner's pictures land: adds no outputs yet.
#include "tools/assetgen/registry.h"

namespace assetgen {

void AddProgramPictures(Registry&) {}

}  // namespace assetgen
