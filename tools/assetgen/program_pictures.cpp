// The pictures the program carries in its binary: the logo between scenes,
// the digit strip, the dialog tile, the torch frames, the dialogs' backgrounds
// and pictures, the order form's pictures and the icon. Text in them is set
// in a small pixel font of our own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/assetgen/registry.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
double SmoothStep(double e0, double e1, double x) {
  double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------------------
// A 5 x 7 pixel font, one string of seven rows per glyph.

struct Glyph {
  char ch;
  const char* rows[7];
};

constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
};

const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kFont)
    if (g.ch == ch) return &g;
  return nullptr;
}

// The text's lit pixels at `scale`, as a mask the caller colours.
struct TextMask {
  int w = 0, h = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
};

// Fills the notch between two diagonally touching cells with a stroke as
// wide as a cell.
void BridgeDiagonal(TextMask& m, int ox, int gx, int gy, int dir, int scale, int bold) {
  double x0 = ox + (gx + 0.5) * scale + bold / 2.0, y0 = (gy + 0.5) * scale;
  double x1 = x0 + dir * scale, y1 = y0 + scale;
  double r = scale * 0.5 + bold / 2.0;
  for (int y = gy * scale; y < (gy + 2) * scale; ++y)
    for (int x = ox + std::min(gx, gx + dir) * scale; x < ox + (std::max(gx, gx + dir) + 1) * scale + bold; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double t = Clamp01(((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / (2.0 * scale * scale));
      double d = std::hypot(px - (x0 + t * (x1 - x0)), py - (y0 + t * (y1 - y0)));
      if (d <= r && x >= 0 && x < m.w) m.on[y * m.w + x] = 1;
    }
}

TextMask RenderText(const std::string& text, int scale, int bold) {
  TextMask m;
  m.w = static_cast<int>(text.size()) * 6 * scale - scale + bold;
  m.h = 7 * scale;
  m.on.assign(static_cast<size_t>(std::max(m.w, 0)) * m.h, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = FindGlyph(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
    if (!g) continue;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx) {
        if (g->rows[gy][gx] != '#') continue;
        for (int y = 0; y < scale; ++y)
          for (int x = 0; x < scale + bold; ++x) {
            int px = static_cast<int>(i) * 6 * scale + gx * scale + x, py = gy * scale + y;
            if (px < m.w) m.on[py * m.w + px] = 1;
          }
        // Large letters: bridge diagonal steps so strokes run smooth.
        if (scale < 3 || gy == 6) continue;
        for (int dir : {-1, 1}) {
          int nx = gx + dir;
          if (nx < 0 || nx > 4 || g->rows[gy + 1][nx] != '#') continue;
          if (g->rows[gy][nx] == '#' || g->rows[gy + 1][gx] == '#') continue;
          BridgeDiagonal(m, static_cast<int>(i) * 6 * scale, gx, gy, dir, scale, bold);
        }
      }
  }
  return m;
}

// Text with a dark outline, coloured top to bottom from `top` to `bottom`.
void DrawText(Canvas& c, const std::string& text, int x, int y, int scale, Pixel top, Pixel bottom,
              int bold = 0) {
  TextMask m = RenderText(text, scale, bold);
  for (int yy = -1; yy <= m.h; ++yy)
    for (int xx = -1; xx <= m.w; ++xx) {
      if (m.At(xx, yy)) continue;
      bool near = false;
      for (int k = 0; k < 9 && !near; ++k) near = m.At(xx + k % 3 - 1, yy + k / 3 - 1);
      if (near) c.Blend(x + xx, y + yy, Rgb(8, 4, 2), 0.85);
    }
  for (int yy = 0; yy < m.h; ++yy)
    for (int xx = 0; xx < m.w; ++xx)
      if (m.At(xx, yy)) c.Set(x + xx, y + yy, Mix(top, bottom, m.h > 1 ? yy / (m.h - 1.0) : 0));
}

int TextWidth(const std::string& text, int scale, int bold = 0) {
  return static_cast<int>(text.size()) * 6 * scale - scale + bold;
}

void DrawTextCentred(Canvas& c, const std::string& text, int cx, int y, int scale, Pixel top,
                     Pixel bottom, int bold = 0) {
  DrawText(c, text, cx - TextWidth(text, scale, bold) / 2, y, scale, top, bottom, bold);
}

// ---------------------------------------------------------------------------
// Fire and stone, shared by several pictures.

Pixel FireColour(double t) {
  static const Pixel kStops[] = {Rgb(30, 2, 0), Rgb(160, 24, 0), Rgb(240, 100, 8),
                                 Rgb(255, 196, 50), Rgb(255, 250, 210)};
  t = Clamp01(t) * 4;
  int i = std::min(static_cast<int>(t), 3);
  return Mix(kStops[i], kStops[i + 1], t - i);
}

void PaintFlame(Canvas& c, double cx, double base_y, double height, double width, double phase,
                uint32_t seed) {
  double a = 2 * kPi * phase;
  double h = height * (1 + 0.1 * std::sin(a * 2 + seed) + 0.07 * std::sin(a * 3 + 2.0));
  for (int y = static_cast<int>(base_y - h - 3); y <= static_cast<int>(base_y + 3); ++y)
    for (int x = static_cast<int>(cx - width - 3); x <= static_cast<int>(cx + width + 3); ++x) {
      double v = (base_y - (y + 0.5)) / h;
      if (v < -0.2 || v > 1.1) continue;
      double vc = std::max(v, 0.0);
      double sway = width * 0.25 * vc * vc * std::sin(a + vc * 3 + seed);
      double hw = width / 2 * std::pow(std::max(1 - vc, 0.0), 0.65) * std::min(1.0, 0.6 + vc * 3);
      if (hw <= 0.05) continue;
      double u = std::fabs(x + 0.5 - cx - sway) / hw;
      double n = ValueNoise(seed, x * 0.3 + 2.5 * std::cos(a), y * 0.22 + 2.5 * std::sin(a) + v * 2);
      double i = (1 - u) * (1.2 - 0.95 * vc) + 0.4 * (n - 0.5);
      i *= SmoothStep(-0.2, 0.08, v);
      if (i > 0) c.Blend(x, y, FireColour(i), Clamp01(i * 2.2));
    }
}

// Value noise on a torus: `px` lattice steps across and `py` down repeat.
double TorusNoise(uint32_t seed, double x, double y, int px, int py) {
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto h = [&](int a, int b) { return Hash01(seed, ((a % px) + px) % px, ((b % py) + py) % py); };
  double top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx;
  double bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// Dark mortared stone that repeats every 84 pixels across and 85 down, the
// steps at which the dialogs lay their background tile.
Pixel TileStone(int x, int y) {
  constexpr int kPx = 84, kPy = 85, kBw = 28, kBh = 17;
  double u = static_cast<double>(x) / kPx, v = static_cast<double>(y) / kPy;
  double n = 0, amp = 1, norm = 0;
  for (int o = 0, fx = 6, fy = 6; o < 4; ++o, fx *= 2, fy *= 2) {
    n += amp * TorusNoise(700 + o, u * fx, v * fy, fx, fy);
    norm += amp;
    amp *= 0.5;
  }
  n /= norm;
  int row = ((y % kPy) + kPy) % kPy / kBh;
  int off = (row & 1) ? kBw / 2 : 0;
  int lx = ((x + off) % kPx + kPx) % kPx;
  int col = lx / kBw, in_x = lx % kBw, in_y = ((y % kPy) + kPy) % kPy % kBh;
  double block = 0.85 + 0.3 * Hash01(710, col, row);
  if (in_x == 0 || in_y == 0) return Scale(Rgb(20, 19, 22), 0.8 + 0.4 * n);
  double bevel = in_y == 1 ? 1.3 : (in_y == kBh - 1 ? 0.7 : 1.0);
  bevel *= in_x == 1 ? 1.12 : (in_x == kBw - 1 ? 0.82 : 1.0);
  return Scale(Rgb(52, 49, 54), block * bevel * (0.7 + 0.6 * n));
}

// ---------------------------------------------------------------------------
// The torch: frames and the wall patch both dialogs paint under it, so the
// picture box at (40, 24) shows no edge.

constexpr int kTorchW = 28, kTorchH = 62, kTorchX = 40, kTorchY = 24;

// The about box's corridor without its texts: the torch hangs on its left wall.
const Canvas& Corridor();

// The torch stands in a shallow dark niche; the niche's stone frame lies
// outside the picture box, so each background draws it round the patch.
Canvas TorchWall() {
  Canvas c(kTorchW, kTorchH);
  c.ForEach(0, 0, kTorchW, kTorchH, [](int x, int y, Pixel) {
    double n = Fbm(720, x * 0.2, y * 0.2, 3);
    return Scale(Rgb(30, 24, 22), 0.75 + 0.4 * n);
  });
  c.RadialGlow(14, 20, 34, Rgb(120, 64, 22), 0.9);
  // Iron bracket and the wooden shaft below the flame.
  c.Rect(6, 48, 16, 4, Rgb(40, 38, 40));
  c.Rect(6, 48, 16, 1, Rgb(90, 86, 90));
  c.Line(14, 30, 13, 60, Rgb(70, 44, 22), 4.5);
  c.Line(12.8, 30, 11.8, 60, Rgb(120, 80, 40), 1.2);
  c.Polygon({{7, 27}, {21, 27}, {18, 35}, {10, 35}}, Rgb(50, 46, 50));
  c.Rect(7, 27, 14, 1, Rgb(120, 114, 120));
  return c;
}

// Where frame k (1..13) falls in the shown cycle 2, 4, 6, 7, ... 13, 1, with
// the never-shown 3 and 5 half-way between their neighbours.
double TorchPhase(int k) {
  static const double kPos[14] = {0, 10, 0, 0.5, 1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9};
  return kPos[k] / 11.0;
}

Canvas TorchFrames() {
  Canvas out(kTorchW * 13, kTorchH);
  Canvas wall = TorchWall();
  for (int k = 1; k <= 13; ++k) {
    Canvas f = wall;
    double p = TorchPhase(k);
    f.RadialGlow(14, 20, 16, Rgb(120, 70, 20), 0.4 + 0.15 * std::sin(2 * kPi * p));
    PaintFlame(f, 14, 29, 24, 15, p, 77);
    out.Blit(f, (k - 1) * kTorchW, 0);
  }
  return out;
}

// Lays the torch's niche into a background: its glow on the wall round it,
// a stone frame, and inside the frame exactly the patch the frames carry.
void InlayTorchWall(Canvas& c) {
  c.RadialGlow(kTorchX + 14, kTorchY + 20, 70, Rgb(110, 60, 20), 0.8);
  constexpr int kF = 5;
  c.ForEach(kTorchX - kF, kTorchY - kF, kTorchW + 2 * kF, kTorchH + 2 * kF, [](int x, int y, Pixel) {
    int lx = x - (kTorchX - kF), ly = y - (kTorchY - kF);
    int w = kTorchW + 2 * kF, h = kTorchH + 2 * kF;
    bool joint = ly % 14 == 0 || (lx == kF / 2 && ly > kF && ly < h - kF);
    double shade = lx < kF - 1 || ly < kF - 1 ? 1.0 : 0.8;
    if (lx >= kF - 1 && lx <= w - kF && ly >= kF - 1 && ly <= h - kF) shade = 0.45;  // inner lip
    double n = Fbm(721, x * 0.25, y * 0.25, 3);
    Pixel stone = Scale(Rgb(96, 88, 80), shade * (0.7 + 0.45 * n));
    return joint ? Scale(stone, 0.5) : stone;
  });
  c.Blit(TorchWall(), kTorchX, kTorchY);
}

// Darkens a rectangle with soft edges, so white labels read on it.
void ShadePanel(Canvas& c, int x, int y, int w, int h, double keep) {
  c.ForEach(x - 6, y - 6, w + 12, h + 12, [&](int px, int py, Pixel p) {
    double dx = std::max({x - px * 1.0, px - (x + w - 1.0), 0.0});
    double dy = std::max({y - py * 1.0, py - (y + h - 1.0), 0.0});
    double t = SmoothStep(6, 0, std::hypot(dx, dy));
    return Scale(p, 1 - (1 - keep) * t);
  });
}

// ---------------------------------------------------------------------------
// The logo: the title in molten letters with flames licking off them.

Canvas Logo() {
  constexpr int kW = 338, kH = 253;
  Canvas c(kW, kH);
  TextMask big = RenderText("KRAVEX", 9, 2);
  int bx = (kW - big.w) / 2, by = 86;
  // Heat rises from the letters: each row takes the cooled, wavering heat of
  // the rows below it, so tongues of flame climb from every top edge.
  std::vector<double> heat(kW * kH, 0.0);
  auto H = [&](int x, int y) { return heat[std::clamp(y, 0, kH - 1) * kW + std::clamp(x, 0, kW - 1)]; };
  for (int y = kH - 1; y >= 0; --y)
    for (int x = 0; x < kW; ++x) {
      double src = big.At(x - bx, y - by) ? 1.0 : 0.0;
      double n = Fbm(801, x * 0.09, y * 0.05, 3);
      double wobble = (ValueNoise(802, x * 0.05, y * 0.09) - 0.5) * 3;
      double up = (H(x - 1 + static_cast<int>(wobble), y + 1) + H(x + static_cast<int>(wobble), y + 1) * 2 +
                   H(x + 1 + static_cast<int>(wobble), y + 1) + H(x, y + 2)) / 5;
      heat[y * kW + x] = std::max(src * 0.95, up * (0.84 + 0.13 * n));
    }
  c.ForEach(0, 0, kW, kH, [&](int x, int y, Pixel) {
    // Fade out before the picture's edge: the logo sits on a black screen.
    double edge = std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y));
    double h = H(x, y) * SmoothStep(1, 10, edge);
    return h > 0.03 ? FireColour(h * 0.95) : Rgb(0, 0, 0);
  });
  // Molten letters over their own flames: white-hot at the top, red below.
  for (int y = 0; y < big.h; ++y)
    for (int x = 0; x < big.w; ++x) {
      if (!big.At(x, y)) continue;
      int inset = 9;
      for (int k = 1; k <= 3; ++k)
        if (!big.At(x - k, y) || !big.At(x + k, y) || !big.At(x, y - k) || !big.At(x, y + k)) {
          inset = k;
          break;
        }
      double t = static_cast<double>(y) / big.h;
      Pixel fill = Mix(Rgb(255, 236, 150), Rgb(190, 36, 0), t);
      bool lit_edge = !big.At(x, y - inset - 1) || !big.At(x - inset - 1, y);
      Pixel p = inset <= 2 ? Rgb(50, 4, 0) : (inset == 3 && lit_edge ? Rgb(255, 250, 220) : fill);
      c.Set(bx + x, by + y, p);
    }
  DrawTextCentred(c, "THE UNOFFICIAL", kW / 2, 44, 3, Rgb(255, 220, 120), Rgb(220, 90, 20), 1);
  DrawTextCentred(c, "SCREENSAVER", kW / 2, 174, 4, Rgb(255, 200, 80), Rgb(190, 40, 0), 1);
  // Embers drifting up.
  Rng rng(810);
  for (int i = 0; i < 40; ++i) {
    double x = rng.Range(20, kW - 20), y = rng.Range(20, 160);
    c.Add(static_cast<int>(x), static_cast<int>(y), FireColour(rng.Range(0.5, 1.0)), 1.0);
  }
  c.Rect(60, 214, kW - 120, 2, Rgb(150, 40, 0));
  c.Rect(90, 217, kW - 180, 1, Rgb(90, 20, 0));
  return c;
}

// ---------------------------------------------------------------------------
// The digit strip: glowing brass digits in the first ten 16-pixel cells.

Canvas Numbers() {
  Canvas c(320, 16);
  for (int d = 0; d < 10; ++d)
    DrawText(c, std::string(1, static_cast<char>('0' + d)), d * 16 + 3, 1, 2,
             Rgb(255, 236, 140), Rgb(230, 110, 20));
  return c;
}

Canvas BackgroundTile() {
  Canvas c(85, 85);
  c.ForEach(0, 0, 85, 85, [](int x, int y, Pixel) { return TileStone(x, y); });
  return c;
}

// ---------------------------------------------------------------------------
// The about box: a torch-lit corridor running into the dark.

// One-point perspective: the camera looks down a corridor 3.2 units wide and
// 2.4 high; each pixel's ray meets the nearest wall, the floor or the ceiling.
Pixel CorridorAt(int x, int y) {
  constexpr double kVx = 300, kVy = 146, kF = 300, kHalfW = 1.6, kHalfH = 1.2, kFar = 14;
  double dx = (x + 0.5 - kVx) / kF, dy = (y + 0.5 - kVy) / kF;
  double zw = std::fabs(dx) > 1e-6 ? kHalfW / std::fabs(dx) : 1e9;
  double zf = std::fabs(dy) > 1e-6 ? kHalfH / std::fabs(dy) : 1e9;
  double z = std::min(zw, zf);
  double fall = 1 / (1 + 0.09 * z * z);
  double torch = 1.3 / (1 + 2.2 * ((z - 1.95) * (z - 1.95) + (dx * z + 1.5) * (dx * z + 1.5) +
                                   (dy * z + 0.69) * (dy * z + 0.69)));
  if (z > kFar) {  // the far end: darkness with a dim red glow
    double g = Clamp01(1 - std::hypot(dx * kF / 40, dy * kF / 34));
    return Scale(Rgb(70, 16, 6), g * 0.8);
  }
  double px = z / kF * 1.2;  // world units per pixel, to soften far joints
  auto joint = [&](double v, double period, double width) {
    double f = v / period - std::floor(v / period);
    double d = std::min(f, 1 - f) * period;
    return SmoothStep(width + px, width, d);
  };
  Pixel stone;
  double j;
  if (zw <= zf) {  // side wall: courses 0.3 high, blocks 0.7 long, staggered
    double up = dy * z + kHalfH, along = z;
    int course = static_cast<int>(std::floor(up / 0.3));
    double shifted = along + (course & 1) * 0.35;
    j = std::max(joint(up, 0.3, 0.02), joint(shifted, 0.7, 0.02));
    double n = Fbm(830, shifted * 3, up * 3, 4);
    double block = 0.8 + 0.35 * Hash01(832, static_cast<int>(std::floor(shifted / 0.7)), course);
    stone = Scale(Rgb(92, 84, 78), block * (0.65 + 0.6 * n));
  } else {  // floor slabs, or the ceiling's beams
    double across = dx * z, along = z;
    bool floor = dy > 0;
    j = floor ? std::max(joint(across, 0.8, 0.02), joint(along, 0.8, 0.02)) : joint(along, 1.4, 0.08);
    double n = Fbm(831, across * 2, along * 2, 4);
    stone = Scale(floor ? Rgb(76, 70, 64) : Rgb(44, 38, 36), 0.65 + 0.6 * n);
  }
  stone = Scale(stone, 1 - 0.7 * j);
  Pixel lit = Scale(stone, 0.12 + 0.5 * fall);
  return AddRgb(lit, Scale(Mix(stone, Rgb(255, 150, 60), 0.5), 0.9 * torch * fall));
}

const Canvas& Corridor() {
  static const Canvas c = [] {
    Canvas out(490, 321);
    out.ForEach(0, 0, 490, 321, [](int x, int y, Pixel) { return CorridorAt(x, y); });
    out.RadialGlow(300, 146, 50, Rgb(60, 16, 4), 0.7);
    return out;
  }();
  return c;
}

Canvas AboutBackground() {
  constexpr int kW = 490, kH = 321;
  Canvas c(kW, kH);
  c = Corridor();
  InlayTorchWall(c);
  // Room for the labels: the version and copyright lines and the notice block.
  ShadePanel(c, 136, 62, 305, 72, 0.45);
  ShadePanel(c, 53, 135, 392, 88, 0.4);
  DrawTextCentred(c, "THE UNOFFICIAL KRAVEX SCREENSAVER", 274, 20, 2, Rgb(255, 230, 140),
                  Rgb(220, 80, 10), 1);
  DrawText(c, "WARNING: STARING AT THE DEAD MAY CAUSE NIGHTMARES", 14, 300, 1, Rgb(255, 90, 60),
           Rgb(190, 20, 10), 1);
  return c;
}

// A grim hooded warden with a lantern-lit face and burning eyes.
Canvas Portrait() {
  Canvas c(87, 79);
  c.ForEach(0, 0, 87, 79, [](int x, int y, Pixel) {
    double d = std::hypot((x - 43.5) / 50, (y - 30.0) / 60);
    return Scale(Rgb(70, 30, 20), Clamp01(1.1 - d));
  });
  c.Ellipse(43.5, 90, 46, 36, Rgb(30, 28, 34));             // shoulders
  c.Polygon({{14, 79}, {22, 30}, {43, 6}, {65, 30}, {73, 79}}, Rgb(44, 40, 50));  // hood
  c.Polygon({{20, 79}, {26, 34}, {43, 12}, {61, 34}, {67, 79}}, Rgb(58, 52, 64), 0.6);
  c.Ellipse(43.5, 44, 15, 19, Rgb(14, 10, 12));             // the hood's shadow
  c.Ellipse(43.5, 48, 11, 14, Rgb(150, 110, 90));           // face
  c.Ellipse(40, 50, 7, 11, Rgb(180, 138, 112), 0.6);
  c.Polygon({{32, 38}, {55, 38}, {54, 46}, {33, 46}}, Rgb(20, 14, 14), 0.85);  // brow shadow
  for (double ex : {38.5, 48.5}) {
    c.Ellipse(ex, 44, 2.8, 1.8, Rgb(255, 110, 20));
    c.Ellipse(ex, 44, 1.0, 0.9, Rgb(255, 240, 170));
    c.RadialGlow(ex, 44, 7, Rgb(150, 50, 0), 0.5);
  }
  c.Line(43.5, 46, 42.5, 53, Rgb(110, 74, 60), 1.5);
  c.Line(38, 57, 49, 57, Rgb(70, 30, 26), 1.5);
  c.Line(46, 36, 52, 50, Rgb(120, 50, 40), 1.0, 0.7);  // an old scar
  c.Polygon({{34, 58}, {53, 58}, {50, 66}, {43.5, 70}, {37, 66}}, Rgb(90, 80, 76), 0.7);  // beard
  c.Rect(0, 0, 87, 1, Rgb(0, 0, 0));
  return c;
}

// The password prompt: a bolted door whose keyhole glows.
Canvas EnterPassImage() {
  Canvas c(72, 115);
  c.ForEach(0, 0, 72, 115, [](int x, int y, Pixel) { return Scale(TileStone(x * 2, y * 2), 0.9); });
  c.Ellipse(36, 38, 30, 30, Rgb(24, 22, 24));
  c.Rect(6, 38, 60, 77, Rgb(24, 22, 24));
  c.ForEach(9, 10, 54, 105, [](int x, int y, Pixel p) {
    double dx = x + 0.5 - 36, dy = y + 0.5 - 38;
    if (dy < 0 && std::hypot(dx, dy) > 27) return p;
    int plank = (x - 9) / 9;
    double n = Fbm(850, x * 0.4, y * 0.05, 3);
    Pixel wood = Scale(Rgb(96, 60, 34), (0.75 + 0.4 * n) * (0.85 + 0.3 * Hash01(851, plank, 0)));
    return (x - 9) % 9 == 0 ? Scale(wood, 0.45) : wood;
  });
  for (int y : {34, 78}) {
    c.Rect(9, y, 54, 6, Rgb(60, 58, 62));
    c.Rect(9, y, 54, 1, Rgb(120, 116, 124));
    for (int x = 13; x < 63; x += 12) c.Circle(x, y + 3, 1.5, Rgb(150, 146, 150));
  }
  c.Ellipse(36, 60, 7, 9, Rgb(70, 66, 70));
  c.Circle(36, 57.5, 2.2, Rgb(10, 6, 2));
  c.Polygon({{34.5, 58}, {37.5, 58}, {38.5, 64}, {33.5, 64}}, Rgb(10, 6, 2));
  c.RadialGlow(36, 60, 12, Rgb(200, 120, 20), 0.8);
  c.Circle(36, 57.5, 1.2, Rgb(255, 200, 80));
  return c;
}

// The wrong-password notice: a grinning skull with burning eyes.
Canvas WrongPassImage() {
  Canvas c(110, 138);
  c.ForEach(0, 0, 110, 138, [](int x, int y, Pixel) {
    double d = std::hypot((x - 55.0) / 70, (y - 60.0) / 80);
    return Mix(Rgb(120, 14, 6), Rgb(10, 2, 2), Clamp01(d * 1.2));
  });
  Pixel bone = Rgb(214, 204, 176), shade = Rgb(150, 138, 112), dark = Rgb(20, 8, 6);
  for (int s : {-1, 1}) {  // crossed bones behind
    c.Line(55 - s * 42, 92, 55 + s * 42, 132, dark, 11);
    c.Line(55 - s * 42, 92, 55 + s * 42, 132, bone, 8);
    c.Circle(55 - s * 44, 90, 6, bone);
    c.Circle(55 + s * 44, 134, 6, bone);
  }
  c.Ellipse(55, 56, 38, 40, dark);
  c.Ellipse(55, 56, 36, 38, bone);
  c.Ellipse(48, 44, 20, 22, Rgb(234, 226, 200), 0.6);
  c.Rect(35, 84, 40, 20, dark);
  c.Rect(37, 84, 36, 18, shade);
  for (int t = 0; t < 6; ++t) c.Rect(38 + t * 6, 88, 1, 14, dark);
  c.Rect(37, 94, 36, 1, dark);
  for (double ex : {40.0, 70.0}) {
    c.Ellipse(ex, 58, 11, 12, dark);
    c.Ellipse(ex, 60, 5, 5, Rgb(255, 60, 10));
    c.Ellipse(ex, 60, 2, 2, Rgb(255, 230, 150));
    c.RadialGlow(ex, 60, 16, Rgb(200, 40, 0), 0.7);
  }
  c.Polygon({{55, 72}, {49, 82}, {61, 82}}, dark);
  c.Line(60, 20, 66, 34, dark, 1.5);
  c.Line(66, 34, 62, 42, dark, 1.2);
  return c;
}

// The setup dialog: dim stone, a carved border and the torch's patch.
Canvas SetupBackground() {
  constexpr int kW = 340, kH = 420;
  Canvas c(kW, kH);
  c.ForEach(0, 0, kW, kH, [](int x, int y, Pixel) {
    double d = std::hypot((x - 170.0) / 240, (y - 210.0) / 300);
    return Scale(TileStone(x, y), 1.05 - 0.5 * d);
  });
  c.RadialGlow(54, 40, 110, Rgb(90, 50, 16), 0.7);
  for (int i = 0; i < 3; ++i) {  // a recessed border
    Pixel edge = i == 1 ? Rgb(14, 12, 14) : Rgb(74, 68, 72);
    c.Rect(i + 2, i + 2, kW - 4 - 2 * i, 1, edge);
    c.Rect(i + 2, kH - 3 - i, kW - 4 - 2 * i, 1, edge);
    c.Rect(i + 2, i + 2, 1, kH - 4 - 2 * i, edge);
    c.Rect(kW - 3 - i, i + 2, 1, kH - 4 - 2 * i, edge);
  }
  InlayTorchWall(c);
  ShadePanel(c, 92, 4, 240, 88, 0.6);  // the header lines
  return c;
}

// The order form's maker's emblem: a shield bearing a flame.
Canvas OrderLogo() {
  Canvas c(95, 110);
  c.VGradient(0, 0, 95, 110, Rgb(30, 26, 34), Rgb(10, 8, 12));
  std::vector<Point> shield = {{10, 12}, {85, 12}, {83, 58}, {70, 84}, {47.5, 100}, {25, 84}, {12, 58}};
  std::vector<Point> inner = {{16, 18}, {79, 18}, {77, 57}, {66, 80}, {47.5, 93}, {29, 80}, {18, 57}};
  c.Polygon(shield, Rgb(200, 160, 60));
  c.Polygon(inner, Rgb(90, 20, 20));
  c.Polygon({{47.5, 18}, {79, 18}, {77, 57}, {66, 80}, {47.5, 93}}, Rgb(70, 14, 14));
  PaintFlame(c, 47.5, 80, 52, 30, 0.3, 91);
  c.Line(20, 102, 75, 102, Rgb(200, 160, 60), 1.5);
  return c;
}

// Order form: a heap of gold for the author.
Canvas OrderCoins() {
  Canvas c(71, 77);
  c.VGradient(0, 0, 71, 77, Rgb(34, 26, 20), Rgb(14, 10, 8));
  c.Ellipse(35.5, 66, 32, 9, Rgb(10, 6, 4));
  Rng rng(870);
  for (int i = 0; i < 34; ++i) {
    double t = i / 34.0;
    double x = 35.5 + rng.Range(-26, 26) * (1 - t * 0.7), y = 64 - t * 38 + rng.Range(-3, 3);
    c.Ellipse(x, y + 1.5, 7, 3.5, Rgb(110, 70, 10));
    c.Ellipse(x, y, 7, 3.5, Rgb(230, 180, 50));
    c.Ellipse(x - 1.5, y - 0.8, 3, 1.2, Rgb(255, 240, 150), 0.8);
  }
  for (int i = 0; i < 5; ++i) c.RadialGlow(rng.Range(15, 56), rng.Range(30, 66), 5, Rgb(255, 240, 180), 0.9);
  return c;
}

// Order form: a warrior in the sponsor's colours.
Canvas OrderFigure() {
  Canvas c(72, 115);
  c.VGradient(0, 0, 72, 115, Rgb(20, 24, 40), Rgb(8, 8, 14));
  Pixel team = Rgb(40, 90, 200), trim = Rgb(240, 200, 60), dark = Rgb(10, 10, 16);
  c.Ellipse(36, 110, 24, 4, Rgb(4, 4, 6));
  for (int s : {-1, 1}) {
    c.Line(36 + s * 7, 66, 36 + s * 10, 106, dark, 11);
    c.Line(36 + s * 7, 66, 36 + s * 10, 106, team, 8);
    c.Rect(36 + s * 10 - 5, 104, 10, 4, Rgb(50, 40, 30));
    c.Line(36 + s * 15, 32, 36 + s * 22, 64, dark, 9);
    c.Line(36 + s * 15, 32, 36 + s * 22, 64, team, 6);
    c.Circle(36 + s * 22, 66, 4, Rgb(200, 160, 120));
  }
  c.Polygon({{20, 28}, {52, 28}, {48, 70}, {24, 70}}, dark);
  c.Polygon({{22, 30}, {50, 30}, {46, 68}, {26, 68}}, team);
  c.Polygon({{33, 32}, {39, 32}, {38, 66}, {34, 66}}, trim);
  c.Rect(24, 62, 24, 5, trim);
  c.Circle(36, 18, 11, dark);
  c.Circle(36, 18, 9.5, Rgb(150, 154, 170));  // helmet
  c.Rect(29, 17, 14, 3, Rgb(20, 20, 30));
  c.Polygon({{36, 2}, {39, 9}, {33, 9}}, trim);
  c.Line(58, 16, 58, 70, Rgb(200, 200, 210), 2.5);  // a spear
  c.Polygon({{58, 6}, {62, 18}, {54, 18}}, Rgb(220, 220, 230));
  return c;
}

// Order form: a framed miniature of a sponsor's scene.
Canvas OrderScene() {
  Canvas c(110, 138);
  c.VGradient(0, 0, 110, 138, Rgb(16, 18, 44), Rgb(70, 30, 50));
  c.Circle(80, 26, 10, Rgb(240, 236, 200));
  c.RadialGlow(80, 26, 30, Rgb(60, 60, 80), 0.6);
  Rng rng(880);
  for (int i = 0; i < 30; ++i) c.Set(rng.Int(4, 106), rng.Int(4, 70), Rgb(220, 220, 255));
  // A castle on a hill, a banner flying from its keep.
  c.Ellipse(55, 150, 80, 44, Rgb(14, 12, 18));
  c.Rect(22, 70, 66, 40, Rgb(30, 26, 34));
  c.Rect(44, 48, 22, 62, Rgb(36, 32, 40));
  for (int x = 22; x < 88; x += 8) c.Rect(x, 66, 4, 4, Rgb(30, 26, 34));
  for (int x = 44; x < 66; x += 6) c.Rect(x, 44, 3, 4, Rgb(36, 32, 40));
  c.Line(55, 44, 55, 24, Rgb(120, 110, 100), 1.0);
  c.Polygon({{55, 24}, {72, 28}, {55, 32}}, Rgb(200, 30, 30));
  for (int i = 0; i < 5; ++i) c.Rect(28 + i * 12, 84, 3, 5, Rgb(255, 200, 80));
  c.Polygon({{49, 110}, {61, 110}, {61, 96}, {55, 90}, {49, 96}}, Rgb(10, 8, 8));
  DrawTextCentred(c, "YOUR NAME", 55, 118, 1, Rgb(255, 220, 120), Rgb(230, 140, 30), 1);
  DrawTextCentred(c, "HERE", 55, 127, 1, Rgb(255, 220, 120), Rgb(230, 140, 30), 1);
  return c;
}

// Order form: a clan banner.
Canvas OrderBanner() {
  Canvas c(79, 115);
  c.VGradient(0, 0, 79, 115, Rgb(26, 22, 22), Rgb(10, 8, 8));
  c.Rect(8, 8, 63, 4, Rgb(120, 90, 40));
  c.Circle(8, 10, 4, Rgb(180, 140, 60));
  c.Circle(71, 10, 4, Rgb(180, 140, 60));
  std::vector<Point> cloth = {{14, 12}, {65, 12}, {65, 96}, {39.5, 108}, {14, 96}};
  c.Polygon(cloth, Rgb(10, 40, 16));
  c.Polygon({{16, 12}, {63, 12}, {63, 94}, {39.5, 105}, {16, 94}}, Rgb(30, 110, 50));
  c.Polygon({{39.5, 12}, {63, 12}, {63, 94}, {39.5, 105}}, Rgb(24, 90, 40));
  // A wolf's-head device in gold.
  Pixel gold = Rgb(230, 190, 70);
  c.Polygon({{28, 40}, {33, 28}, {37, 38}, {42, 38}, {46, 28}, {51, 40}, {50, 56}, {39.5, 70}, {29, 56}}, gold);
  c.Polygon({{32, 48}, {37, 46}, {36, 50}}, Rgb(24, 90, 40));
  c.Polygon({{47, 48}, {42, 46}, {43, 50}}, Rgb(24, 90, 40));
  c.Polygon({{36, 60}, {43, 60}, {39.5, 66}}, Rgb(120, 90, 30));
  DrawTextCentred(c, "CLAN", 40, 80, 1, gold, Rgb(200, 140, 40), 1);
  return c;
}

// The program's icon: a skull in flames.
Canvas Icon() {
  Canvas c(32, 32);
  PaintFlame(c, 16, 30, 30, 30, 0.2, 95);
  c.Ellipse(16, 16, 10, 10, Rgb(20, 8, 4));
  c.Ellipse(16, 16, 9, 9, Rgb(226, 216, 190));
  c.Rect(11, 22, 10, 6, Rgb(20, 8, 4));
  c.Rect(12, 22, 8, 5, Rgb(190, 180, 150));
  for (int x = 13; x < 20; x += 2) c.Rect(x, 24, 1, 3, Rgb(20, 8, 4));
  for (double ex : {12.5, 19.5}) {
    c.Ellipse(ex, 16, 3, 3.2, Rgb(20, 8, 4));
    c.Circle(ex, 16.5, 1.2, Rgb(255, 80, 10));
  }
  c.Polygon({{16, 19}, {14.5, 22}, {17.5, 22}}, Rgb(20, 8, 4));
  return c;
}

struct Carried {
  const char* name;
  Canvas (*make)();
};

constexpr Carried kCarried[] = {
    {"logo.bmp", &Logo},
    {"picNumbers.bmp", &Numbers},
    {"imgBackgroundTile.bmp", &BackgroundTile},
    {"picTorchFrames.bmp", &TorchFrames},
    {"about_background.bmp", &AboutBackground},
    {"about_portrait.bmp", &Portrait},
    {"enterpass_image.bmp", &EnterPassImage},
    {"wrongpass_image.bmp", &WrongPassImage},
    {"setup_background.bmp", &SetupBackground},
    {"order_logo.bmp", &OrderLogo},
    {"order_image1.bmp", &OrderCoins},
    {"order_image2.bmp", &OrderFigure},
    {"order_image3.bmp", &OrderScene},
    {"order_image4.bmp", &OrderBanner},
    {"icon.bmp", &Icon},
};

}  // namespace

void AddProgramPictures(Registry& r) {
  for (const Carried& p : kCarried) {
    Grid grid{};
    if (std::strcmp(p.name, "picTorchFrames.bmp") == 0) grid = {kTorchW, kTorchH, 13, 1};
    if (std::strcmp(p.name, "picNumbers.bmp") == 0) grid = {16, 16, 20, 1};
    r.Add({p.name, p.make, false, Target::kResource, grid, BmpDepth::k24});
  }
}

}  // namespace assetgen
