#pragma once
// Builds small wave files in memory for the sound tests.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kv::ds::testing {

inline void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM wave file holding data; claimedData (when >= 0) is the data size
// its header states, to make truncated files.
inline std::string WavBytes(int rate, int channels, int bits, const std::string& data,
                            int64_t claimedData = -1) {
  const uint32_t dataSize = static_cast<uint32_t>(claimedData >= 0 ? claimedData : data.size());
  std::string out = "RIFF";
  Put(out, 36 + dataSize, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, channels, 2);
  Put(out, rate, 4);
  Put(out, rate * channels * bits / 8, 4);
  Put(out, channels * bits / 8, 2);
  Put(out, bits, 2);
  out += "data";
  Put(out, dataSize, 4);
  return out + data;
}

inline std::string Samples16(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) Put(out, static_cast<uint16_t>(s), 2);
  return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace kv::ds::testing
