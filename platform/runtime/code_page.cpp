/*
 * Converts between single-byte codes and Unicode. Codes below 0x80 and from 0xA0 to 0xFF are their
 * own code points, and 0x80 to 0x9F go through a 32-entry table. NextChar decodes UTF-8 and
 * rejects malformed sequences, and Utf8Of encodes it. The string converters build on both and use
 * kUnmappableCode where a value has no mapping.
 */
#include "platform/runtime/code_page.h"

#include <array>

namespace kv::rt {
namespace {

// Bytes 0x80 to 0x9F and the characters they stand for; 0 marks the five
// unassigned bytes.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t AnsiChar(uint8_t code) {
  if (code < 0x80 || code >= 0xA0) return code;
  const char32_t mapped = kHighControls[code - 0x80];
  // The five unassigned bytes map to their own code points.
  return mapped != 0 ? mapped : code;
}

uint8_t AnsiCode(char32_t ch) {
  // Otherwise a linear search over the 32 table bytes. Because it goes through AnsiChar, the code
  // point of an unassigned byte comes back as that byte.
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<uint8_t>(ch);
  for (unsigned code = 0x80; code < 0xA0; ++code) {
    if (AnsiChar(static_cast<uint8_t>(code)) == ch) return static_cast<uint8_t>(code);
  }
  return kUnmappableCode;
}

// Needs pos < s.size(). pos moves past the lead byte even on failure, so a bad sequence consumes
// exactly one byte and decoding resumes after it. On success pos moves past the whole sequence.
std::optional<char32_t> NextChar(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t ch = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (pos + extra > s.size()) return std::nullopt;
  for (int i = 0; i < extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (byte(pos + i) & 0x3F);
  }
  // Rejects overlong forms (for example C0 80 decodes to 0, below 0x80), values above 0x10FFFF and
  // surrogate values.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  pos += extra;
  return ch;
}

std::string ToAnsi(std::string_view utf8) {
  std::string codes;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> ch = NextChar(utf8, pos);
    // Each byte that fails to decode adds one kUnmappableCode.
    codes += static_cast<char>(ch ? AnsiCode(*ch) : kUnmappableCode);
  }
  return codes;
}

// Picks the 1- to 4-byte form by range. For example, 0xE9 is below 0x800 and becomes C3 A9.
std::string Utf8Of(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::u32string CharsOf(std::string_view utf8) {
  std::u32string chars;
  size_t pos = 0;
  while (pos < utf8.size()) chars += NextChar(utf8, pos).value_or(kUnmappableCode);
  return chars;
}

std::string Utf8Of(std::u32string_view chars) {
  std::string out;
  for (char32_t ch : chars) out += Utf8Of(ch);
  return out;
}

std::string FromAnsi(std::string_view ansi) {
  std::string out;
  // Every byte has a mapping, so each byte yields one character.
  for (unsigned char code : ansi) out += Utf8Of(AnsiChar(code));
  return out;
}

}  // namespace kv::rt
