// A 5 x 7 pixel font of our own for the words in the carried pictures.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/program_pictures_art.h"
#include "tools/assetgen/rng.h"

namespace assetgen::carried {

namespace {

// A 5 x 7 pixel font, one string of seven rows per glyph.

struct Glyph {
  // Character the glyph draws: upper-case letters, digits and a few punctuation marks.
  char ch;
  // Seven rows from top to bottom, each five characters wide, where '#' marks a lit cell and any
  // other character leaves it dark.
  const char* rows[7];
};

// Has no lower-case entries, because RenderText upper-cases each character before the lookup.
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

// Linear scan of kFont that returns nullptr for a character with no entry, such as a space;
// RenderText then leaves that glyph's cell blank but still advances past it.
const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kFont)
    if (g.ch == ch) return &g;
  return nullptr;
}

// Fills the notch between two diagonally touching cells with a stroke as
// wide as a cell.
void BridgeDiagonal(TextMask& m, int ox, int gx, int gy, int dir, int scale, int bold) {
  // Segment from the centre of cell (gx, gy) to the centre of the cell one row down and dir
  // columns across, shifted right by bold/2 because bold widens each cell to the right; for
  // example, scale 4, bold 2, gx 1, dir +1 and ox 0 give (7, 2) to (11, 6) with radius r = 3.
  double x0 = ox + (gx + 0.5) * scale + bold / 2.0, y0 = (gy + 0.5) * scale;
  double x1 = x0 + dir * scale, y1 = y0 + scale;
  double r = scale * 0.5 + bold / 2.0;
  // Scans only the two rows of cells involved and the columns of both cells plus bold; y stays
  // inside the mask because RenderText never bridges from the bottom row.
  for (int y = gy * scale; y < (gy + 2) * scale; ++y)
    for (int x = ox + std::min(gx, gx + dir) * scale; x < ox + (std::max(gx, gx + dir) + 1) * scale + bold; ++x) {
      double px = x + 0.5, py = y + 0.5;
      // Projection onto the segment, divided by its squared length, which is scale² + scale² =
      // 2·scale²; clamping t to 0..1 gives the stroke rounded ends.
      double t = Clamp01(((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / (2.0 * scale * scale));
      double d = std::hypot(px - (x0 + t * (x1 - x0)), py - (y0 + t * (y1 - y0)));
      if (d <= r && x >= 0 && x < m.w) m.on[y * m.w + x] = 1;
    }
}

}  // namespace

// Each character takes 6 * scale columns, five cells plus a one-cell gap; the last gap is dropped
// and bold is added. For example, "AB" at scale 2 with bold 1 gives a mask 2*12 - 2 + 1 = 23 wide
// and 14 high.
TextMask RenderText(const std::string& text, int scale, int bold) {
  TextMask m;
  m.w = static_cast<int>(text.size()) * 6 * scale - scale + bold;
  m.h = 7 * scale;
  // For empty text the width works out to bold - scale, which can be negative; the max keeps the
  // buffer size at zero instead.
  m.on.assign(static_cast<size_t>(std::max(m.w, 0)) * m.h, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    // Casting to unsigned char before toupper keeps negative char values out of toupper, and
    // lower-case input is matched to the upper-case glyphs.
    const Glyph* g = FindGlyph(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
    if (!g) continue;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx) {
        if (g->rows[gy][gx] != '#') continue;
        // Each lit cell becomes a block scale tall and scale + bold wide, so bold thickens every
        // stroke towards the right.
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
          // Bridges only a bare diagonal step, where both the side cell and the cell below are
          // dark; for example, in 'V' row 5 ".#.#." to row 6 "..#.." bridges from gx 1 with dir
          // +1.
          if (g->rows[gy][nx] == '#' || g->rows[gy + 1][gx] == '#') continue;
          BridgeDiagonal(m, static_cast<int>(i) * 6 * scale, gx, gy, dir, scale, bold);
        }
      }
  }
  return m;
}

// Text with a dark outline, coloured top to bottom from `top` to `bottom`.
void DrawText(Canvas& c, const std::string& text, int x, int y, int scale, Pixel top, Pixel bottom,
              int bold) {
  // Two passes: dark outline pixels go on unlit pixels next to the glyphs, and the gradient fill
  // goes on lit pixels, so the two passes never touch the same pixel.
  TextMask m = RenderText(text, scale, bold);
  for (int yy = -1; yy <= m.h; ++yy)
    for (int xx = -1; xx <= m.w; ++xx) {
      if (m.At(xx, yy)) continue;
      bool near = false;
      // k from 0 to 8 walks the 3 x 3 block around the pixel, with k % 3 - 1 as the x offset and k
      // / 3 - 1 as the y offset.
      for (int k = 0; k < 9 && !near; ++k) near = m.At(xx + k % 3 - 1, yy + k / 3 - 1);
      if (near) c.Blend(x + xx, y + yy, Rgb(8, 4, 2), 0.85);
    }
  for (int yy = 0; yy < m.h; ++yy)
    for (int xx = 0; xx < m.w; ++xx)
      if (m.At(xx, yy)) c.Set(x + xx, y + yy, Mix(top, bottom, m.h > 1 ? yy / (m.h - 1.0) : 0));
}

// Must match the width formula in RenderText, which DrawTextCentred relies on to centre the mask.
int TextWidth(const std::string& text, int scale, int bold) {
  return static_cast<int>(text.size()) * 6 * scale - scale + bold;
}

void DrawTextCentred(Canvas& c, const std::string& text, int cx, int y, int scale, Pixel top,
                     Pixel bottom, int bold) {
  // Integer halving rounds down, so a 23-wide text at cx = 100 starts at x = 89.
  DrawText(c, text, cx - TextWidth(text, scale, bold) / 2, y, scale, top, bottom, bold);
}

}  // namespace assetgen::carried
