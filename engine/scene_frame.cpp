// The per-frame drawing of the current scene.

#include "engine/procs.h"

namespace kv {

void DrawScene() {}

}  // namespace kv
