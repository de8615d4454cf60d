#pragma once
// Finds the font file that stands in for a family the program names.

#include <string>

namespace kv::gdi {

struct FontFace {
  std::string file;        // empty: no scalable font, use the built-in bitmap font
  bool syntheticBold = false;  // bold asked for but only a regular face exists
};

// Cached per (family, bold). The program's old sans families all map to one
// free sans face chosen for its widths at dialog sizes.
FontFace FindFontFace(const std::string& family, bool bold);

// Tests use this to exercise the built-in bitmap font on a machine with fonts.
void UseBuiltinFontOnly(bool on);
bool BuiltinFontOnly();

}  // namespace kv::gdi
