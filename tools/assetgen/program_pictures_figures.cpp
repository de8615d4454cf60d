// The small pictures: the portrait, the password dialogs' pictures, the
// order form's emblem and pictures, and the icon.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/program_pictures_art.h"
#include "tools/assetgen/rng.h"

namespace assetgen::carried {

// A grim hooded warden with a lantern-lit face and burning eyes.
Canvas Portrait() {
  Canvas c(87, 79);
  // The background is a warm vignette, brightest near (43.5, 30), that fades to black where the
  // scaled distance reaches 1.1.
  c.ForEach(0, 0, 87, 79, [](int x, int y, Pixel) {
    double d = std::hypot((x - 43.5) / 50, (y - 30.0) / 60);
    return Scale(Rgb(70, 30, 20), Clamp01(1.1 - d));
  });
  // This ellipse is centred at y 90, below the 79-pixel picture, so only its top shows, as
  // shoulders.
  c.Ellipse(43.5, 90, 46, 36, Rgb(30, 28, 34));             // shoulders
  c.Polygon({{14, 79}, {22, 30}, {43, 6}, {65, 30}, {73, 79}}, Rgb(44, 40, 50));  // hood
  c.Polygon({{20, 79}, {26, 34}, {43, 12}, {61, 34}, {67, 79}}, Rgb(58, 52, 64), 0.6);
  // The dark hood shadow is drawn first and the smaller face over it, which leaves a dark rim
  // round the face.
  c.Ellipse(43.5, 44, 15, 19, Rgb(14, 10, 12));             // the hood's shadow
  c.Ellipse(43.5, 48, 11, 14, Rgb(150, 110, 90));           // face
  c.Ellipse(40, 50, 7, 11, Rgb(180, 138, 112), 0.6);
  c.Polygon({{32, 38}, {55, 38}, {54, 46}, {33, 46}}, Rgb(20, 14, 14), 0.85);  // brow shadow
  // Each eye is an orange outer ellipse with a pale core, and then a glow is spread round it.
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
  // Sampling the stone at every other pixel halves its size, so TileStone's repeat of 84 by 85
  // shrinks to 42 by 42.5 pixels here.
  c.ForEach(0, 0, 72, 115, [](int x, int y, Pixel) { return Scale(TileStone(x * 2, y * 2), 0.9); });
  // The dark doorway is an arch of radius 30 centred at (36, 38), joined to the rectangle below
  // it.
  c.Ellipse(36, 38, 30, 30, Rgb(24, 22, 24));
  c.Rect(6, 38, 60, 77, Rgb(24, 22, 24));
  // Wood fills the 54 by 105 leaf; above y 38, pixels outside radius 27 keep the dark doorway, so
  // the top of the door is rounded inside the arch.
  c.ForEach(9, 10, 54, 105, [](int x, int y, Pixel p) {
    double dx = x + 0.5 - 36, dy = y + 0.5 - 38;
    if (dy < 0 && std::hypot(dx, dy) > 27) return p;
    // Six planks, each 9 pixels wide, start at x 9; each plank's first column is darkened as a
    // seam, and its hash sets a tone for the whole plank.
    int plank = (x - 9) / 9;
    double n = Fbm(850, x * 0.4, y * 0.05, 3);
    Pixel wood = Scale(Rgb(96, 60, 34), (0.75 + 0.4 * n) * (0.85 + 0.3 * Hash01(851, plank, 0)));
    return (x - 9) % 9 == 0 ? Scale(wood, 0.45) : wood;
  });
  // Two iron bands lie at y 34 and y 78, with rivets every 12 pixels at x 13, 25, 37, 49 and 61.
  for (int y : {34, 78}) {
    c.Rect(9, y, 54, 6, Rgb(60, 58, 62));
    c.Rect(9, y, 54, 1, Rgb(120, 116, 124));
    for (int x = 13; x < 63; x += 12) c.Circle(x, y + 3, 1.5, Rgb(150, 146, 150));
  }
  // The lock plate comes first, then the keyhole as a circle above a flared slot, then a glow and
  // a bright dot so the hole seems lit from behind.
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
    // The colour runs from red at the centre to near black, reaching the dark colour where the
    // scaled distance passes 1/1.2.
    return Mix(Rgb(120, 14, 6), Rgb(10, 2, 2), Clamp01(d * 1.2));
  });
  Pixel bone = Rgb(214, 204, 176), shade = Rgb(150, 138, 112), dark = Rgb(20, 8, 6);
  // The values s = -1 and s = 1 give the two diagonals, (97, 92) to (13, 132) and (13, 92) to (97,
  // 132); a wider dark stroke under each bone outlines it, and circles form the knobs at its ends.
  for (int s : {-1, 1}) {  // crossed bones behind
    c.Line(55 - s * 42, 92, 55 + s * 42, 132, dark, 11);
    c.Line(55 - s * 42, 92, 55 + s * 42, 132, bone, 8);
    c.Circle(55 - s * 44, 90, 6, bone);
    c.Circle(55 + s * 44, 134, 6, bone);
  }
  // The dark ellipse is two pixels larger than the bone over it and forms the outline; the jaw's
  // two rectangles repeat the same pattern.
  c.Ellipse(55, 56, 38, 40, dark);
  c.Ellipse(55, 56, 36, 38, bone);
  c.Ellipse(48, 44, 20, 22, Rgb(234, 226, 200), 0.6);
  c.Rect(35, 84, 40, 20, dark);
  c.Rect(37, 84, 36, 18, shade);
  // Six dark gaps 6 pixels apart split the jaw into teeth, and the dark row at y 94 parts the
  // upper teeth from the lower.
  for (int t = 0; t < 6; ++t) c.Rect(38 + t * 6, 88, 1, 14, dark);
  c.Rect(37, 94, 36, 1, dark);
  for (double ex : {40.0, 70.0}) {
    c.Ellipse(ex, 58, 11, 12, dark);
    c.Ellipse(ex, 60, 5, 5, Rgb(255, 60, 10));
    c.Ellipse(ex, 60, 2, 2, Rgb(255, 230, 150));
    c.RadialGlow(ex, 60, 16, Rgb(200, 40, 0), 0.7);
  }
  c.Polygon({{55, 72}, {49, 82}, {61, 82}}, dark);
  // These two dark strokes make a crack in the cranium.
  c.Line(60, 20, 66, 34, dark, 1.5);
  c.Line(66, 34, 62, 42, dark, 1.2);
  return c;
}

// The order form's maker's emblem: a shield bearing a flame.
Canvas OrderLogo() {
  Canvas c(95, 110);
  c.VGradient(0, 0, 95, 110, Rgb(30, 26, 34), Rgb(10, 8, 12));
  std::vector<Point> shield = {{10, 12}, {85, 12}, {83, 58}, {70, 84}, {47.5, 100}, {25, 84}, {12, 58}};
  std::vector<Point> inner = {{16, 18}, {79, 18}, {77, 57}, {66, 80}, {47.5, 93}, {29, 80}, {18, 57}};
  // The gold outer shield comes first, then the red inner shield inset by about 6 pixels, then a
  // darker right half from the centre line at x 47.5 for shading.
  c.Polygon(shield, Rgb(200, 160, 60));
  c.Polygon(inner, Rgb(90, 20, 20));
  c.Polygon({{47.5, 18}, {79, 18}, {77, 57}, {66, 80}, {47.5, 93}}, Rgb(70, 14, 14));
  // This uses the art file's flame with its base at y 80, a height of 52, a width of 30 and a
  // fixed phase of 0.3.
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
    // Coins are laid from the bottom up: each one sits 38·t higher, and its sideways spread
    // narrows to 30% near the top, so the heap tapers and later coins cover earlier ones.
    double t = i / 34.0;
    double x = 35.5 + rng.Range(-26, 26) * (1 - t * 0.7), y = 64 - t * 38 + rng.Range(-3, 3);
    // Each coin has a darker rim 1.5 pixels below, a gold face and a small highlight to the upper
    // left.
    c.Ellipse(x, y + 1.5, 7, 3.5, Rgb(110, 70, 10));
    c.Ellipse(x, y, 7, 3.5, Rgb(230, 180, 50));
    c.Ellipse(x - 1.5, y - 0.8, 3, 1.2, Rgb(255, 240, 150), 0.8);
  }
  // The five glints draw from the same generator after the coins, so they also come out the same
  // on every run.
  for (int i = 0; i < 5; ++i) c.RadialGlow(rng.Range(15, 56), rng.Range(30, 66), 5, Rgb(255, 240, 180), 0.9);
  return c;
}

// Order form: a warrior in the sponsor's colours.
Canvas OrderFigure() {
  Canvas c(72, 115);
  c.VGradient(0, 0, 72, 115, Rgb(20, 24, 40), Rgb(8, 8, 14));
  Pixel team = Rgb(40, 90, 200), trim = Rgb(240, 200, 60), dark = Rgb(10, 10, 16);
  c.Ellipse(36, 110, 24, 4, Rgb(4, 4, 6));
  // Each limb is drawn for s = -1 and s = 1 as a dark stroke under a thinner stroke in the team
  // colour, which outlines it; the legs run from y 66 to 106 and the arms from the shoulders at y
  // 32.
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
  // Thirty stars fall at random points in the sky above y 70, taken from seed 880.
  for (int i = 0; i < 30; ++i) c.Set(rng.Int(4, 106), rng.Int(4, 70), Rgb(220, 220, 255));
  // A castle on a hill, a banner flying from its keep.
  c.Ellipse(55, 150, 80, 44, Rgb(14, 12, 18));
  // A curtain wall is drawn with a taller keep in the middle, and merlons every 8 and every 6
  // pixels stand on their tops.
  c.Rect(22, 70, 66, 40, Rgb(30, 26, 34));
  c.Rect(44, 48, 22, 62, Rgb(36, 32, 40));
  for (int x = 22; x < 88; x += 8) c.Rect(x, 66, 4, 4, Rgb(30, 26, 34));
  for (int x = 44; x < 66; x += 6) c.Rect(x, 44, 3, 4, Rgb(36, 32, 40));
  c.Line(55, 44, 55, 24, Rgb(120, 110, 100), 1.0);
  c.Polygon({{55, 24}, {72, 28}, {55, 32}}, Rgb(200, 30, 30));
  // Five lit windows sit 12 pixels apart, with a dark gateway with a pointed top below the keep.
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
  // The dark outline of the cloth comes first, then the lighter cloth inset by 2 pixels, then a
  // darker right half from x 39.5 as the shadow of a fold.
  std::vector<Point> cloth = {{14, 12}, {65, 12}, {65, 96}, {39.5, 108}, {14, 96}};
  c.Polygon(cloth, Rgb(10, 40, 16));
  c.Polygon({{16, 12}, {63, 12}, {63, 94}, {39.5, 105}, {16, 94}}, Rgb(30, 110, 50));
  c.Polygon({{39.5, 12}, {63, 12}, {63, 94}, {39.5, 105}}, Rgb(24, 90, 40));
  // A wolf's-head device in gold.
  Pixel gold = Rgb(230, 190, 70);
  // The wolf's head has ears at (33, 28) and (46, 28) and a muzzle point at (39.5, 70); the eyes
  // are cut back in the cloth's shade colour, and a darker gold polygon forms the nose.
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
  // The flame is painted first so that the skull covers its middle; a base at y 30 and a height of
  // 30 fill the 32-pixel icon.
  PaintFlame(c, 16, 30, 30, 30, 0.2, 95);
  c.Ellipse(16, 16, 10, 10, Rgb(20, 8, 4));
  c.Ellipse(16, 16, 9, 9, Rgb(226, 216, 190));
  // The jaw is a dark rectangle with a lighter one inside it, and dark gaps every 2 pixels split
  // it into teeth.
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

}  // namespace assetgen::carried
