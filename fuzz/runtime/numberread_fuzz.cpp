// Reads arbitrary text as a settings number and converts it the ways the
// program does, checking the results against an independent reading.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"

namespace {

using namespace kv::rt;

// Prints which rule failed before aborting, so a crash report names it.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// The longest leading "blanks, sign, digits, point, digits" span, or empty
// when it holds no digit.
std::string NumberPrefix(std::string_view s) {
  // strchr also finds the terminating NUL, so the '\0' test keeps a zero byte from counting as a
  // blank.
  size_t i = 0;
  while (i < s.size() && std::strchr(" \t\r\n", s[i]) != nullptr && s[i] != '\0') ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  }
  // "  -12.5e3" gives "-12.5"; "+." holds no digit and gives empty, which the caller reads as 0.
  return digits == 0 ? std::string() : std::string(s.substr(start, i - start));
}

void CheckAgainstStrtod(std::string_view text, double value) {
  std::string prefix = NumberPrefix(text);
  double expected = prefix.empty() ? 0.0 : std::strtod(prefix.c_str(), nullptr);
  if (expected == 0.0) expected = 0.0;  // drop the sign of zero
  // memcmp compares bit patterns, so Val must match strtod exactly and give +0.0, not -0.0, for
  // zero.
  Check(std::memcmp(&expected, &value, sizeof value) == 0, "Val differs from strtod");
}

template <class Int>
void CheckConversion(double value, Int (*convert)(double)) {
  // Example: 32767.5 rounds half-even to 32768, above the 16-bit limit, so CInt must raise
  // overflow rather than return a value.
  double rounded = RoundHalfEven(value);
  try {
    Int got = convert(value);
    Check(static_cast<double>(got) == rounded, "conversion is not the rounded value");
  } catch (const RuntimeError& e) {
    Check(e.Number() == kErrOverflow, "conversion raised other than overflow");
    Check(std::isnan(rounded) || rounded < std::numeric_limits<Int>::min() ||
              rounded > std::numeric_limits<Int>::max(),
          "overflow raised for a value in range");
  }
}

void CheckRounding(double value) {
  // NaN and the infinities have no nearest whole number to check.
  if (!std::isfinite(value)) return;
  double r = RoundHalfEven(value);
  Check(r == std::floor(r), "rounded value is not whole");
  double distance = std::fabs(value - r);
  Check(distance <= 0.5, "rounded too far");
  // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  if (distance == 0.5) Check(std::fmod(r, 2.0) == 0.0, "half not rounded to even");
}

void CheckArithmetic(const uint8_t* data, size_t size) {
  if (size < 8) return;
  int16_t a, b;
  int32_t c, d;
  std::memcpy(&a, data, 2);
  std::memcpy(&b, data + 2, 2);
  // c reads the same first four bytes as a and b, and d reads the next four.
  std::memcpy(&c, data, 4);
  std::memcpy(&d, data + 4, 4);
  auto expect16 = [](int64_t exact, int16_t (*op)(int16_t, int16_t), int16_t x, int16_t y) {
    // The exact result is held in 64 bits, where no 16-bit pair can overflow; 30000 + 10000 =
    // 40000 must make AddI raise overflow.
    bool fits = exact >= INT16_MIN && exact <= INT16_MAX;
    try {
      auto got = op(x, y);
      Check(fits && got == exact, "16-bit result");
    } catch (const RuntimeError& e) {
      Check(!fits && e.Number() == kErrOverflow, "16-bit overflow");
    }
  };
  auto expect32 = [](int64_t exact, int32_t (*op)(int32_t, int32_t), int32_t x, int32_t y) {
    bool fits = exact >= INT32_MIN && exact <= INT32_MAX;
    try {
      auto got = op(x, y);
      Check(fits && got == exact, "32-bit result");
    } catch (const RuntimeError& e) {
      Check(!fits && e.Number() == kErrOverflow, "32-bit overflow");
    }
  };
  expect16(int64_t{a} + b, AddI, a, b);
  expect16(int64_t{a} - b, SubI, a, b);
  expect16(int64_t{a} * b, MulI, a, b);
  expect32(int64_t{c} + d, AddL, c, d);
  expect32(int64_t{c} - d, SubL, c, d);
  expect32(int64_t{c} * d, MulL, c, d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = Val(text);
  // strtod reads every digit; keep its inputs to a size it handles quickly.
  if (size <= 8192) CheckAgainstStrtod(text, value);
  CheckRounding(value);
  CheckConversion<int16_t>(value, CInt);
  CheckConversion<int32_t>(value, CLng);
  // A finite double past float's range, such as 1e39, must raise overflow and not give an
  // infinity.
  try {
    float f = CSng(value);
    Check(std::isfinite(f) || !std::isfinite(value), "CSng gave a non-finite value");
  } catch (const RuntimeError& e) {
    Check(e.Number() == kErrOverflow, "CSng raised other than overflow");
  }
  // The arithmetic checks use the raw bytes, whatever the text parsed to.
  CheckArithmetic(data, size);
  return 0;
}
