/*
 * Implements Canvas drawing on a kv::gdi::Image, together with the colour helpers and value-noise
 * textures. Writing methods clip to the image, either through Contains inside Set, Blend and Add
 * or by clamping their loop bounds. Most of them mask stored pixels to the low 24 bits. The
 * anti-aliased shapes Line, Ellipse and Polygon share one pattern: scan a bounding box grown by
 * about a pixel, measure a signed distance from each pixel centre to the edge, and turn it through
 * Coverage into the alpha passed to Blend. ValueNoise and Fbm build their lattice values from
 * Hash01, and Stones paints its texture from them through ForEach.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/rng.h"

namespace assetgen {

namespace {

double Clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
// lround rounds halves away from zero, so 127.5 becomes 128.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// Coverage of a pixel by a shape whose signed distance (negative inside)
// at the pixel centre is d: a one-pixel anti-aliased edge.
double Coverage(double d) { return Clamp01(0.5 - d); }

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  double dx = x1 - x0, dy = y1 - y0;
  double len2 = dx * dx + dy * dy;
  // t is the projection of the point onto the segment, clamped to 0..1 so the nearest point stays
  // between the endpoints. A zero-length segment measures to (x0, y0).
  double t = len2 > 0 ? Clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0.0;
  double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Pixel Mix(Pixel a, Pixel b, double t) {
  t = Clamp01(t);
  // Each channel is interpolated and then rounded. Mixing black and pure red at t = 0.5 gives red
  // 127.5, which rounds to 128.
  return Rgb(Round(R(a) + (R(b) - R(a)) * t), Round(G(a) + (G(b) - G(a)) * t),
             Round(B(a) + (B(b) - B(a)) * t));
}
// Rgb clamps the result, so 200 × 1.5 = 300 is stored as 255.
Pixel Scale(Pixel p, double f) { return Rgb(Round(R(p) * f), Round(G(p) * f), Round(B(p) * f)); }
Pixel AddRgb(Pixel a, Pixel b) { return Rgb(R(a) + R(b), G(a) + G(b), B(a) + B(b)); }
// Integer division truncates. White gives 255000 / 1000 = 255.
int Luma(Pixel p) { return (R(p) * 299 + G(p) * 587 + B(p) * 114) / 1000; }

Pixel Canvas::Get(int x, int y) const {
  // An empty image yields 0 (black) instead of clamping into no pixels.
  if (img_.width <= 0 || img_.height <= 0) return 0;
  x = std::clamp(x, 0, img_.width - 1);
  y = std::clamp(y, 0, img_.height - 1);
  return img_.At(x, y);
}
void Canvas::Set(int x, int y, Pixel p) {
  if (Contains(x, y)) img_.At(x, y) = p & 0xFFFFFFu;
}
void Canvas::Blend(int x, int y, Pixel p, double alpha) {
  if (!Contains(x, y) || alpha <= 0) return;
  // An alpha of 1 or more stores p exactly. Fractional alpha goes through Mix with the existing
  // pixel.
  img_.At(x, y) = alpha >= 1 ? (p & 0xFFFFFFu) : Mix(img_.At(x, y), p, alpha);
}
void Canvas::Add(int x, int y, Pixel p, double amount) {
  if (!Contains(x, y) || amount <= 0) return;
  // p is scaled by amount and added per channel, saturating at 255.
  img_.At(x, y) = AddRgb(img_.At(x, y), Scale(p, amount));
}

void Canvas::Fill(Pixel p) { std::fill(img_.pixels.begin(), img_.pixels.end(), p & 0xFFFFFFu); }

void Canvas::Rect(int x, int y, int w, int h, Pixel p, double alpha) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // Half-open bounds. A zero or negative width or height makes the loops empty.
  int x1 = std::min(x + w, Width()), y1 = std::min(y + h, Height());
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) Blend(xx, yy, p, alpha);
}

void Canvas::Line(double x0, double y0, double x1, double y1, Pixel p, double width,
                  double alpha) {
  // r is half the stroke width, with a floor of 0.25. Subtracting it from the segment distance
  // gives round caps at both ends.
  double r = std::max(width, 0.5) / 2.0;
  // The box is grown by r plus one pixel so the anti-aliased fringe is included.
  int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
  int by0 = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
  int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
  int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
  for (int y = std::max(by0, 0); y <= std::min(by1, Height() - 1); ++y)
    for (int x = std::max(bx0, 0); x <= std::min(bx1, Width() - 1); ++x) {
      double d = SegmentDistance(x + 0.5, y + 0.5, x0, y0, x1, y1) - r;
      Blend(x, y, p, alpha * Coverage(d));
    }
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Pixel p, double alpha) {
  if (rx <= 0 || ry <= 0) return;
  int y0 = std::max(static_cast<int>(std::floor(cy - ry - 1)), 0);
  int y1 = std::min(static_cast<int>(std::ceil(cy + ry + 1)), Height() - 1);
  int x0 = std::max(static_cast<int>(std::floor(cx - rx - 1)), 0);
  int x1 = std::min(static_cast<int>(std::ceil(cx + rx + 1)), Width() - 1);
  double rmin = std::min(rx, ry);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      // The normalised radial distance is scaled by the smaller radius to approximate a signed
      // distance in pixels; for a circle this is exact. With r = 10, a centre 10.5 away gives d =
      // 0.5 and coverage 0.
      double d = (std::sqrt(nx * nx + ny * ny) - 1.0) * rmin;
      Blend(x, y, p, alpha * Coverage(d));
    }
}

void Canvas::Polygon(const std::vector<Point>& pts, Pixel p, double alpha) {
  // With fewer than three points there is no area to fill.
  if (pts.size() < 3) return;
  double minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
  for (const Point& q : pts) {
    minx = std::min(minx, q.x), maxx = std::max(maxx, q.x);
    miny = std::min(miny, q.y), maxy = std::max(maxy, q.y);
  }
  int y0 = std::max(static_cast<int>(std::floor(miny)) - 1, 0);
  int y1 = std::min(static_cast<int>(std::ceil(maxy)) + 1, Height() - 1);
  int x0 = std::max(static_cast<int>(std::floor(minx)) - 1, 0);
  int x1 = std::min(static_cast<int>(std::ceil(maxx)) + 1, Width() - 1);
  size_t n = pts.size();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double px = x + 0.5, py = y + 0.5;
      bool inside = false;
      double dist = 1e9;
      // j trails i, so the pair walks every edge, including the closing edge from the last point
      // to the first.
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point &a = pts[i], &b = pts[j];
        // Toggles when the edge straddles the scanline and crosses it to the right of the pixel
        // centre, which is the even-odd rule. A straddling edge has a.y != b.y, so the division is
        // defined.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
        dist = std::min(dist, SegmentDistance(px, py, a.x, a.y, b.x, b.y));
      }
      // The unsigned distance to the nearest edge gets its sign from the inside test, so the edge
      // blends over one pixel on both sides.
      Blend(x, y, p, alpha * Coverage(inside ? -dist : dist));
    }
}

void Canvas::VGradient(int x, int y, int w, int h, Pixel top, Pixel bottom) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, Height()); ++yy) {
    // t is measured from y, not from the clipped start, so a partly clipped ramp keeps its
    // colours. A height of 1 gives the top colour. Pixels are overwritten, not blended.
    Pixel p = Mix(top, bottom, h > 1 ? static_cast<double>(yy - y) / (h - 1) : 0.0);
    for (int xx = std::max(x, 0); xx < std::min(x + w, Width()); ++xx) img_.At(xx, yy) = p;
  }
}
void Canvas::HGradient(int x, int y, int w, int h, Pixel left, Pixel right) {
  for (int xx = std::max(x, 0); xx < std::min(x + w, Width()); ++xx) {
    Pixel p = Mix(left, right, w > 1 ? static_cast<double>(xx - x) / (w - 1) : 0.0);
    for (int yy = std::max(y, 0); yy < std::min(y + h, Height()); ++yy) img_.At(xx, yy) = p;
  }
}

void Canvas::RadialGlow(double cx, double cy, double radius, Pixel p, double strength) {
  if (radius <= 0) return;
  int y0 = std::max(static_cast<int>(cy - radius), 0);
  int y1 = std::min(static_cast<int>(cy + radius) + 1, Height() - 1);
  int x0 = std::max(static_cast<int>(cx - radius), 0);
  int x1 = std::min(static_cast<int>(cx + radius) + 1, Width() - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      if (d >= 1) continue;
      // Quadratic falloff from the centre. Halfway out (d = 0.5), the light added is 0.25 ×
      // strength.
      double f = (1 - d) * (1 - d);
      Add(x, y, p, strength * f);
    }
}

void Canvas::Darken(double cx, double cy, double radius, double amount) {
  if (radius <= 0) return;
  for (int y = std::max(static_cast<int>(cy - radius), 0);
       y <= std::min(static_cast<int>(cy + radius) + 1, Height() - 1); ++y)
    for (int x = std::max(static_cast<int>(cx - radius), 0);
         x <= std::min(static_cast<int>(cx + radius) + 1, Width() - 1); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      if (d >= 1) continue;
      // The factor runs from 1 - amount at the centre to 1 at the rim. With amount 0.5 the centre
      // pixel is halved.
      double f = 1 - amount * (1 - d * d);
      img_.At(x, y) = Scale(img_.At(x, y), f);
    }
}

void Canvas::ForEach(int x, int y, int w, int h, const std::function<Pixel(int, int, Pixel)>& f) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, Height()); ++yy)
    for (int xx = std::max(x, 0); xx < std::min(x + w, Width()); ++xx)
      img_.At(xx, yy) = f(xx, yy, img_.At(xx, yy)) & 0xFFFFFFu;
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) Set(dx + x, dy + y, src.img_.At(x, y));
}
void Canvas::BlitKeyed(const Canvas& src, int dx, int dy, Pixel key) {
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)
      if (src.img_.At(x, y) != key) Set(dx + x, dy + y, src.img_.At(x, y));
}
void Canvas::BlitScaled(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                        int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  for (int y = 0; y < dh; ++y) {
    // Nearest-neighbour row choice, computed in 64 bits so y × sh cannot overflow. With sh = 10
    // and dh = 4, rows 0, 2, 5 and 7 are used.
    int syy = sy + static_cast<int>(static_cast<int64_t>(y) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      int sxx = sx + static_cast<int>(static_cast<int64_t>(x) * sw / dw);
      // Get clamps source coordinates, so a source rect beyond src repeats its edge pixels.
      Set(dx + x, dy + y, src.Get(sxx, syy));
    }
  }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) out.img_.At(xx, yy) = Get(x + xx, y + yy);
  return out;
}

Canvas Canvas::Resampled(int w, int h) const {
  Canvas out(w, h);
  if (w <= 0 || h <= 0 || Width() <= 0 || Height() <= 0) return out;
  double fx = static_cast<double>(Width()) / w, fy = static_cast<double>(Height()) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each output pixel averages a source box at least one pixel wide. With width 10 and w = 4,
      // fx = 2.5, and x = 1 covers source columns 2 to 4.
      int xa = static_cast<int>(x * fx), xb = std::max(xa + 1, static_cast<int>((x + 1) * fx));
      int ya = static_cast<int>(y * fy), yb = std::max(ya + 1, static_cast<int>((y + 1) * fy));
      int r = 0, g = 0, b = 0, n = 0;
      for (int yy = ya; yy < yb; ++yy)
        for (int xx = xa; xx < xb; ++xx, ++n) {
          Pixel p = Get(xx, yy);
          r += R(p), g += G(p), b += B(p);
        }
      // Adding n/2 before dividing rounds the average to the nearest value; n is at least 1.
      out.img_.At(x, y) = Rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
    }
  return out;
}

void Canvas::Dither(int levels) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9},
                                       {15, 7, 13, 5}};
  if (levels < 2) return;
  // step is the spacing between output levels. With 2 levels it is 255, giving only 0 or 255.
  double step = 255.0 / (levels - 1);
  auto q = [&](int v, double t) {
    // The Bayer threshold t shifts where flooring falls. With 2 levels, v = 128 gives about 0.502
    // + t, which maps to 255 when t ≥ 0.498.
    int k = static_cast<int>(std::floor(v / step + t));
    return Round(std::clamp(k, 0, levels - 1) * step);
  };
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      // Adding 0.5 and dividing by 16 keeps the threshold strictly inside 0..1.
      double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
      Pixel p = img_.At(x, y);
      img_.At(x, y) = Rgb(q(R(p), t), q(G(p), t), q(B(p), t));
    }
}

double ValueNoise(uint32_t seed, double x, double y) {
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // Smoothstep easing gives the noise a zero slope at lattice points, so cells join without
  // creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = Hash01(seed, ix, iy), b = Hash01(seed, ix + 1, iy);
  double c = Hash01(seed, ix, iy + 1), d = Hash01(seed, ix + 1, iy + 1);
  // Bilinear interpolation of the four corner values, first along x and then along y.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fbm(uint32_t seed, double x, double y, int octaves) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave uses a seed offset by a multiple of 7919, about double the frequency (× 2.03)
    // and half the amplitude.
    sum += amp * ValueNoise(seed + static_cast<uint32_t>(i) * 7919u, x, y);
    norm += amp;
    amp *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  // Dividing by the total amplitude keeps the sum within ValueNoise's range. Zero or negative
  // octaves give 0.
  return norm > 0 ? sum / norm : 0;
}

void Stones(Canvas& c, int x, int y, int w, int h, const StoneStyle& s) {
  int bw = std::max(s.block_w, 2), bh = std::max(s.block_h, 2);
  c.ForEach(x, y, w, h, [&](int px, int py, Pixel) {
    int lx = px - x, ly = py - y;
    int row = ly / bh;
    // Odd rows shift by half a block, so vertical joints alternate like laid stone.
    int off = (row & 1) ? bw / 2 : 0;
    int col = (lx + off) / bw;
    int in_x = (lx + off) % bw, in_y = ly % bh;
    // Mortar occupies the first s.mortar pixels at the left and top of each block.
    if (in_x < s.mortar || in_y < s.mortar) {
      double n = Fbm(s.seed + 3, px * 0.3, py * 0.3, 2);
      return Scale(s.mortar_colour, 0.8 + 0.4 * n);
    }
    // Each block's brightness varies by up to ± variation, chosen per block from its column and
    // row.
    double block = 1 + s.variation * (Hash01(s.seed, col, row) * 2 - 1);
    double grain = 1 + s.grain * (Fbm(s.seed + 1, px * 0.35, py * 0.35, 3) * 2 - 1);
    // Light from above: top edges catch it, bottom edges fall in shadow.
    double bevel = in_y == s.mortar ? 1.25 : (in_y == bh - 1 ? 0.75 : 1.0);
    // The first pixel inside the left joint is lifted and the right edge is dimmed, continuing the
    // overhead lighting sideways.
    if (in_x == s.mortar) bevel *= 1.1;
    if (in_x == bw - 1) bevel *= 0.85;
    return Scale(s.base, block * grain * bevel);
  });
}

}  // namespace assetgen
