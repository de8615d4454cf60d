#pragma once
// Independent readers for the generated files, so the tests check the bytes
// on disk rather than trusting the writers they test.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen::test {

std::vector<uint8_t> ReadBytes(const std::string& path);

// 24-bit or 8-bit palettised, bottom-up, uncompressed; nullopt otherwise.
std::optional<Canvas> ReadBmp(const std::vector<uint8_t>& bytes);

struct Pcm {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<int16_t> samples;  // interleaved
};
// 16-bit PCM RIFF/WAVE with a fmt and a data chunk; nullopt otherwise.
std::optional<Pcm> ReadWav(const std::vector<uint8_t>& bytes);

}  // namespace assetgen::test
