#pragma once
// Small bitmap files built byte by byte, so the loader is tested against
// files no code of ours wrote.

#include <cstdint>
#include <string>
#include <vector>

namespace kv::gdi::test {

using Bytes = std::vector<uint8_t>;

// 8 bits a pixel with a palette; rows bottom-up. indices: row-major, top row first.
Bytes Bmp8(int w, int h, const std::vector<uint32_t>& paletteRgb, const std::vector<uint8_t>& indices);
// 24 bits a pixel; topDown stores a negative height. rgb: row-major, top row first.
Bytes Bmp24(int w, int h, const std::vector<uint32_t>& rgb, bool topDown = false);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
// A fresh path in the test's temporary directory.
std::string TempPath(const std::string& name);

}  // namespace kv::gdi::test
