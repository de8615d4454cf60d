/*
 * Turns doubles into the program's checked 16-bit and 32-bit integers and its floats, does integer
 * arithmetic that raises error 6 on overflow, and reads numbers out of settings text. Each
 * conversion rounds with RoundHalfEven before RoundedInto tests the range. The arithmetic widens
 * to the next integer size, so the exact result exists before Checked tests it. Val collects sign,
 * digits and fraction into a Mantissa of at most kMaxSignificant digits plus a decimal exponent,
 * then rebuilds that as text for std::from_chars.
 */
#include "platform/runtime/numeric.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/errors.h"

namespace kv::rt {
namespace {

template <class Int>
Int RoundedInto(double value) {
  double rounded = RoundHalfEven(value);
  // Written so that NaN fails the test as well.
  if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max())) {
    Raise(kErrOverflow);
  }
  return static_cast<Int>(rounded);
}

template <class Int, class Wide>
Int Checked(Wide result) {
  // Wide holds the exact result: MulI(-32768, -1) computes 32768 in 32 bits, which is above 32767
  // and raises error 6.
  if (result < std::numeric_limits<Int>::min() || result > std::numeric_limits<Int>::max()) {
    Raise(kErrOverflow);
  }
  return static_cast<Int>(result);
}

}  // namespace

double RoundHalfEven(double value) {
  // Taking the fraction above the floor makes negatives work: -2.5 has floor -3 and fraction 0.5,
  // and since -3 is odd the result is -2.
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction < 0.5) return floor;
  if (fraction > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

int16_t CInt(double value) { return RoundedInto<int16_t>(value); }
int32_t CLng(double value) { return RoundedInto<int32_t>(value); }

float CSng(double value) {
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) Raise(kErrOverflow);
  return static_cast<float>(value);
}

int16_t AddI(int16_t a, int16_t b) { return Checked<int16_t>(int32_t{a} + b); }
int16_t SubI(int16_t a, int16_t b) { return Checked<int16_t>(int32_t{a} - b); }
int16_t MulI(int16_t a, int16_t b) { return Checked<int16_t>(int32_t{a} * b); }
int32_t AddL(int32_t a, int32_t b) { return Checked<int32_t>(int64_t{a} + b); }
int32_t SubL(int32_t a, int32_t b) { return Checked<int32_t>(int64_t{a} - b); }
int32_t MulL(int32_t a, int32_t b) { return Checked<int32_t>(int64_t{a} * b); }

namespace {

// Enough significant digits for the nearest double to be exact in every
// case; digits beyond it only move the decimal exponent.
constexpr size_t kMaxSignificant = 800;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Mantissa {
  std::string digits;  // significant digits, no leading zeros
  long exponent = 0;   // value = digits * 10^exponent

  // A zero before the first significant digit adds no digit, but in the fraction it still moves
  // the point: "0.05" ends as digits "5" with exponent -2. Past kMaxSignificant, integer digits
  // raise the exponent to keep the magnitude, and fraction digits are dropped.
  void Add(char c, bool fraction) {
    if (digits.empty() && c == '0') {
      if (fraction) --exponent;
      return;
    }
    if (digits.size() < kMaxSignificant) {
      digits.push_back(c);
      if (fraction) --exponent;
    } else if (!fraction) {
      ++exponent;
    }
  }
};

double ToDouble(const Mantissa& m) {
  std::string text = m.digits + "e" + std::to_string(m.exponent);
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  // On out_of_range, from_chars leaves value as it was, so the decimal magnitude decides. Digits
  // "1" with exponent 400 give 401, which is infinity. Exponent -400 gives -399, which is zero.
  if (error == std::errc::result_out_of_range) {
    long magnitude = m.exponent + static_cast<long>(m.digits.size());
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

}  // namespace

double Val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  // The sign must come right before the digits: "- 5" stops at the blank and reads as 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  Mantissa m;
  for (; i < text.size() && IsDigit(text[i]); ++i) m.Add(text[i], false);
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) m.Add(text[i], true);
  }
  if (m.digits.empty()) return 0.0;  // no number, or only zeros: plain +0
  double value = ToDouble(m);
  // An underflow to zero returns +0 here as well, so a tiny negative input never yields -0.
  if (value == 0.0) return 0.0;
  return negative ? -value : value;
}

}  // namespace kv::rt
