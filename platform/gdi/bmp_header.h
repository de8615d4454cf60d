#pragma once
// A cheap look at a bitmap file's headers before the real loader runs, so
// that absurd or short files are refused without allocating for them.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace kv::gdi {

// False when the bytes cannot hold a bitmap whose dimensions stay within
// kMaxPictureSide and kMaxPicturePixels and, for uncompressed pixels, whose
// pixel rows are all present.
bool PlausibleBmp(const uint8_t* data, size_t size);

}  // namespace kv::gdi
