#pragma once
// Pixel images: the one picture type shared by every layer (window images,
// loaded bitmaps, carried resources, DirectDraw surfaces, screenshots).

#include <cstdint>
#include <memory>
#include <vector>

namespace kv::gdi {

// A pixel in memory is 0x00RRGGBB (XRGB8888); the program's own colour
// values are 0x00BBGGRR, converted with FromColour/ToColour.
using Pixel = uint32_t;

constexpr Pixel FromColour(uint32_t colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
constexpr uint32_t ToColour(Pixel p) {
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row-major, width * height

  Image() = default;
  // Made row by row: one row is filled, the others are copies of it. In an
  // unoptimised build a loop over every pixel costs more than what is drawn
  // on the image afterwards.
  Image(int w, int h, Pixel fill = 0) : width(w), height(h) {
    const std::vector<Pixel> row(static_cast<size_t>(w > 0 ? w : 0), fill);
    const int rows = h > 0 ? h : 0;
    pixels.reserve(row.size() * static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
  }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Pixel* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const Pixel* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// A loaded picture (bitmap file or carried resource), shared and immutable.
using Picture = std::shared_ptr<const Image>;

}  // namespace kv::gdi
