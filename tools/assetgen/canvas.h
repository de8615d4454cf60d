#pragma once
// Canvas: the RGB drawing surface every generated picture is painted on.
//
// Pixels are 0x00RRGGBB (the same layout as kv::gdi::Image, which Canvas
// wraps). All drawing clips to the canvas, so callers may draw partly or
// wholly outside it. Coordinates are doubles where sub-pixel placement
// matters (shapes are anti-aliased over a one-pixel edge); integer rects
// are half-open [x, x + w) x [y, y + h).
//
// Colours
//   Rgb(r, g, b)                 pack (components clamped to 0..255)
//   R(p) G(p) B(p)               unpack
//   Mix(a, b, t)                 a*(1-t) + b*t, t clamped to 0..1
//   Scale(p, f)                  brightness multiply, clamped
//   AddRgb(a, b)                 saturating add
//   Luma(p)                      0..255 perceived brightness
//
// Canvas members
//   Canvas(w, h, fill)           Width() Height() Contains(x, y)
//   Get(x, y)                    pixel, coordinates clamped to the edge
//   Set(x, y, p)                 clipped plain write
//   Blend(x, y, p, alpha)        alpha 0..1 over what is there
//   Add(x, y, p, amount)         additive light (glows, sparks, bolts)
//   Fill(p)  Rect(x, y, w, h, p, alpha = 1)
//   Line(x0, y0, x1, y1, p, width = 1, alpha = 1)    round-capped, AA
//   Ellipse(cx, cy, rx, ry, p, alpha = 1)            filled, AA edge
//   Circle(cx, cy, r, p, alpha = 1)
//   Polygon(points, p, alpha = 1)                    even-odd fill, AA
//   VGradient/HGradient(x, y, w, h, from, to)        linear ramps
//   RadialGlow(cx, cy, radius, p, strength = 1)      additive soft light,
//                                                    falls off smoothly
//   Darken(cx, cy, radius, amount)                   soft vignette spot
//   ForEach(x, y, w, h, f)       p = f(x, y, p) over a rect (textures)
//   Blit(src, dx, dy)                                 plain copy
//   BlitKeyed(src, dx, dy, key)                       skip key pixels
//   BlitScaled(src, sx, sy, sw, sh, dx, dy, dw, dh)   nearest neighbour
//   Crop(x, y, w, h)                                  new canvas
//   Resampled(w, h)                                   box-filtered copy
//   Dither(levels)               ordered 4x4 Bayer posterise per channel
//   image()                      the kv::gdi::Image underneath
//
// Textures (free functions, deterministic from seed)
//   ValueNoise(seed, x, y)       smooth 0..1 noise on a unit lattice
//   Fbm(seed, x, y, octaves)     fractal sum of ValueNoise, 0..1
//   Stones(canvas, x, y, w, h, StoneStyle)  mortar-jointed stone blocks
//
// Rng (rng.h), BMP/WAV writers (bmp_writer.h, wav_writer.h), the output
// registry (registry.h), sheet helpers (sheet.h: the backdrop under a
// sprite, assembling cells), painted fire (fire.h) and sound buffers
// (wave.h) live beside this file.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/image.h"

namespace assetgen {

using Pixel = uint32_t;

constexpr int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
constexpr Pixel Rgb(int r, int g, int b) {
  return (static_cast<Pixel>(ClampByte(r)) << 16) | (static_cast<Pixel>(ClampByte(g)) << 8) |
         static_cast<Pixel>(ClampByte(b));
}
constexpr int R(Pixel p) { return static_cast<int>((p >> 16) & 0xFF); }
constexpr int G(Pixel p) { return static_cast<int>((p >> 8) & 0xFF); }
constexpr int B(Pixel p) { return static_cast<int>(p & 0xFF); }
Pixel Mix(Pixel a, Pixel b, double t);
Pixel Scale(Pixel p, double f);
Pixel AddRgb(Pixel a, Pixel b);
int Luma(Pixel p);

struct Point {
  double x = 0;
  double y = 0;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h, Pixel fill = 0) : img_(w, h, fill) {}
  explicit Canvas(kv::gdi::Image img) : img_(std::move(img)) {}

  int Width() const { return img_.width; }
  int Height() const { return img_.height; }
  bool Contains(int x, int y) const { return img_.Contains(x, y); }
  const kv::gdi::Image& image() const { return img_; }
  kv::gdi::Image& image() { return img_; }

  Pixel Get(int x, int y) const;
  void Set(int x, int y, Pixel p);
  void Blend(int x, int y, Pixel p, double alpha);
  void Add(int x, int y, Pixel p, double amount = 1.0);

  void Fill(Pixel p);
  void Rect(int x, int y, int w, int h, Pixel p, double alpha = 1.0);
  void Line(double x0, double y0, double x1, double y1, Pixel p, double width = 1.0,
            double alpha = 1.0);
  void Ellipse(double cx, double cy, double rx, double ry, Pixel p, double alpha = 1.0);
  void Circle(double cx, double cy, double r, Pixel p, double alpha = 1.0) {
    Ellipse(cx, cy, r, r, p, alpha);
  }
  void Polygon(const std::vector<Point>& pts, Pixel p, double alpha = 1.0);
  void VGradient(int x, int y, int w, int h, Pixel top, Pixel bottom);
  void HGradient(int x, int y, int w, int h, Pixel left, Pixel right);
  void RadialGlow(double cx, double cy, double radius, Pixel p, double strength = 1.0);
  void Darken(double cx, double cy, double radius, double amount);
  void ForEach(int x, int y, int w, int h, const std::function<Pixel(int, int, Pixel)>& f);

  void Blit(const Canvas& src, int dx, int dy);
  void BlitKeyed(const Canvas& src, int dx, int dy, Pixel key = 0);
  void BlitScaled(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                  int dh);
  Canvas Crop(int x, int y, int w, int h) const;
  Canvas Resampled(int w, int h) const;
  void Dither(int levels);

 private:
  kv::gdi::Image img_;
};

double ValueNoise(uint32_t seed, double x, double y);
double Fbm(uint32_t seed, double x, double y, int octaves = 4);

struct StoneStyle {
  int block_w = 24;       // nominal block size; rows alternate offset
  int block_h = 14;
  int mortar = 1;         // joint thickness in pixels
  Pixel base = Rgb(70, 66, 62);
  Pixel mortar_colour = Rgb(28, 26, 25);
  double variation = 0.25;  // per-block brightness spread
  double grain = 0.18;      // fine noise inside blocks
  uint32_t seed = 1;
};
void Stones(Canvas& c, int x, int y, int w, int h, const StoneStyle& style);

}  // namespace assetgen
