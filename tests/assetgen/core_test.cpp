// The generator's building blocks: encoders, generator, drawing, sheets,
// loops.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/assetgen/file_read.h"
#include "tools/assetgen/bmp_writer.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/sheet.h"
#include "tools/assetgen/wav_writer.h"
#include "tools/assetgen/wave.h"

namespace assetgen {
namespace {

// Pixel i goes to column i % 3 and row i / 3, so (1,2,3) starts the bottom row. Six distinct
// colours are few enough for a palette.
Canvas Sample3x2() {
  Canvas c(3, 2);
  const Pixel px[6] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                       Rgb(1, 2, 3),   Rgb(250, 251, 252), Rgb(0, 0, 0)};
  for (int i = 0; i < 6; ++i) c.Set(i % 3, i / 3, px[i]);
  return c;
}

TEST(BmpWriter, TwentyFourBitRowsAreBottomUpAndPaddedToFourBytes) {
  std::vector<uint8_t> b = EncodeBmp(Sample3x2(), BmpDepth::k24);
  // The 54 is the fixed header ahead of the pixel rows.
  ASSERT_EQ(b.size(), 54u + 2 * 12);  // 9 bytes of pixels padded to 12 per row
  // Byte 28 holds the bits per pixel, the same offset the reader checks.
  EXPECT_EQ(b[28], 24);
  // The first stored row is the bottom one: (1,2,3) as B, G, R.
  EXPECT_EQ(b[54], 3);
  EXPECT_EQ(b[55], 2);
  EXPECT_EQ(b[56], 1);
  EXPECT_EQ(b[54 + 9], 0);  // padding
  auto back = test::ReadBmp(b);
  ASSERT_TRUE(back);
  // A full round trip through the independent reader catches errors in row order, padding or
  // channel order.
  EXPECT_EQ(back->image().pixels, Sample3x2().image().pixels);
}

TEST(BmpWriter, PalettisesFewColoursAndFallsBackWhenThereAreTooMany) {
  std::vector<uint8_t> small = EncodeBmp(Sample3x2(), BmpDepth::kAuto);
  EXPECT_EQ(small[28], 8);
  EXPECT_EQ(small[46], 6);  // palette entries used
  auto back = test::ReadBmp(small);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->image().pixels, Sample3x2().image().pixels);

  Canvas many(300, 1);
  // x & 255 and x >> 8 give 300 distinct colours, for example x = 256 gives (0,1,7) against
  // (0,0,7) for x = 0. That is more than a 256-entry palette holds, so the requested 8-bit depth
  // falls back to 24.
  for (int x = 0; x < 300; ++x) many.Set(x, 0, Rgb(x & 255, x >> 8, 7));
  std::vector<uint8_t> big = EncodeBmp(many, BmpDepth::k8);
  EXPECT_EQ(big[28], 24);
  EXPECT_EQ(test::ReadBmp(big)->image().pixels, many.image().pixels);
}

TEST(WavWriter, WritesSixteenBitPcmAndClampsOverrange) {
  Wave w(22050, 2, 0);
  // Four interleaved values make two stereo frames.
  w.samples = {0.5f, -0.5f, 1.5f, -1.5f};
  auto pcm = test::ReadWav(EncodeWav(w));
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->rate, 22050);
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_EQ(pcm->bits, 16);
  // The value 0.5 lands on 16384, and overrange input clamps symmetrically to ±32767 rather than
  // reaching -32768.
  EXPECT_EQ(pcm->samples, (std::vector<int16_t>{16384, -16384, 32767, -32767}));
}

TEST(Rng, IsRepeatableAndCoversInclusiveRanges) {
  Rng a(42), b(42), c(43);
  std::vector<uint32_t> sa, sb, sc;
  // The generators are stepped in lockstep, so the same seed must repeat the sequence and a
  // neighbouring seed must not.
  for (int i = 0; i < 8; ++i) sa.push_back(a.Next()), sb.push_back(b.Next()), sc.push_back(c.Next());
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  std::set<int> seen;
  // The bounds are inclusive: 2000 draws must hit all six values from -2 to 3.
  for (int i = 0; i < 2000; ++i) seen.insert(a.Int(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(a.Int(5, 5), 5);
  // When the bounds are reversed, the first bound comes back.
  EXPECT_EQ(a.Int(5, 1), 5);
  for (int i = 0; i < 1000; ++i) {
    double u = a.Uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(Canvas, ShapesClipAtTheEdgesAndCoverTheirInsides) {
  Canvas c(20, 10, Rgb(0, 0, 0));
  const Pixel red = Rgb(255, 0, 0);
  // The line runs from x = -30 to 50 and is 3 thick, so it must be clipped to columns 0 to 19
  // around row 5.
  c.Line(-30, 5, 50, 5, red, 3);
  // The centre sits on the corner pixel, so only a quarter lies on the canvas. (15,9) is 4 left of
  // the centre, within the radius of 8.
  c.Ellipse(19, 9, 8, 8, red);
  c.Polygon({{-5, -5}, {8, -5}, {-5, 8}}, red);
  c.Rect(-100, -100, 5, 5, red);  // wholly outside: nothing to draw
  EXPECT_EQ(c.Get(0, 5), red);
  EXPECT_EQ(c.Get(19, 5), red);
  EXPECT_EQ(c.Get(15, 9), red);   // inside the clipped ellipse
  EXPECT_EQ(c.Get(0, 0), red);    // inside the clipped triangle
  EXPECT_EQ(c.Get(5, 2), Rgb(0, 0, 0));  // outside every shape
  // Drawing off the canvas never grows it: 20 × 10 is still 200 pixels.
  EXPECT_EQ(c.image().pixels.size(), 200u);
}

TEST(Canvas, ScalingCopiesNearestAndResamplingAverages) {
  Canvas src(2, 1);
  src.Set(0, 0, Rgb(0, 0, 0));
  src.Set(1, 0, Rgb(200, 100, 50));
  Canvas up(4, 2);
  // Each source pixel becomes a 2 × 2 block. Destination x 0–1 reads source 0 and x 2–3 reads
  // source 1.
  up.BlitScaled(src, 0, 0, 2, 1, 0, 0, 4, 2);
  EXPECT_EQ(up.Get(1, 1), Rgb(0, 0, 0));
  EXPECT_EQ(up.Get(2, 0), Rgb(200, 100, 50));
  Canvas down = src.Resampled(1, 1);
  // Halving to one pixel averages each channel: (0+200)/2 = 100, (0+100)/2 = 50, (0+50)/2 = 25.
  EXPECT_EQ(down.Get(0, 0), Rgb(100, 50, 25));
}

TEST(Sheet, CellBackgroundSamplesTheBackdropUnderEachDesignUnit) {
  Canvas back(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) back.Set(x, y, Rgb(x, y, 0));
  // Cell pixel (i,j) takes the backdrop at floor((10+i+0.5) × 0.8), floor((20+j+0.5) × 0.8). For
  // (0,0) that is floor(8.4), floor(16.4), giving Rgb(8,16,0).
  Canvas cell = CellBackground(back, 0.8, 10, 20, 5, 3);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 5; ++i) {
      int bx = static_cast<int>(std::floor((10 + i + 0.5) * 0.8));
      int by = static_cast<int>(std::floor((20 + j + 0.5) * 0.8));
      EXPECT_EQ(cell.Get(i, j), Rgb(bx, by, 0)) << i << "," << j;
    }
}

TEST(Sheet, FadeEdgesLeavesExactBackgroundOnTheBorder) {
  Canvas bg(6, 6, Rgb(10, 20, 30)), cell(6, 6, Rgb(250, 250, 250));
  // With width 2, the outermost ring becomes the background exactly, the ring inside it is
  // blended, and pixels two in from the edge keep the cell colour.
  FadeEdges(cell, bg, 2);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cell.Get(i, 0), bg.Get(i, 0));
    EXPECT_EQ(cell.Get(5, i), bg.Get(5, i));
  }
  EXPECT_EQ(cell.Get(2, 2), Rgb(250, 250, 250));
  EXPECT_NE(cell.Get(1, 2), Rgb(250, 250, 250));
}

TEST(Wave, MakeLoopJoinsTheEndToTheStart) {
  // A tone whose period does not divide the length: cut plainly, it jumps.
  Wave w(22050, 1, 2.5);
  // The period 2π/0.0731 is about 85.95 samples, which is not a whole number, so the end and the
  // start do not meet on their own.
  for (size_t i = 0; i < w.Frames(); ++i) w.At(i) = static_cast<float>(0.8 * std::sin(i * 0.0731));
  // The derivative of 0.8·sin(0.0731·i) never exceeds 0.8 × 0.0731, about 0.058 per sample.
  double step = 0.8 * 0.0731;  // the largest sample-to-sample change of the tone
  // The 0.5 seconds come off the length, so 2.5 s becomes 2.0 s.
  MakeLoop(w, 0.5);
  EXPECT_NEAR(w.Seconds(), 2.0, 1e-3);
  // Wrapping from the last frame to the first may jump by no more than 1.5 ordinary steps of the
  // tone.
  EXPECT_LE(std::fabs(w.At(w.Frames() - 1) - w.At(0)), step * 1.5);
}

}  // namespace
}  // namespace assetgen
