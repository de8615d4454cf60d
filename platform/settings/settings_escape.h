#pragma once
// How texts are written into a settings file line.
//
// Values: a backslash is written as "\\", a line feed as "\n" and a carriage
// return as "\r"; every other byte is written as it is. Reading turns those
// three pairs back and keeps any other backslash literally, so hand-written
// paths such as C:\Saver\ read as typed.
//
// Keys and section names use the same three pairs and, in addition, "\xHH"
// (two hex digits) for the bytes that would change how the line parses: any
// "=", a "[", ";" or "#" at the start, and a blank (space or tab) at either
// end, since blanks around names are trimmed when reading.

#include <string>
#include <string_view>

namespace kv::settings {

std::string EscapeValue(std::string_view value);
std::string UnescapeValue(std::string_view text);

std::string EscapeName(std::string_view name);
std::string UnescapeName(std::string_view text);

}  // namespace kv::settings
