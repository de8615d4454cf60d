/*
 * Registers every asset group with the registry, calling each adder in a fixed order.
 */
#include "tools/assetgen/registry.h"

namespace assetgen {

void AddAll(Registry& r) {
  AddScene1(r);
  AddScenes25(r);
  AddProgramPictures(r);
  AddSounds(r);
  AddReadme(r);
}

}  // namespace assetgen
