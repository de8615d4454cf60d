#pragma once
// The password number: the only form in which a password is stored, held
// or compared.

#include <cstdint>
#include <limits>
#include <string>

namespace kv {

// Every code is squared: twenty characters of code 255 give 13,655,250,
// well inside the signed 32-bit range, where a cube would not fit.
inline constexpr int16_t kPasswordExponent = 2;
// The most characters a password box takes.
inline constexpr int kMaxPasswordLength = 20;

// A character of the code page counts by its code there, 0 to 255. Any
// other counts by a code of its own above 255, taken from its Unicode code
// point: a code point up to kLargestPasswordCode is its own code, a larger
// one wraps around into that range, so that the characters of one
// alphabet (a run of code points shorter than the range) stay apart.
inline constexpr int32_t kFirstOwnCode = 256;
inline constexpr int32_t kLargestPasswordCode = 3197;

// Weight of a full box: positions 1 to kMaxPasswordLength added up.
inline constexpr int64_t kFullBoxWeight = int64_t{kMaxPasswordLength} * (kMaxPasswordLength + 1) / 2;
// A full box of the largest code fits in the stored 32-bit number; one
// code more would not.
static_assert(int64_t{kLargestPasswordCode} * kLargestPasswordCode * kFullBoxWeight <=
              std::numeric_limits<int32_t>::max());
static_assert(int64_t{kLargestPasswordCode + 1} * (kLargestPasswordCode + 1) * kFullBoxWeight >
              std::numeric_limits<int32_t>::max());

// The code a character counts by, 0 to kLargestPasswordCode.
int32_t PasswordCode(char32_t ch);

// The sum over the characters of (code ^ exponent) * position, the first
// character at position 1; 0 only for the empty text. A malformed byte of
// the UTF-8 text counts as '?'.
int32_t CalcPassnum(const std::string& text);

}  // namespace kv
