#pragma once
// The system's single-byte code page, Windows-1252: text boxes hold their
// text in it and the password number counts its codes. The program's own
// strings are UTF-8; these convert at that boundary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv::rt {

// What a character the page cannot hold becomes, as the system's own
// conversion does it.
inline constexpr uint8_t kUnmappableCode = '?';

// The code of a character, kUnmappableCode when the page has none.
uint8_t AnsiCode(char32_t ch);
// The character a code stands for; the five unassigned bytes 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D stand for the code points of the same value.
char32_t AnsiChar(uint8_t code);

// Decodes the UTF-8 character at pos and moves pos past it; nullopt for a
// malformed sequence, after which pos has moved past its first byte only.
std::optional<char32_t> NextChar(std::string_view utf8, size_t& pos);

// UTF-8 text as codes of the page, one byte a character; a malformed byte
// counts as kUnmappableCode.
std::string ToAnsi(std::string_view utf8);
// Codes of the page as UTF-8 text.
std::string FromAnsi(std::string_view ansi);
// One character as UTF-8.
std::string Utf8Of(char32_t ch);

// UTF-8 text as its characters; a malformed byte counts as kUnmappableCode.
std::u32string CharsOf(std::string_view utf8);
// Characters as UTF-8 text.
std::string Utf8Of(std::u32string_view chars);

}  // namespace kv::rt
