/*
 * Encodes a Wave as one in-memory WAV with a 44-byte header: RIFF, a 16-byte fmt chunk for 16-bit
 * PCM, then the interleaved samples, little-endian.
 */
#include "tools/assetgen/wav_writer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Wave& w) {
  auto channels = static_cast<uint32_t>(w.channels);
  auto data = static_cast<uint32_t>(w.samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + data);
  Tag(b, "RIFF");
  // The RIFF size excludes the tag and this field: 44 - 8 = 36, plus the data.
  Put32(b, 36 + data);
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, channels);
  Put32(b, static_cast<uint32_t>(w.rate));
  Put32(b, static_cast<uint32_t>(w.rate) * channels * 2);
  Put16(b, channels * 2);
  Put16(b, 16);
  Tag(b, "data");
  Put32(b, data);
  for (float s : w.samples) {
    // Scaling by 32767 never yields -32768; e.g. 0.5 gives 16383.5, rounded to 16384.
    double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
    auto q = static_cast<int16_t>(std::lround(v));
    Put16(b, static_cast<uint16_t>(q));
  }
  return b;
}

}  // namespace assetgen
