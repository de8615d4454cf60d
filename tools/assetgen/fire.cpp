/*
 * Maps heat to a fire colour ramp and paints one animated flame tongue by blending those colours
 * onto a canvas. Each pixel's heat comes from two noise fields whose sample points are shifted
 * round a circle by the frame's phase. That circle makes the frames loop.
 */
#include "tools/assetgen/fire.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Pixel FireColour(double heat) {
  heat = std::clamp(heat, 0.0, 1.0);
  // The ramp has three linear segments, 0 to 0.35, 0.35 to 0.7 and 0.7 to 1; for example, heat 0.5
  // gives a fraction of (0.5 - 0.35) / 0.35 ≈ 0.43 between the middle pair of colours.
  if (heat < 0.35) return Mix(Rgb(90, 10, 2), Rgb(210, 60, 6), heat / 0.35);
  if (heat < 0.7) return Mix(Rgb(210, 60, 6), Rgb(255, 170, 30), (heat - 0.35) / 0.35);
  return Mix(Rgb(255, 170, 30), Rgb(255, 245, 200), (heat - 0.7) / 0.3);
}

void PaintFlame(Canvas& c, const FlameStyle& s, int frame, int frames) {
  // The max guards against frames of zero; the phase goes round once over `frames`, so frame
  // `frames` lands back on frame 0.
  double phase = 2 * M_PI * frame / std::max(frames, 1);
  double ox = std::cos(phase) * 1.3, oy = std::sin(phase) * 1.3;
  double f = s.scale / std::max(s.half_w, 1.0);
  // The box reaches 2.2 half widths to each side and 1.35 heights above the base, which leaves
  // room for the sway and for noise that lifts the tip.
  int x0 = static_cast<int>(s.cx - s.half_w * 2.2), x1 = static_cast<int>(s.cx + s.half_w * 2.2);
  int y0 = static_cast<int>(s.base_y - s.height * 1.35), y1 = static_cast<int>(s.base_y + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double v = (s.base_y - (y + 0.5)) / s.height;  // 0 at base, 1 at nominal tip
      if (v < -0.05) continue;
      double n1 = Fbm(s.seed, x * f * 2.5 + ox, y * f * 1.4 + oy, 4);
      double n2 = Fbm(s.seed + 17, x * f * 1.2 + oy, y * f * 0.8 - ox, 3);
      // The tongue sways more towards its tip.
      double sway = (n2 - 0.5) * s.turbulence * 2.2 * std::max(v, 0.0);
      double u = (x + 0.5 - s.cx) / s.half_w - sway * 1.6;
      double width = std::pow(std::clamp(1.0 - v, 0.0, 1.0), 0.55) * (0.85 + 0.3 * n1);
      double inside = width - std::fabs(u);
      // Heat is the distance inside the wavering outline, roughened by noise and cooled towards
      // the tip; it is then clamped in FireColour, so a deep inside saturates at white.
      double heat = inside * 1.3 + (n1 - 0.5) * s.turbulence * 1.6 - std::max(v, 0.0) * 0.25;
      if (heat <= 0) continue;
      Pixel col = FireColour(heat);
      if (s.blue_core && v < 0.12 && std::fabs(u) < 0.3) col = Mix(col, Rgb(200, 220, 255), 0.4);
      double alpha = std::clamp(heat * 4.0, 0.0, 1.0);
      c.Blend(x, y, col, alpha);
    }
}

}  // namespace assetgen
