/*
 * Encodes a Canvas as a Windows BMP byte image and writes bytes to disk. EncodeBmp chooses the
 * encoder. For any depth other than k24 it first builds a sorted colour index with Palette, and
 * falls back to 24-bit when more than 256 colours appear. Both encoders begin with Headers and
 * then emit rows bottom-up, each padded with zeros to a multiple of four bytes.
 */
#include "tools/assetgen/bmp_writer.h"

#include <cstdio>
#include <map>

namespace assetgen {

namespace {

// Writes little-endian, low byte first. Bits above the lowest 16 are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// File header plus BITMAPINFOHEADER; 2835 pixels per metre is 72 dpi.
std::vector<uint8_t> Headers(int w, int h, int bits, uint32_t palette_entries, uint32_t data_size) {
  std::vector<uint8_t> b;
  // Pixel data follows the 14-byte file header, the 40-byte info header and 4 bytes per palette
  // entry. For example, 256 entries give offset 1078.
  uint32_t offset = 14 + 40 + palette_entries * 4;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + data_size);
  // The two 16-bit reserved fields are zero.
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  // A positive height marks the rows as stored bottom-up.
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);  // BI_RGB
  Put32(b, data_size);
  Put32(b, 2835);
  Put32(b, 2835);
  // Colours used equals the palette size, and the next field (important colours) is 0, meaning
  // all.
  Put32(b, palette_entries);
  Put32(b, 0);
  return b;
}

std::vector<uint8_t> Encode24(const Canvas& c) {
  int w = c.Width(), h = c.Height();
  // Rounds each row up to a multiple of 4 bytes. A width of 5 needs 15 bytes and gets a stride of
  // 16.
  uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  std::vector<uint8_t> b = Headers(w, h, 24, 0, stride * h);
  // Bottom-up order matches the positive height written in the header.
  for (int y = h - 1; y >= 0; --y) {
    const Pixel* row = c.image().Row(y);
    for (int x = 0; x < w; ++x) {
      b.push_back(static_cast<uint8_t>(B(row[x])));
      b.push_back(static_cast<uint8_t>(G(row[x])));
      b.push_back(static_cast<uint8_t>(R(row[x])));
    }
    for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

// Palette in ascending colour order, so the bytes depend only on the pixels.
bool Palette(const Canvas& c, std::map<Pixel, uint8_t>& index) {
  for (Pixel p : c.image().pixels) {
    // emplace ignores colours already present, so size counts distinct colours. The scan stops as
    // soon as a 257th colour appears.
    index.emplace(p, 0);
    if (index.size() > 256) return false;
  }
  uint8_t i = 0;
  // The map iterates in ascending Pixel order, so each colour's slot depends only on the set of
  // colours.
  for (auto& [p, slot] : index) slot = i++;
  return true;
}

std::vector<uint8_t> Encode8(const Canvas& c, const std::map<Pixel, uint8_t>& index) {
  int w = c.Width(), h = c.Height();
  // One byte per pixel, padded to a multiple of 4. A width of 5 gives a stride of 8.
  uint32_t stride = (static_cast<uint32_t>(w) + 3) & ~3u;
  auto entries = static_cast<uint32_t>(index.size());
  std::vector<uint8_t> b = Headers(w, h, 8, entries, stride * h);
  // Palette entries are written as blue, green, red and a zero reserved byte, in slot order.
  for (const auto& [p, slot] : index) {
    b.push_back(static_cast<uint8_t>(B(p)));
    b.push_back(static_cast<uint8_t>(G(p)));
    b.push_back(static_cast<uint8_t>(R(p)));
    b.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    const Pixel* row = c.image().Row(y);
    for (int x = 0; x < w; ++x) b.push_back(index.at(row[x]));
    for (uint32_t pad = static_cast<uint32_t>(w); pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Canvas& c, BmpDepth depth) {
  if (depth != BmpDepth::k24) {
    std::map<Pixel, uint8_t> index;
    // If Palette reports too many colours, the partial index is discarded and the picture is
    // encoded at 24 bits.
    if (Palette(c, index)) return Encode8(c, index);
  }
  return Encode24(c);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // ok holds only when every byte was accepted. fclose is also checked because buffered data is
  // flushed on close and can fail there.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace assetgen
