#pragma once
// Scene 1's sheets and where the saver draws them, in the 800 x 600 sprite
// plane; the backdrop is 640 x 480, so one plane unit is 0.8 pixels.

namespace assetgen::scene1 {

constexpr double kPlaneToBitmap = 0.8;
constexpr int kBitmapW = 640;
constexpr int kBitmapH = 480;

struct Spot {
  const char* file;
  int x, y;          // design position of the cell's top-left corner
  int cell_w, cell_h;
  int cols, rows;
  bool keyed;
};

constexpr Spot kPortal{"portal.BMP", 615, 367, 31, 47, 10, 1, false};
constexpr Spot kRFlame{"RFlame.BMP", 748, 354, 52, 133, 10, 1, false};
constexpr Spot kLFlame{"LFlame.BMP", 7, 386, 23, 29, 5, 1, false};
constexpr Spot kRTorch{"RTorch.BMP", 441, 336, 5, 25, 5, 1, false};
constexpr Spot kLTorch{"LTorch.BMP", 273, 349, 7, 18, 5, 1, false};
constexpr Spot kLeftSouls{"lftsouls.BMP", 497, 327, 41, 82, 12, 1, false};
constexpr Spot kRightSouls{"righsoul.BMP", 702, 310, 54, 86, 6, 2, false};
constexpr Spot kLava1{"lava1.BMP", 566, 298, 64, 184, 10, 2, false};
constexpr Spot kLava2{"lava2.BMP", 566, 298, 64, 184, 8, 1, false};
constexpr Spot kSky1{"sky1.BMP", 0, 0, 529, 241, 1, 1, true};
constexpr Spot kSky2{"sky2.BMP", 503, 222, 200, 56, 1, 1, true};
constexpr Spot kRunner{"runner.BMP", 0, 351, 115, 120, 5, 3, true};

// The sky the lightning restores: 0..703 x 0..278 of the plane.
constexpr int kSkyW = 703;
constexpr int kSkyH = 278;

}  // namespace assetgen::scene1
