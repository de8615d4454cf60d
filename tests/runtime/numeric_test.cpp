/*
 * Tests the runtime's numeric helpers: half-even rounding, Val's reading of settings text, the
 * CInt/CLng/CSng conversions, and checked 16- and 32-bit add, subtract and multiply. Conversions
 * and arithmetic report a result out of range by raising RuntimeError kErrOverflow. ErrorOf turns
 * that into a number, so each case compares one integer.
 */
#include "platform/runtime/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "platform/runtime/errors.h"

namespace kv::rt {
namespace {

// Returns the RuntimeError number raised by work, or 0 when work returns normally. 0 can stand for
// success because ErrorText treats 0 as outside the error range. Other exception types pass
// through.
int32_t ErrorOf(auto&& work) {
  try {
    work();
  } catch (const RuntimeError& e) {
    return e.Number();
  }
  return 0;
}

// Exact halves go to the even neighbour: 18.5 → 18, 19.5 → 20, -2.5 → -2. Anything else rounds to
// the nearest value, values too large to have a fraction come back unchanged, and NaN stays NaN
// rather than raising.
TEST(RoundHalfEvenTest, HalvesGoToEven) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {18.5, 18},  {19.5, 20},   {-2.5, -2},  {-3.5, -4}, {0.5, 0},   {1.5, 2},
      {2.4999, 2}, {2.5001, 3},  {-0.4, 0},   {-0.6, -1}, {7, 7},     {32767.5, 32768},
      {1e300, 1e300}, {-1e300, -1e300},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

// Settings text as it is read into 16-bit and 32-bit variables: 0 means the
// conversion succeeds with `value`, otherwise the error it raises.
struct ReadCase {
  const char* text;
  double val;
  int32_t asInt;  // expected CInt result, or 0 when intError is set
  int32_t intError;
  int32_t asLong;
  int32_t longError;
};

// Val skips leading blanks, takes one sign, then digits with at most one point, and stops at the
// first other character. It reads no exponent and no hex, so "1e3" → 1, "0x10" → 0 and "- 5" → 0.
// CInt rounds half-even before its range check: "32767.5" becomes 32768, which overflows 16 bits
// but fits CLng; "-32768.5" becomes -32768 and fits.
TEST(NumberReadingTest, SettingsTexts) {
  const ReadCase cases[] = {
      {"5000", 5000, 5000, 0, 5000, 0},
      {"-10", -10, -10, 0, -10, 0},
      {"0", 0, 0, 0, 0, 0},
      {"99", 99, 99, 0, 99, 0},
      {"7", 7, 7, 0, 7, 0},
      {"2.5", 2.5, 2, 0, 2, 0},
      {"3.5", 3.5, 4, 0, 4, 0},
      {"3xyz", 3, 3, 0, 3, 0},
      {"abc", 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0},
      {"  7", 7, 7, 0, 7, 0},
      {"\t-4.5", -4.5, -4, 0, -4, 0},
      {"+12", 12, 12, 0, 12, 0},
      {"1e3", 1, 1, 0, 1, 0},
      {"0x10", 0, 0, 0, 0, 0},
      {".5", 0.5, 0, 0, 0, 0},
      {"-.5", -0.5, 0, 0, 0, 0},
      {"5.", 5, 5, 0, 5, 0},
      {".", 0, 0, 0, 0, 0},
      {"-", 0, 0, 0, 0, 0},
      {"- 5", 0, 0, 0, 0, 0},
      {"1.2.3", 1.2, 1, 0, 1, 0},
      {"00042", 42, 42, 0, 42, 0},
      {"32767", 32767, 32767, 0, 32767, 0},
      {"-32768", -32768, -32768, 0, -32768, 0},
      {"32767.5", 32767.5, 0, kErrOverflow, 32768, 0},
      {"-32768.5", -32768.5, -32768, 0, -32768, 0},
      {"40000", 40000, 0, kErrOverflow, 40000, 0},
      {"2147483647", 2147483647.0, 0, kErrOverflow, 2147483647, 0},
      {"-2147483648", -2147483648.0, 0, kErrOverflow, -2147483647 - 1, 0},
      {"2147483647.5", 2147483647.5, 0, kErrOverflow, 0, kErrOverflow},
      {"3000000000", 3e9, 0, kErrOverflow, 0, kErrOverflow},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    // Each row is read once, and both conversions work from the same double.
    double v = Val(c.text);
    EXPECT_EQ(v, c.val);
    int32_t i = 0, l = 0;
    EXPECT_EQ(ErrorOf([&] { i = CInt(v); }), c.intError);
    EXPECT_EQ(ErrorOf([&] { l = CLng(v); }), c.longError);
    if (c.intError == 0) {
      EXPECT_EQ(i, c.asInt);
    }
    if (c.longError == 0) {
      EXPECT_EQ(l, c.asLong);
    }
  }
}

// A minus sign on zero gives +0, not -0.
TEST(NumberReadingTest, ZeroHasNoSign) {
  EXPECT_FALSE(std::signbit(Val("-0")));
  EXPECT_FALSE(std::signbit(Val("-0.000")));
}

// A million nines give +infinity rather than an error. The overflow comes only when that value is
// converted.
TEST(NumberReadingTest, GiganticDigitStringsStayExactAndOverflowOnConversion) {
  std::string huge(1'000'000, '9');
  double v = Val(huge);
  EXPECT_TRUE(std::isinf(v) && v > 0);
  EXPECT_EQ(ErrorOf([&] { CLng(v); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([&] { CInt(Val("-" + huge)); }), kErrOverflow);

  // Leading zeros and long fractions do not count against the digit budget.
  EXPECT_EQ(Val(std::string(100'000, '0') + "12.5"), 12.5);
  // The 1 lies 100001 places after the point, far below a double's precision, so the result is
  // exactly 3.
  EXPECT_EQ(Val("3." + std::string(100'000, '0') + "1"), 3.0);
  EXPECT_EQ(Val("0." + std::string(100'000, '0') + "1"), 0.0);
  // 310 digits is beyond the double range, 300 is not.
  EXPECT_TRUE(std::isinf(Val("1" + std::string(310, '0'))));
  EXPECT_EQ(Val("1" + std::string(300, '0')), 1e300);
  // Rounding stays correct when the deciding digit lies far out: this is
  // just above the halfway point between two doubles.
  std::string nearHalf = "9007199254740993" + std::string(1000, '0') + "1";
  // 9007199254740993 is 2^53 + 1, halfway between the doubles 2^53 and 2^53 + 2. The final 1, a
  // thousand zeros on, tips it upward, and strtod gives the correctly rounded reference.
  EXPECT_EQ(Val(nearHalf), std::strtod(nearHalf.c_str(), nullptr));
}

// NaN and both infinities overflow in every conversion.
TEST(ConversionTest, NonFiniteOverflows) {
  const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double b : bad) {
    EXPECT_EQ(ErrorOf([&] { CInt(b); }), kErrOverflow);
    EXPECT_EQ(ErrorOf([&] { CLng(b); }), kErrOverflow);
    EXPECT_EQ(ErrorOf([&] { CSng(b); }), kErrOverflow);
  }
  // CSng also overflows beyond float range (1e39), while -3.4e38 still fits.
  EXPECT_EQ(ErrorOf([] { CSng(1e39); }), kErrOverflow);
  EXPECT_EQ(CSng(0.1), 0.1f);
  EXPECT_EQ(CSng(-3.4e38), -3.4e38f);
}

// The first six calls land exactly on a type's limit and succeed. The failing list includes
// negating the minimum, SubI(0, -32768) and MulI(-32768, -1), since 32768 has no 16-bit form; the
// same holds for kMinL in 32 bits.
TEST(CheckedArithmeticTest, OverflowRaisesSix) {
  using I = int16_t;
  using L = int32_t;
  constexpr L kMaxL = std::numeric_limits<L>::max();
  constexpr L kMinL = std::numeric_limits<L>::min();
  EXPECT_EQ(AddI(32000, 767), 32767);
  EXPECT_EQ(SubI(-32000, 768), -32768);
  EXPECT_EQ(MulI(-128, 256), -32768);
  EXPECT_EQ(AddL(kMaxL - 1, 1), kMaxL);
  EXPECT_EQ(SubL(kMinL + 1, 1), kMinL);
  EXPECT_EQ(MulL(-65536, 32768), kMinL);

  const std::function<void()> overflows[] = {
      [] { AddI(32767, 1); },        [] { SubI(-32768, 1); },  [] { SubI(0, -32768); },
      [] { MulI(256, 128); },        [] { MulI(-32768, -1); }, [] { AddI(I{-32768}, I{-1}); },
      [=] { AddL(kMaxL, 1); },       [=] { SubL(kMinL, 1); },  [=] { SubL(0, kMinL); },
      [] { MulL(65536, 32768); },    [=] { MulL(kMinL, -1); },
  };
  // The index in the message names which lambda failed to overflow.
  for (size_t i = 0; i < std::size(overflows); ++i) {
    EXPECT_EQ(ErrorOf(overflows[i]), kErrOverflow) << "case " << i;
  }
}

}  // namespace
}  // namespace kv::rt
