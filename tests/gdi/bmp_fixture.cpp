/*
 * Builds small uncompressed bitmap files in memory and moves them to and from disk for the loader
 * tests. Bmp8 and Bmp24 work out the padded row stride, ask Headers for the 54 header bytes sized
 * to that data, then append an optional palette and the pixel rows, bottom row first unless Bmp24
 * is asked for top-down. Put16 and Put32 write every field little-endian. WriteFile, ReadFile and
 * TempPath carry the bytes through a directory under the system temporary directory, one file name
 * per process.
 */
#include "tests/gdi/bmp_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace kv::gdi::test {
namespace {

// Writes the low 16 bits, low byte first; the casts drop anything above bit 15.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Two little-endian halves, so 0x12345678 is appended as 78 56 34 12.
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

Bytes Headers(int w, int h, int bits, uint32_t paletteEntries, uint32_t dataSize) {
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
  // palette entry, so two entries put it at 62.
  const uint32_t offset = 54 + paletteEntries * 4;
  Bytes b = {'B', 'M'};
  // File size field: the pixel offset plus the row data, so the palette is counted too.
  Put32(b, offset + dataSize);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  // A negative height keeps its two's complement bits through the cast, so -2 is stored as FF FF
  // FF FF FE read low byte first.
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  // Compression 0 means uncompressed rows; the image size field that follows repeats dataSize.
  Put32(b, 0);
  Put32(b, dataSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, paletteEntries);
  Put32(b, 0);
  return b;
}

// Rounds the row bytes up to a multiple of 4; a width of 5 at 3 bytes a pixel gives 15, padded to
// 16.
int Stride(int w, int bytesPerPixel) { return (w * bytesPerPixel + 3) & ~3; }

}  // namespace

Bytes Bmp8(int w, int h, const std::vector<uint32_t>& paletteRgb,
           const std::vector<uint8_t>& indices) {
  const int stride = Stride(w, 1);
  Bytes b = Headers(w, h, 8, static_cast<uint32_t>(paletteRgb.size()),
                    static_cast<uint32_t>(stride * h));
  // Masking the high byte keeps the fourth, reserved byte of each entry zero.
  for (uint32_t rgb : paletteRgb) Put32(b, rgb & 0xFFFFFF);  // B, G, R, 0 in file order
  // Rows are written from the last row of indices to the first, which is the bottom-up order a
  // positive height declares.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) b.push_back(indices[static_cast<size_t>(y * w + x)]);
    // Pads with zero bytes up to the stride; a width of 5 gets 3 of them.
    b.resize(b.size() + static_cast<size_t>(stride - w), 0);
  }
  return b;
}

Bytes Bmp24(int w, int h, const std::vector<uint32_t>& rgb, bool topDown) {
  const int stride = Stride(w, 3);
  // The header gets the negative height for top-down, but the data size always uses the positive
  // row count.
  Bytes b = Headers(w, topDown ? -h : h, 24, 0, static_cast<uint32_t>(stride * h));
  for (int i = 0; i < h; ++i) {
    const int y = topDown ? i : h - 1 - i;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = rgb[static_cast<size_t>(y * w + x)];
      // Blue, green, red from the low byte up, so 0xRRGGBB is stored as B, G, R.
      b.push_back(static_cast<uint8_t>(p));
      b.push_back(static_cast<uint8_t>(p >> 8));
      b.push_back(static_cast<uint8_t>(p >> 16));
    }
    // Pads each row with stride - 3w zero bytes; a width of 3 needs 9 bytes, so 3 are added.
    b.resize(b.size() + static_cast<size_t>(stride - 3 * w), 0);
  }
  return b;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  // Truncates any earlier file of the same name; failures to open or write are not reported.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses make this a vector built from the file's bytes rather than a function
  // declaration; a file that cannot be opened gives an empty vector.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string TempPath(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / "kv_gdi_test";
  std::filesystem::create_directories(dir);
  // The process id keeps tests that run side by side apart.
  return (dir / (std::to_string(getpid()) + "_" + name)).string();
}

}  // namespace kv::gdi::test
