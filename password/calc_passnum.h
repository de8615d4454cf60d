#pragma once
// The password number: the only form in which a password is stored, held
// or compared.

#include <cstdint>
#include <string>

namespace kv {

// Every code is squared: twenty characters of code 255 give 13,655,250,
// well inside the signed 32-bit range, where a cube would not fit.
inline constexpr int16_t kPasswordExponent = 2;

// The sum over the characters of (code ^ exponent) * position, the first
// character at position 1; 0 only for the empty text.
int32_t CalcPassnum(const std::string& text);

}  // namespace kv
