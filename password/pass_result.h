#pragma once
// The password prompt's answer, kept in giPassResult.

#include <cstdint>

namespace kv {

inline constexpr int16_t PassPending = 0;
inline constexpr int16_t PassCorrect = 1;
inline constexpr int16_t PassCancelled = 2;  // Cancel, time-out or any other close
inline constexpr int16_t PassWrong = 3;

}  // namespace kv
