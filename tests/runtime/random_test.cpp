#include "platform/runtime/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/errors.h"

namespace kv::rt {
namespace {

// Every value the generator can return is k / 2^24, so walking all of them
// gives the exact distribution of RandInteger.
// Indexed by value - low; one slot past high catches results out of range.
std::vector<long> CountsOverAllOutputs(int16_t low, int16_t high) {
  std::vector<long> counts(high - low + 2, 0);
  for (uint32_t k = 0; k < (1u << 24); ++k) {
    int v = RandIntegerFrom(static_cast<float>(k) / 16777216.0f, low, high);
    ++counts[v >= low && v <= high ? v - low : high - low + 1];
  }
  return counts;
}

TEST(RandIntegerTest, EndsComeHalfAsOften) {
  constexpr double kAll = 16777216.0;
  auto fifty = CountsOverAllOutputs(0, 50);
  EXPECT_EQ(fifty.back(), 0) << "values outside 0..50";
  EXPECT_NEAR(fifty[50] / kAll, 1.0 / 100, 1e-6);
  EXPECT_NEAR(fifty[0] / kAll, 1.0 / 100, 1e-6);
  EXPECT_NEAR(fifty[25] / kAll, 1.0 / 50, 1e-6);

  auto twenty = CountsOverAllOutputs(1, 20);
  EXPECT_EQ(twenty.back(), 0) << "values outside 1..20";
  EXPECT_NEAR(twenty[0] / kAll, 1.0 / 38, 1e-6);
  EXPECT_NEAR(twenty[19] / kAll, 1.0 / 38, 1e-6);
  EXPECT_NEAR(twenty[9] / kAll, 1.0 / 19, 1e-6);
}

TEST(RandIntegerTest, SinglePrecisionAndHalfEvenAtTheBoundaries) {
  struct Case {
    float r;
    int16_t low, high, out;
  };
  const Case cases[] = {
      {0.99f, 0, 50, 50},           // 49.5 in float: half to even
      {0.98999995f, 0, 50, 49},     // the float just below 0.99
      {0.125f, 0, 20, 2},           // 2.5 goes down to even 2
      {0.125f, 1, 21, 4},           // 3.5 goes up to even 4
      {0.0f, -5, 5, -5},
      {0.25f, -5, 5, -2},           // -2.5 goes to -2
      {0.999999940f, -5, 5, 5},
      {0.5f, 7, 7, 7},
      {0.75f, 10, 2, 4},            // reversed bounds are just arithmetic
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RandIntegerFrom(c.r, c.low, c.high), c.out) << c.r << " " << c.low << ".." << c.high;
  }
}

TEST(RandIntegerTest, SpanBeyondSixteenBitsOverflows) {
  try {
    RandIntegerFrom(0.5f, -32768, 32767);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), kErrOverflow);
  }
}

TEST(RndTest, SeedReplaysAndValuesStayInRange) {
  Randomize(1234);
  float first[64];
  for (float& f : first) f = Rnd();
  Randomize(1234);
  for (float f : first) EXPECT_EQ(Rnd(), f);

  Randomize(99);
  double sum = 0;
  bool differs = false;
  for (int i = 0; i < 100000; ++i) {
    float r = Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
    differs |= i < 64 && r != first[i];
  }
  EXPECT_TRUE(differs);
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(RndTest, RandIntegerDrawsFromTheProgramGenerator) {
  Randomize(7);
  float r = Rnd();
  Randomize(7);
  EXPECT_EQ(RandInteger(0, 1000), RandIntegerFrom(r, 0, 1000));
}

}  // namespace
}  // namespace kv::rt
