#pragma once
// What the makers of the carried pictures share: a pixel font, fire, the
// dialogs' stone, the torch and its niche, and each picture's maker.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen::carried {

constexpr double kPi = 3.14159265358979323846;

double Clamp01(double t);
double SmoothStep(double e0, double e1, double x);

// Text in the 5 x 7 font (program_pictures_font.cpp), letters `scale` pixels
// a dot, strokes widened by `bold` pixels; lower case is set in capitals.
struct TextMask {
  int w = 0, h = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
};
TextMask RenderText(const std::string& text, int scale, int bold);
int TextWidth(const std::string& text, int scale, int bold = 0);
// Outlined in near-black, shaded from `top` to `bottom`.
void DrawText(Canvas& c, const std::string& text, int x, int y, int scale, Pixel top, Pixel bottom,
              int bold = 0);
void DrawTextCentred(Canvas& c, const std::string& text, int cx, int y, int scale, Pixel top,
                     Pixel bottom, int bold = 0);

// program_pictures_art.cpp
Pixel FireColour(double t);
void PaintFlame(Canvas& c, double cx, double base_y, double height, double width, double phase,
                uint32_t seed);
// Dark mortared stone repeating every 84 pixels across and 85 down.
Pixel TileStone(int x, int y);
// Darkens a rectangle (soft-edged) so white labels read on it.
void ShadePanel(Canvas& c, int x, int y, int w, int h, double keep);

// The torch box both dialogs show at (40, 24) (program_pictures_dialogs.cpp).
constexpr int kTorchW = 28, kTorchH = 62, kTorchX = 40, kTorchY = 24;
Canvas TorchWall();
void InlayTorchWall(Canvas& c);
// The about box's corridor without its texts.
const Canvas& Corridor();

Canvas TorchFrames();
Canvas AboutBackground();
Canvas SetupBackground();

// program_pictures_figures.cpp
Canvas Portrait();
Canvas EnterPassImage();
Canvas WrongPassImage();
Canvas OrderLogo();
Canvas OrderCoins();
Canvas OrderFigure();
Canvas OrderScene();
Canvas OrderBanner();
Canvas Icon();

}  // namespace assetgen::carried
