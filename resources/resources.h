#pragma once
// The pictures the program carries in its binary (logo, digit strip,
// dialog pictures ...), as Windows BMP bytes. The source behind this header
// is generated at build time by tools/assetgen.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kv::resources {

// The BMP bytes of the named picture; empty when there is no such picture.
std::span<const uint8_t> Find(std::string_view name);

// Every carried picture's name, in a fixed order.
std::vector<std::string_view> Names();

}  // namespace kv::resources
