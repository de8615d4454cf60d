#pragma once
// The single-byte code page the password number is computed in.

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// The Windows-1252 code of every character of UTF-8 text, in order. A
// character that code page cannot hold, and each byte of a malformed UTF-8
// sequence, counts as '?' (63), as the system's own conversion does.
std::vector<uint8_t> AnsiCodes(const std::string& utf8);

}  // namespace kv
