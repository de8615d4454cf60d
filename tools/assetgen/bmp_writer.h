#pragma once
// Windows BMP encoding: 24-bit bottom-up rows padded to four bytes, or
// 8-bit palettised when the picture has at most 256 colours. Every header
// field is fixed, so the same pixels always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

enum class BmpDepth { kAuto, k24, k8 };

// kAuto picks 8-bit when the picture has at most 256 distinct colours and
// that is smaller; k8 on a picture with more colours falls back to 24-bit.
std::vector<uint8_t> EncodeBmp(const Canvas& c, BmpDepth depth = BmpDepth::k24);

// Writes the bytes; false (and errno set) when the file cannot be written.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace assetgen
