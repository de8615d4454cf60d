#include "password/calc_passnum.h"

#include <cmath>

#include "engine/procs.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/numeric.h"

namespace kv {

int32_t CalcPassnum(const std::string& text) {
  SetLastProc("CalcPassnum");
  int32_t sum = 0;
  int16_t position = 0;
  for (unsigned char code : rt::ToAnsi(text)) {
    position = rt::AddI(position, 1);
    const double term = std::pow(static_cast<double>(code), kPasswordExponent) * position;
    sum = rt::CLng(sum + term);
  }
  return sum;
}

}  // namespace kv
