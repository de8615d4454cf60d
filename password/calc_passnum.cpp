/*
 * Turns password text into its stored number by summing each character's squared code times its
 * position, with the running sum passed through CLng after each term.
 */
#include "password/calc_passnum.h"

#include <cmath>
#include <optional>

#include "engine/procs.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/numeric.h"

namespace kv {

int32_t PasswordCode(char32_t ch) {
  const uint8_t ansi = rt::AnsiCode(ch);
  if (ansi != rt::kUnmappableCode || ch == rt::kUnmappableCode) return ansi;
  constexpr int32_t span = kLargestPasswordCode - kFirstOwnCode + 1;
  // The span is 2942: code point 0x3042 gives (12354 - 256) % 2942 = 330, so code 586.
  int32_t offset = (static_cast<int32_t>(ch) - kFirstOwnCode) % span;
  if (offset < 0) offset += span;  // the C1 controls, below the range
  return kFirstOwnCode + offset;
}

int32_t CalcPassnum(const std::string& text) {
  SetLastProc("CalcPassnum");
  int32_t sum = 0;
  int16_t position = 0;
  for (size_t at = 0; at < text.size();) {
    const std::optional<char32_t> ch = rt::NextChar(text, at);
    const int32_t code = ch ? PasswordCode(*ch) : rt::kUnmappableCode;
    position = rt::AddI(position, 1);
    const double term = std::pow(static_cast<double>(code), kPasswordExponent) * position;
    // "ab" gives 97² × 1 + 98² × 2 = 28617.
    sum = rt::CLng(sum + term);
  }
  return sum;
}

}  // namespace kv
