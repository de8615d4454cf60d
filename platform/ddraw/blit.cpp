#include "platform/ddraw/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kv::dd::detail {
namespace {

using gdi::Pixel;

// One axis of a blit: the destination coordinates first..first+src.size()-1
// read the source coordinates src[i].
struct Span {
  int64_t first = 0;
  bool unscaled = false;
  std::vector<int> src;
  bool Empty() const { return src.empty(); }
};

// Nearest neighbour at pixel centres: destination i reads source
// s + floor((i + 0.5) * sl / dl), so a 2x stretch doubles every pixel.
Span MapAxis(int64_t d, int64_t dl, int64_t s, int64_t sl, int c0, int c1, int k0, int k1) {
  Span span;
  span.unscaled = dl == sl;
  const int64_t lo = std::max<int64_t>(d, c0);
  const int64_t hi = std::min<int64_t>(d + dl, c1);
  if (lo >= hi) return span;
  auto source = [&](int64_t p) {
    const int64_t i = p - d;
    return span.unscaled ? s + i : s + ((2 * i + 1) * sl) / (2 * dl);
  };
  int64_t first = lo;
  int64_t last = hi - 1;
  while (first <= last && source(first) < k0) ++first;
  while (last >= first && source(last) >= k1) --last;
  span.first = first;
  span.src.reserve(static_cast<size_t>(std::max<int64_t>(0, last - first + 1)));
  for (int64_t p = first; p <= last; ++p) span.src.push_back(static_cast<int>(source(p)));
  return span;
}

bool Transparent(Pixel p, const ColourKey& key) {
  p &= 0xFFFFFFu;
  if (key.low == key.high) return p == key.low;
  for (int shift = 0; shift < 24; shift += 8) {
    const Pixel c = (p >> shift) & 0xFFu;
    if (c < ((key.low >> shift) & 0xFFu) || c > ((key.high >> shift) & 0xFFu)) return false;
  }
  return true;
}

// Each row copy returns whether it changed a pixel of out; `Compare` off,
// it does not look and says true.
template <bool Compare>
bool CopyRowScaled(Pixel* __restrict out, const Pixel* __restrict in, const std::vector<int>& map) {
  const size_t n = map.size();
  const int* __restrict m = map.data();
  if constexpr (!Compare) {
    for (size_t j = 0; j < n; ++j) out[j] = in[m[j]];
    return true;
  }
  Pixel diff = 0;
  for (size_t j = 0; j < n; ++j) {
    const Pixel p = in[m[j]];
    diff |= out[j] ^ p;
    out[j] = p;
  }
  return diff != 0;
}

template <bool Compare>
bool CopyRowKeyed(Pixel* __restrict out, const Pixel* __restrict in, const std::vector<int>& map,
                  const ColourKey& key) {
  const size_t n = map.size();
  const int* __restrict m = map.data();
  Pixel diff = 0;
  if (key.low == key.high) {
    const Pixel k = key.low & 0xFFFFFFu;
    // Branch-free select: sprite sheets mix key and colour unpredictably.
    for (size_t j = 0; j < n; ++j) {
      const Pixel p = in[m[j]];
      const Pixel q = (p & 0xFFFFFFu) != k ? p : out[j];
      if constexpr (Compare) diff |= out[j] ^ q;
      out[j] = q;
    }
    return !Compare || diff != 0;
  }
  for (size_t j = 0; j < n; ++j) {
    const Pixel p = in[m[j]];
    if (Transparent(p, key)) continue;
    if constexpr (Compare) diff |= out[j] ^ p;
    out[j] = p;
  }
  return !Compare || diff != 0;
}

// Copies a row that does not overlap out.
template <bool Compare>
bool CopyRowApart(Pixel* out, const Pixel* in, size_t bytes) {
  if constexpr (Compare) {
    if (std::memcmp(out, in, bytes) == 0) return false;
  }
  std::memcpy(out, in, bytes);
  return true;
}

// Rows that really changed, as bands of whole rows of the written span.
class ChangedRows {
 public:
  ChangedRows(std::vector<Rect>* bands, int x0, int x1) : bands_(bands), x0_(x0), x1_(x1) {}
  void Row(int y, bool changed) {
    if (bands_ == nullptr) return;
    if (changed && open_ && y == bands_->back().y1) {
      ++bands_->back().y1;
    } else if (changed) {
      bands_->push_back({x0_, y, x1_, y + 1});
      open_ = true;
    } else {
      open_ = false;
    }
  }

 private:
  std::vector<Rect>* bands_;
  int x0_, x1_;
  bool open_ = false;
};

// The rows, as source rows, copied in an order that never reads a row
// already overwritten when source and destination share pixels.
// xs.src holds columns relative to src.originX. With rows given, source and
// destination are apart, the rows go top down, and each is compared as it
// is copied. overlapping: a row may be read from pixels of the same row.
template <bool Compare>
void CopyRows(const DstPlane& dst, const Span& xs, const Span& ys, const SrcPlane& src,
              const ColourKey& key, bool bottomUp, ChangedRows* rows = nullptr,
              bool overlapping = false) {
  const size_t count = ys.src.size();
  const size_t bytes = xs.src.size() * sizeof(Pixel);
  const Pixel* last = nullptr;  // the row just written, when it came from a stretched row
  for (size_t k = 0; k < count; ++k) {
    const size_t r = bottomUp ? count - 1 - k : k;
    const int y = static_cast<int>(ys.first + r);
    Pixel* out = dst.Row(y) + (xs.first - dst.originX);
    const Pixel* in = src.Row(ys.src[r]);
    bool changed = true;
    if (last != nullptr && ys.src[r] == ys.src[r - 1]) {
      // A stretched source row repeats downwards: the row above already
      // holds exactly these pixels, and copying it is cheaper than mapping.
      changed = CopyRowApart<Compare>(out, last, bytes);
      last = out;
    } else if (key.on) {
      changed = CopyRowKeyed<Compare>(out, in, xs.src, key);
    } else if (xs.unscaled) {
      if constexpr (Compare) {
        changed = CopyRowApart<true>(out, in + xs.src.front(), bytes);
      } else if (overlapping) {
        std::memmove(out, in + xs.src.front(), bytes);
      } else {
        std::memcpy(out, in + xs.src.front(), bytes);
      }
    } else {
      changed = CopyRowScaled<Compare>(out, in, xs.src);
      // Only the unshared path writes rows top down with a source apart
      // from the destination, so the row stays as written.
      if (!bottomUp && !ys.unscaled) last = out;
    }
    if constexpr (Compare) rows->Row(y, changed);
  }
}

Span Local(Span span, int originX) {
  for (int& x : span.src) x -= originX;
  return span;
}

Rect ImageRect(const Rect& r, int originX, int originY) {
  return {r.x0 - originX, r.y0 - originY, r.x1 - originX, r.y1 - originY};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

Rect Blit(const DstPlane& dst, int64_t dx, int64_t dy, int64_t dw, int64_t dh, const SrcPlane& src,
          int64_t sx, int64_t sy, int64_t sw, int64_t sh, const ColourKey& key,
          std::vector<Rect>* changed) {
  if (!dst.Valid() || !src.Valid() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return {};
  const Span xs = MapAxis(dx, dw, sx, sw, dst.clip.x0, dst.clip.x1, src.clip.x0, src.clip.x1);
  if (xs.Empty()) return {};
  const Span ys = MapAxis(dy, dh, sy, sh, dst.clip.y0, dst.clip.y1, src.clip.y0, src.clip.y1);
  if (ys.Empty()) return {};
  const Rect written{static_cast<int>(xs.first), static_cast<int>(ys.first),
                     static_cast<int>(xs.first + xs.src.size()),
                     static_cast<int>(ys.first + ys.src.size())};
  const Rect read{xs.src.front(), ys.src.front(), xs.src.back() + 1, ys.src.back() + 1};
  const bool shared = dst.identity != nullptr && dst.identity == src.identity &&
                      Overlap(ImageRect(written, dst.originX, dst.originY),
                              ImageRect(read, src.originX, src.originY));
  if (!shared && changed != nullptr) {
    ChangedRows rows(changed, written.x0, written.x1);
    CopyRows<true>(dst, Local(xs, src.originX), ys, src, key, false, &rows);
    return written;
  }
  if (changed != nullptr) changed->push_back(written);
  if (!shared) {
    CopyRows<false>(dst, Local(xs, src.originX), ys, src, key, false);
  } else if (xs.unscaled && ys.unscaled && !key.on) {
    // A band moved within one image: memmove keeps each row intact, and
    // walking against the move keeps the rows intact.
    const bool down = written.y0 - dst.originY > read.y0 - src.originY;
    CopyRows<false>(dst, Local(xs, src.originX), ys, src, key, down, nullptr, true);
  } else {
    const int w = read.x1 - read.x0;
    std::vector<Pixel> copy(static_cast<size_t>(w) * (read.y1 - read.y0));
    for (int y = read.y0; y < read.y1; ++y)
      std::memcpy(copy.data() + static_cast<size_t>(y - read.y0) * w,
                  src.Row(y) + (read.x0 - src.originX),
                  static_cast<size_t>(w) * sizeof(Pixel));
    SrcPlane snapshot{copy.data(), w, read.x0, read.y0, read, nullptr};
    CopyRows<false>(dst, Local(xs, read.x0), ys, snapshot, key, false);
  }
  return written;
}

void Fill(const DstPlane& dst, Pixel colour) {
  if (!dst.Valid()) return;
  for (int y = dst.clip.y0; y < dst.clip.y1; ++y) {
    Pixel* row = dst.Row(y);
    std::fill(row + (dst.clip.x0 - dst.originX), row + (dst.clip.x1 - dst.originX), colour);
  }
}

}  // namespace kv::dd::detail
