#pragma once
// Helpers for sprite sheets.
//
// CellBackground(backdrop, factor, x, y, w, h): what the backdrop shows
//   under a sprite placed at design point (x, y) with cell size w x h, where
//   one design unit is `factor` backdrop pixels (0.8 for scene 1's 800 x 600
//   plane over its 640 x 480 bitmap, 1 for the 512 x 384 scenes). Sampled
//   nearest-neighbour at pixel centres so the cell's pixels equal the
//   backdrop's wherever the saver stretches both to the screen; an opaque
//   sheet painted on it shows no box around the sprite.
// FadeEdges(cell, background, margin): eases the outer `margin` pixels of
//   a painted cell back to its background, so whatever was painted near the
//   border never ends in a hard line at the cell's edge.
// AssembleSheet(cols, rows, cell_w, cell_h, cell): one canvas of cols x rows
//   cells, cell(index) giving frame `index` (row-major: index = row * cols
//   + col) as a cell_w x cell_h canvas.

#include <functional>

#include "tools/assetgen/canvas.h"

namespace assetgen {

Canvas CellBackground(const Canvas& backdrop, double factor, int x, int y, int w, int h);

void FadeEdges(Canvas& cell, const Canvas& background, int margin);

Canvas AssembleSheet(int cols, int rows, int cell_w, int cell_h,
                     const std::function<Canvas(int index)>& cell);

}  // namespace assetgen
