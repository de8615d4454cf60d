/*
 * Builds preview pictures from a Registry's outputs and writes them as 24-bit BMP files.
 * ComposeScene scales a backdrop to a target size and draws each Placement recorded against it,
 * cutting one cell from a sheet and mapping the placement's plane coordinates onto the output
 * size. SheetGrid lays out each cell of a sheet, enlarged, on a magenta background with two-pixel
 * gaps. WriteContactSheets creates the directory, writes two scene sizes per distinct backdrop and
 * one grid per picture, and returns the first error message or an empty string.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

namespace assetgen {

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void DrawPlacement(Registry& r, Canvas& out, const Placement& p) {
  const Output* o = r.Find(p.sheet);
  // A placement naming an unknown sheet is skipped without error.
  if (!o) return;
  const Canvas& sheet = r.Picture(p.sheet);
  // A zero cell size means the whole sheet is one cell.
  int cw = o->grid.cell_w ? o->grid.cell_w : sheet.Width();
  int ch = o->grid.cell_h ? o->grid.cell_h : sheet.Height();
  // Maps plane coordinates onto the output. A 640-wide plane shown at 1920 gives sx = 3, so x =
  // 100 lands at 300.
  double sx = static_cast<double>(out.Width()) / p.plane_w;
  double sy = static_cast<double>(out.Height()) / p.plane_h;
  int dx = RoundEven(p.x * sx), dy = RoundEven(p.y * sy);
  int dw = RoundEven(p.w * sx), dh = RoundEven(p.h * sy);
  Canvas cell(dw, dh);
  cell.BlitScaled(sheet, p.col * cw, p.row * ch, cw, ch, 0, 0, dw, dh);
  // For keyed sheets, pixels equal to 0 (black) are left transparent.
  if (o->keyed)
    out.BlitKeyed(cell, dx, dy, 0);
  else
    out.Blit(cell, dx, dy);
}

}  // namespace

Canvas ComposeScene(Registry& r, const std::string& backdrop, int w, int h) {
  const Canvas& back = r.Picture(backdrop);
  Canvas out(w, h);
  out.BlitScaled(back, 0, 0, back.Width(), back.Height(), 0, 0, w, h);
  for (const Placement& p : r.placements())
    if (p.backdrop == backdrop) DrawPlacement(r, out, p);
  return out;
}

Canvas SheetGrid(Registry& r, const Output& sheet, int zoom) {
  const Canvas& src = r.Picture(sheet.name);
  int cols = std::max(sheet.grid.cols, 1), rows = std::max(sheet.grid.rows, 1);
  int cw = sheet.grid.cell_w ? sheet.grid.cell_w : src.Width();
  int ch = sheet.grid.cell_h ? sheet.grid.cell_h : src.Height();
  // Each cell takes its zoomed size plus a 2-pixel gap, with 2 more pixels at the far edge. Three
  // 16-pixel cells at zoom 4 need 3 × 66 + 2 = 200 pixels.
  Canvas out(cols * (cw * zoom + 2) + 2, rows * (ch * zoom + 2) + 2, Rgb(255, 0, 255));
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      out.BlitScaled(src, col * cw, row * ch, cw, ch, 2 + col * (cw * zoom + 2),
                     2 + row * (ch * zoom + 2), cw * zoom, ch * zoom);
  return out;
}

std::string WriteContactSheets(Registry& r, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  std::set<std::string> backdrops;
  // The set removes duplicate backdrops and sorts them, so each scene is composed once and in name
  // order.
  for (const Placement& p : r.placements()) backdrops.insert(p.backdrop);
  auto put = [&](const std::string& name, const Canvas& c) {
    // EncodeBmp is called with its default depth, so every preview is 24-bit. The lambda returns
    // an empty string on success.
    return WriteFile(dir + "/" + name, EncodeBmp(c)) ? std::string{} : "cannot write " + name;
  };
  for (const std::string& b : backdrops) {
    std::string stem = std::filesystem::path(b).stem().string();
    if (auto e = put("scene_" + stem + "_640.bmp", ComposeScene(r, b, 640, 480)); !e.empty())
      return e;
    if (auto e = put("scene_" + stem + "_1920.bmp", ComposeScene(r, b, 1920, 1080)); !e.empty())
      return e;
  }
  for (const Output& o : r.pictures()) {
    int longest = std::max(o.grid.cell_w, o.grid.cell_h);
    // Small cells are enlarged more: a longest side below 40 gives zoom 4, below 100 gives 2, and
    // 0 or larger gives 1. For example, 32 gives 4 and 64 gives 2.
    int zoom = longest && longest < 40 ? 4 : (longest && longest < 100 ? 2 : 1);
    std::string stem = std::filesystem::path(o.name).stem().string();
    if (auto e = put("sheet_" + stem + ".bmp", SheetGrid(r, o, zoom)); !e.empty()) return e;
  }
  return {};
}

}  // namespace assetgen
