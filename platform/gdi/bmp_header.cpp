#include "platform/gdi/bmp_header.h"

#include <cstdlib>

namespace kv::gdi {
namespace {

uint32_t Read16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
uint32_t Read32(const uint8_t* p) { return Read16(p) | (Read16(p + 2) << 16); }

struct Header {
  int64_t width = 0, height = 0;
  uint32_t bitCount = 0, compression = 0, dataOffset = 0;
};

bool ReadHeader(const uint8_t* data, size_t size, Header& h) {
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t infoSize = Read32(data + 14);
  h.dataOffset = Read32(data + 10);
  if (h.dataOffset == 0) h.dataOffset = 14 + infoSize;
  if (infoSize == 12) {  // the old core header with 16-bit sizes
    h.width = Read16(data + 18);
    h.height = Read16(data + 20);
    h.bitCount = Read16(data + 24);
    return true;
  }
  if (infoSize < 40 || size < 34) return false;
  h.width = static_cast<int32_t>(Read32(data + 18));
  h.height = std::llabs(static_cast<int32_t>(Read32(data + 22)));  // negative: top-down rows
  h.bitCount = Read16(data + 28);
  h.compression = Read32(data + 30);
  return true;
}

constexpr uint32_t kRle8 = 1, kRle4 = 2;
// Run-length data may describe large flat areas in few bytes; anything beyond
// this many pixels per byte is not a picture anyone drew.
constexpr int64_t kMaxRlePixelsPerByte = 1024;

}  // namespace

bool PlausibleBmp(const uint8_t* data, size_t size) {
  Header h;
  if (!ReadHeader(data, size, h)) return false;
  if (h.width <= 0 || h.height <= 0) return false;
  if (h.width > kMaxPictureSide || h.height > kMaxPictureSide) return false;
  const int64_t pixels = h.width * h.height;
  if (pixels > kMaxPicturePixels) return false;
  if (h.compression == kRle8 || h.compression == kRle4) {
    return pixels <= static_cast<int64_t>(size) * kMaxRlePixelsPerByte;
  }
  const int64_t rowBytes = (h.width * h.bitCount + 7) / 8;
  const int64_t stride = (rowBytes + 3) & ~int64_t{3};
  // The last row's padding may be missing; the loader tolerates that.
  const int64_t needed = int64_t{h.dataOffset} + stride * (h.height - 1) + rowBytes;
  return needed <= static_cast<int64_t>(size);
}

}  // namespace kv::gdi
