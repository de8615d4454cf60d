#pragma once
// A cheap look at a bitmap file's headers before the real loader runs, so
// that absurd or short files are refused without allocating for them.

#include <cstddef>
#include <cstdint>

namespace kv::gdi {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;  // 256 MiB as XRGB

// False when the bytes cannot hold a bitmap whose dimensions stay within the
// limits above and, for uncompressed pixels, whose pixel rows are all present.
bool PlausibleBmp(const uint8_t* data, size_t size);

}  // namespace kv::gdi
