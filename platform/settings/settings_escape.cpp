/*
 * Encodes text for settings lines in two schemes. Values use only the backslash, LF and CR pairs
 * of AppendCommon. Names add AppendHex wherever NeedsHex flags a position. Both decoders share
 * Unescape, and only its hex flag separates them, so "\x41" inside a value reads back as four
 * literal bytes.
 */
#include "platform/settings/settings_escape.h"

namespace kv::settings {
namespace {

// Only space and tab, the same bytes the file parser trims around names.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends the escape for c when it is one of the three common ones.
bool AppendCommon(std::string& out, char c) {
  switch (c) {
    case '\\': out += "\\\\"; return true;
    case '\n': out += "\\n"; return true;
    case '\r': out += "\\r"; return true;
    default: return false;
  }
}

void AppendHex(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Unsigned, so a byte such as 0xE9 indexes kHex as E and 9 and not through a negative value.
  auto byte = static_cast<unsigned char>(c);
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// Runs only after AppendCommon declined the byte, so a backslash is never hex-escaped. Name " a=b
// " becomes "\x20a\x3Db\x20".
bool NeedsHex(std::string_view name, size_t i) {
  char c = name[i];
  if (c == '=') return true;
  if (i == 0 && (c == '[' || c == ';' || c == '#')) return true;
  return IsBlank(c) && (i == 0 || i + 1 == name.size());
}

std::string Unescape(std::string_view text, bool hex) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // A lone trailing backslash, or one before any other character, is copied as is. The next
    // character is handled on the following pass, so "C:\Saver\" comes back unchanged.
    if (c == '\\' && i + 1 < text.size()) {
      if (next == '\\') { out += '\\'; ++i; continue; }
      if (next == 'n') { out += '\n'; ++i; continue; }
      if (next == 'r') { out += '\r'; ++i; continue; }
      // Both hex digits must be present and valid; "\xG1" keeps all four bytes literally.
      if (hex && next == 'x' && i + 3 < text.size()) {
        int high = HexDigit(text[i + 2]);
        int low = HexDigit(text[i + 3]);
        if (high >= 0 && low >= 0) {
          out += static_cast<char>(high * 16 + low);
          i += 3;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

std::string EscapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // "=" and a leading "[" pass through in values, because the parser splits a line at its first
    // "=" only.
    if (!AppendCommon(out, c)) out += c;
  }
  return out;
}

std::string UnescapeValue(std::string_view text) { return Unescape(text, false); }

std::string EscapeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (AppendCommon(out, name[i])) continue;
    if (NeedsHex(name, i)) {
      AppendHex(out, name[i]);
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string UnescapeName(std::string_view text) { return Unescape(text, true); }

}  // namespace kv::settings
