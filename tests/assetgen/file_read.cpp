/*
 * Decodes BMP and WAV bytes by their fixed little-endian header offsets, without using the writers
 * under test, so tests can compare what was written with what was meant. U16 and U32 assemble
 * fields byte by byte. ReadBmp checks the header before it walks the rows from the bottom up.
 * ReadWav steps through RIFF chunks until it finds a 16-bit data chunk that follows a fmt chunk.
 * Anything outside these layouts yields nullopt.
 */
#include "tests/assetgen/file_read.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace assetgen::test {

namespace {

// The byte at `at` is the low byte.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

}  // namespace

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A missing or unreadable file gives an empty vector, which the decoders then reject.
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::optional<Canvas> ReadBmp(const std::vector<uint8_t>& b) {
  // The size field at offset 2 must equal the buffer length exactly.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || U32(b, 2) != b.size()) return std::nullopt;
  uint32_t offset = U32(b, 10);
  auto w = static_cast<int32_t>(U32(b, 18)), h = static_cast<int32_t>(U32(b, 22));
  uint32_t bits = U16(b, 28);
  // Only a 40-byte info header, no compression and positive dimensions are accepted, so top-down
  // bitmaps with negative height return nullopt.
  if (U32(b, 14) != 40 || U32(b, 30) != 0 || w <= 0 || h <= 0 || (bits != 24 && bits != 8))
    return std::nullopt;
  // Rows are padded to four bytes. At width 3, 24 bits gives 9 → 12 and 8 bits gives 3 → 4.
  uint32_t stride = ((static_cast<uint32_t>(w) * bits / 8) + 3) & ~3u;
  // The row total is computed in 64 bits so large dimensions cannot wrap past the size check.
  if (offset + static_cast<uint64_t>(stride) * h > b.size()) return std::nullopt;
  // A colours-used count of zero means a full 256-entry palette.
  uint32_t colours = bits == 8 ? (U32(b, 46) ? U32(b, 46) : 256) : 0;
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    // Image row 0 is stored last.
    size_t row = offset + static_cast<size_t>(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      // The palette is read from just after the 54-byte header, four bytes per entry in B, G, R
      // order.
      size_t at = bits == 24 ? row + x * 3 : 54 + 4 * static_cast<size_t>(b[row + x]);
      if (bits == 8 && b[row + x] >= colours) return std::nullopt;
      c.Set(x, y, Rgb(b[at + 2], b[at + 1], b[at]));
    }
  }
  return c;
}

std::optional<Pcm> ReadWav(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
    return std::nullopt;
  Pcm p;
  bool have_fmt = false;
  // Each chunk starts with a 4-byte id and a 4-byte length.
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t len = U32(b, at + 4);
    if (at + 8 + len > b.size()) return std::nullopt;
    if (!std::memcmp(b.data() + at, "fmt ", 4) && len >= 16) {
      // Format tag 1 is uncompressed PCM. Any other tag is refused.
      if (U16(b, at + 8) != 1) return std::nullopt;
      p.channels = static_cast<int>(U16(b, at + 10));
      p.rate = static_cast<int>(U32(b, at + 12));
      p.bits = static_cast<int>(U16(b, at + 22));
      have_fmt = true;
    } else if (!std::memcmp(b.data() + at, "data", 4) && have_fmt && p.bits == 16) {
      p.samples.resize(len / 2);
      std::memcpy(p.samples.data(), b.data() + at + 8, len / 2 * 2);
      return p;
    }
    // Odd-length chunks carry one pad byte.
    at += 8 + len + (len & 1);
  }
  // No usable data chunk was found.
  return std::nullopt;
}

}  // namespace assetgen::test
