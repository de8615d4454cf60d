// The lightning overlays: one forked bolt in plane coordinates, cut into the
// two keyed sheets (sky1 covers 0..529 x 0..241, sky2 503..703 x 222..278).
// Black is their transparent key, so every pixel is either exactly black or
// clearly bright: a dim fringe would show as a dark halo over the sky.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/scene1_layout.h"
#include "tools/assetgen/scene1_sky.h"

namespace assetgen::scene1 {

namespace {

struct Segment {
  Point a, b;
  double width;
};

// Midpoint displacement from a to b, `depth` levels deep.
void Jag(Rng& rng, Point a, Point b, double rough, int depth, double width,
         std::vector<Segment>& out) {
  if (depth == 0) {
    out.push_back({a, b, width});
    return;
  }
  double len = std::hypot(b.x - a.x, b.y - a.y);
  double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
  double off = rng.Range(-1, 1) * len * rough;
  Point m{(a.x + b.x) / 2 + nx * off, (a.y + b.y) / 2 + ny * off};
  Jag(rng, a, m, rough, depth - 1, width, out);
  Jag(rng, m, b, rough, depth - 1, width, out);
}

std::vector<Segment> Bolt() {
  Rng rng(401);
  std::vector<Segment> segs;
  // The main channel falls from the clouds to a strike behind the far wall;
  // it stays left of sky1's right edge until it is low enough for sky2.
  const std::vector<Point> main{{400, 0},   {452, 58},  {428, 118}, {488, 168},
                                {512, 230}, {560, 254}, {600, 278}};
  for (size_t i = 0; i + 1 < main.size(); ++i) Jag(rng, main[i], main[i + 1], 0.28, 4, 2.6, segs);
  size_t main_segs = segs.size();
  // A fainter second bolt on the left that dies out in mid air.
  const std::vector<Point> second{{96, 0}, {148, 70}, {128, 140}, {176, 196}};
  for (size_t i = 0; i + 1 < second.size(); ++i) Jag(rng, second[i], second[i + 1], 0.3, 4, 1.6, segs);
  // Forks branch off the main channel and die out.
  struct Fork {
    size_t from;
    double dx, dy;
    double width;
  };
  const Fork forks[] = {{10, -80, 50, 1.4}, {22, 60, 70, 1.4}, {38, -60, 60, 1.2},
                        {50, 24, 60, 1.1},  {60, -70, 30, 1.0}, {70, 20, 40, 1.0},
                        {28, -120, 20, 1.0}};
  for (const Fork& f : forks) {
    if (f.from >= main_segs) continue;
    Point a = segs[f.from].b;
    Jag(rng, a, {a.x + f.dx, a.y + f.dy}, 0.3, 3, f.width, segs);
  }
  return segs;
}

// Brightness of the bolt at plane point (x, y): a hot core and a short halo.
Pixel BoltAt(const std::vector<Segment>& segs, double x, double y) {
  double core = 0, halo = 0;
  for (const Segment& s : segs) {
    double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    double t = std::clamp(((x - s.a.x) * dx + (y - s.a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    double d = std::hypot(x - (s.a.x + t * dx), y - (s.a.y + t * dy));
    core = std::max(core, std::clamp(s.width / 2 + 0.5 - d, 0.0, 1.0));
    halo = std::max(halo, std::clamp(1 - d / (s.width * 2.2), 0.0, 1.0) * s.width / 2.4);
  }
  double v = std::max(core, halo * 0.75);
  if (v < 0.3) return 0;  // pure key: no dark fringe
  Pixel glow = Rgb(120, 130, 255);
  return Mix(glow, Rgb(255, 255, 255), std::clamp(core, 0.0, 1.0));
}

Canvas Cut(int x0, int y0, int w, int h) {
  std::vector<Segment> segs = Bolt();
  Canvas c(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.Set(x, y, BoltAt(segs, x0 + x + 0.5, y0 + y + 0.5));
  return c;
}

}  // namespace

Canvas MakeSky1() { return Cut(kSky1.x, kSky1.y, kSky1.cell_w, kSky1.cell_h); }
Canvas MakeSky2() { return Cut(kSky2.x, kSky2.y, kSky2.cell_w, kSky2.cell_h); }

}  // namespace assetgen::scene1
