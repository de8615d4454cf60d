#pragma once
// 16-bit PCM RIFF/WAVE encoding (mono or stereo, any rate). Samples are
// clamped to -1..1 and rounded half away from zero.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/assetgen/wave.h"

namespace assetgen {

std::vector<uint8_t> EncodeWav(const Wave& w);

}  // namespace assetgen
