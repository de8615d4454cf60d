#pragma once
// The scenes' animation state: module variables of the saver engine, kept
// here apart from the rest. 16-bit unless said; flags hold True as -1.

#include <cstdint>

namespace kv {

struct SceneState {};

}  // namespace kv
