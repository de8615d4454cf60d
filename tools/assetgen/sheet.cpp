/*
 * Builds sprite-sheet cells. CellBackground copies the backdrop under a cell, FadeEdges eases a
 * painted cell back to that copy near its border, and AssembleSheet tiles the frames row-major
 * into one canvas.
 */
#include "tools/assetgen/sheet.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Canvas CellBackground(const Canvas& backdrop, double factor, int x, int y, int w, int h) {
  Canvas out(w, h);
  for (int j = 0; j < h; ++j) {
    // Pixel centres are scaled and then floored. With factor 0.8, rows 0–3 sample 0, 1, 2 and 2.
    int by = static_cast<int>(std::floor((y + j + 0.5) * factor));
    for (int i = 0; i < w; ++i) {
      int bx = static_cast<int>(std::floor((x + i + 0.5) * factor));
      out.Set(i, j, backdrop.Get(bx, by));
    }
  }
  return out;
}

void FadeEdges(Canvas& cell, const Canvas& background, int margin) {
  if (margin <= 0) return;
  for (int y = 0; y < cell.Height(); ++y)
    for (int x = 0; x < cell.Width(); ++x) {
      int d = std::min(std::min(x, y), std::min(cell.Width() - 1 - x, cell.Height() - 1 - y));
      if (d >= margin) continue;
      // d = 0 is the border itself: exactly the background.
      double keep = static_cast<double>(d) / margin;
      cell.Set(x, y, Mix(background.Get(x, y), cell.Get(x, y), keep));
    }
}

Canvas AssembleSheet(int cols, int rows, int cell_w, int cell_h,
                     const std::function<Canvas(int index)>& cell) {
  Canvas sheet(cols * cell_w, rows * cell_h);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      Canvas one = cell(r * cols + c);
      // Cropping trims any frame to the cell size.
      sheet.Blit(one.Crop(0, 0, cell_w, cell_h), c * cell_w, r * cell_h);
    }
  return sheet;
}

}  // namespace assetgen
