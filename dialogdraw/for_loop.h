#pragma once
// Counting loops as the drawing routines run them: bounds and step fixed when
// the loop starts, the end included when reached exactly, and the counter
// of the stated width, so that stepping past its range raises overflow (6).
// A step that is not positive would never finish; such a loop runs no pass.

#include <cstdint>

#include "platform/runtime/numeric.h"

namespace kv::draw_loop {

template <class Body>
void For16(int16_t from, int16_t to, int16_t step, Body body) {
  if (step <= 0) return;
  for (int16_t v = from; v <= to; v = rt::AddI(v, step)) body(v);
}

template <class Body>
void For32(int32_t from, int32_t to, int32_t step, Body body) {
  if (step <= 0) return;
  for (int32_t v = from; v <= to; v = rt::AddL(v, step)) body(v);
}

}  // namespace kv::draw_loop
