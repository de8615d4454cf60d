// The pictures the program carries in its binary: the logo between scenes,
// the digit strip, the dialog tile, the torch frames, the dialogs' backgrounds
// and pictures, the order form's pictures and the icon, under the names the
// program looks them up by.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/assetgen/program_pictures_art.h"
#include "tools/assetgen/registry.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

namespace {

using namespace carried;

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