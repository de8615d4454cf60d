#pragma once
// The program's 16-bit and 32-bit signed integers: conversions from floating
// point round to nearest with halves to even, and every result that does not
// fit raises error 6 (overflow) instead of wrapping.

#include <cstdint>
#include <string_view>

namespace kv::rt {

// Nearest integer, halves to even (18.5 -> 18, 19.5 -> 20, -2.5 -> -2).
double RoundHalfEven(double value);

// Raise error 6 when the rounded value does not fit, and for NaN or infinity.
int16_t CInt(double value);
int32_t CLng(double value);

// Single precision; a finite value beyond the float range raises error 6.
float CSng(double value);

int16_t AddI(int16_t a, int16_t b);
int16_t SubI(int16_t a, int16_t b);
int16_t MulI(int16_t a, int16_t b);
int32_t AddL(int32_t a, int32_t b);
int32_t SubL(int32_t a, int32_t b);
int32_t MulL(int32_t a, int32_t b);

// Reads a number from the start of settings text: leading blanks (spaces,
// tabs, line ends), an optional sign, digits, and an optional decimal point with its
// fraction. Reading stops at the first other character; text that does not
// start a number reads as 0. Exponents are not read ("1e3" -> 1), so a value
// is never inflated by trailing text. Only the first few hundred digits are
// looked at, which keeps gigantic inputs cheap; such values are far outside
// any integer range and overflow in CInt/CLng anyway.
double Val(std::string_view text);

}  // namespace kv::rt
