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
// Fills span, whose columns keep their memory from one blit to the next.
void MapAxis(Span& span, int64_t d, int64_t dl, int64_t s, int64_t sl, int c0, int c1, int k0,
             int k1) {
  span.first = 0;
  span.unscaled = dl == sl;
  span.src.clear();
  const int64_t lo = std::max<int64_t>(d, c0);
  const int64_t hi = std::min<int64_t>(d + dl, c1);
  if (lo >= hi) return;
  auto source = [&](int64_t p) {
    const int64_t i = p - d;
    return span.unscaled ? s + i : s + ((2 * i + 1) * sl) / (2 * dl);
  };
  int64_t first = lo;
  int64_t last = hi - 1;
  while (first <= last && source(first) < k0) ++first;
  while (last >= first && source(last) >= k1) --last;
  span.first = first;
  if (first > last) return;
  span.src.resize(static_cast<size_t>(last - first + 1));
  if (span.unscaled) {
    for (size_t k = 0; k < span.src.size(); ++k) span.src[k] = static_cast<int>(source(first) + k);
    return;
  }
  // A step along the axis adds 2 * sl to the numerator: carry quotient and
  // remainder instead of dividing for every pixel.
  const int64_t den = 2 * dl;
  const int64_t num = (2 * (first - d) + 1) * sl;
  int64_t q = num / den, r = num % den;
  const int64_t dq = 2 * sl / den, dr = 2 * sl % den;
  for (int& x : span.src) {
    x = static_cast<int>(s + q);
    q += dq;
    r += dr;
    if (r >= den) {
      ++q;
      r -= den;
    }
  }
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

// A source pixel and the destination pixels of a row that show it.
struct Run {
  int src = 0;
  int len = 0;
};

// xs.src as runs of equal source columns; returns the longest run.
int MakeRuns(const std::vector<int>& columns, std::vector<Run>& runs) {
  runs.clear();
  int longest = 0;
  for (const int c : columns) {
    if (!runs.empty() && runs.back().src == c)
      ++runs.back().len;
    else
      runs.push_back({c, 1});
    longest = std::max(longest, runs.back().len);
  }
  return longest;
}

// A run is stored in whole blocks of kBlock pixels, a fixed-size store the
// compiler turns into one or two vector stores; what a block writes past its
// run the next run overwrites, and a row buffer has a block to spare at its
// end. Rows whose runs are all kQuad pixels or shorter store one quad a run.
constexpr int kBlock = 8;
constexpr int kQuad = 4;

// Runs this long on average or longer are cheaper to store a quad or a
// block a run than to gather pixel by pixel, even with the copy out of the
// row buffer that follows (far fewer instructions at 2.4 and 3.75
// times); shorter ones, a shrink or a stretch under 2, are gathered.
constexpr size_t kLongRun = 2;

// The row kernels stay out of line: inlined into Blit, their loops lose
// their registers to its state and slow down several times.

// How a stretched row's runs are stored: one quad or one block a run, or
// whole blocks as many as a run needs.
enum class Runs { kQuad, kBlock, kLong };

// Runs no longer than longest pixels.
Runs RunsOf(int longest) {
  if (longest <= kQuad) return Runs::kQuad;
  return longest <= kBlock ? Runs::kBlock : Runs::kLong;
}

// Stores p over [row, row + len) in whole stores of the kind's width.
template <Runs K>
void Store(Pixel* __restrict row, int len, Pixel p) {
  if constexpr (K == Runs::kQuad) {
    for (int t = 0; t < kQuad; ++t) row[t] = p;
  } else if constexpr (K == Runs::kBlock) {
    for (int t = 0; t < kBlock; ++t) row[t] = p;
  } else {
    for (int done = 0; done < len; done += kBlock) {
      for (int t = 0; t < kBlock; ++t) row[done + t] = p;
    }
  }
}

// One stretched row into row.
template <Runs K>
[[gnu::noinline]] void StretchRow(Pixel* __restrict row, const Pixel* __restrict in,
                                  const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    Store<K>(row, r.len, in[r.src]);
    row += r.len;
  }
}

// The mask of a keyed row (all ones where the source pixel is opaque, 0
// where it is transparent), stretched like the row; returns how many runs
// are transparent.
template <Runs K>
[[gnu::noinline]] size_t MaskRow(Pixel* __restrict mask, const Pixel* __restrict in,
                                 const std::vector<Run>& runs, const ColourKey& key) {
  size_t cleared = 0;
  for (const Run& r : runs) {
    const Pixel clear = Transparent(in[r.src], key) ? 1 : 0;
    cleared += clear;
    Store<K>(mask, r.len, clear - 1);
    mask += r.len;
  }
  return cleared;
}

// Each row copy returns whether it changed a pixel of out; `Compare` off,
// it does not look and says true.

// A gathered row straight into the destination.
template <bool Compare>
[[gnu::noinline]] bool GatherRow(Pixel* __restrict out, const Pixel* __restrict in,
                                 const std::vector<int>& columns) {
  const size_t n = columns.size();
  const int* __restrict m = columns.data();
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

// A gathered keyed row straight into the destination.
template <bool Compare>
[[gnu::noinline]] bool GatherKeyedRow(Pixel* __restrict out, const Pixel* __restrict in,
                                      const std::vector<int>& columns, const ColourKey& key) {
  const size_t n = columns.size();
  const int* __restrict m = columns.data();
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

// out[j] = line[j] where mask[j] is all ones, and stays where it is 0;
// four pixels at a time (the compiler does not vectorise this loop itself).
template <bool Compare>
[[gnu::noinline]] bool SelectRow(Pixel* __restrict out, const Pixel* __restrict line,
                                 const Pixel* __restrict mask, size_t n) {
  using Quad = Pixel __attribute__((vector_size(16)));
  Quad diff{};
  size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    Quad o, l, m;
    std::memcpy(&o, out + j, sizeof o);
    std::memcpy(&l, line + j, sizeof l);
    std::memcpy(&m, mask + j, sizeof m);
    const Quad q = (l & m) | (o & ~m);
    if constexpr (Compare) diff |= o ^ q;
    std::memcpy(out + j, &q, sizeof q);
  }
  Pixel d = diff[0] | diff[1] | diff[2] | diff[3];
  for (; j < n; ++j) {
    const Pixel q = (line[j] & mask[j]) | (out[j] & ~mask[j]);
    d |= out[j] ^ q;
    out[j] = q;
  }
  return !Compare || d != 0;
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

// Rows that really changed, as bands of the written span; a band grows by
// rows next to it, up or down, and spans the columns changed in any of them.
class ChangedRows {
 public:
  ChangedRows(std::vector<Rect>* bands, int x0, int x1) : bands_(bands), x0_(x0), x1_(x1) {}
  void Row(int y, bool changed) {
    if (changed) {
      Columns(y, x0_, x1_);
    } else {
      open_ = false;
    }
  }
  // Row y changed in columns x0..x1-1 only.
  void Columns(int y, int x0, int x1) {
    if (bands_ == nullptr) return;
    Rect* band = open_ ? &bands_->back() : nullptr;
    if (band != nullptr && (y == band->y1 || y + 1 == band->y0)) {
      band->y0 = std::min(band->y0, y);
      band->y1 = std::max(band->y1, y + 1);
      band->x0 = std::min(band->x0, x0);
      band->x1 = std::max(band->x1, x1);
    } else {
      bands_->push_back({x0, y, x1, y + 1});
      open_ = true;
    }
  }

 private:
  std::vector<Rect>* bands_;
  int x0_, x1_;
  bool open_ = false;
};

RowInk Within(RowInk r, int x0, int x1) {
  r.x0 = std::max(r.x0, x0);
  r.x1 = std::min(r.x1, x1);
  return r.Empty() ? RowInk{} : r;
}

RowInk Shifted(RowInk r, int by) { return r.Empty() ? r : RowInk{r.x0 + by, r.x1 + by}; }

// The smallest run holding what of r lies outside x0..x1-1.
RowInk Outside(RowInk r, int x0, int x1) {
  if (r.Empty() || (r.x0 >= x0 && r.x1 <= x1)) return {};
  if (r.x1 <= x0 || r.x0 >= x1) return r;
  if (r.x0 < x0 && r.x1 > x1) return r;
  return r.x0 < x0 ? RowInk{r.x0, x0} : RowInk{x1, r.x1};
}

// Where rows a and b of n pixels differ: [*first, *last), or false when they
// do not. Whole blocks go through memcmp, far faster than a pixel loop.
bool DifferingColumns(const Pixel* a, const Pixel* b, size_t n, size_t* first, size_t* last) {
  if (std::memcmp(a, b, n * sizeof(Pixel)) == 0) return false;
  constexpr size_t kSpan = 256;  // pixels compared in one call
  constexpr size_t kBytes = kSpan * sizeof(Pixel);
  size_t lo = 0;
  while (n - lo > kSpan && std::memcmp(a + lo, b + lo, kBytes) == 0) lo += kSpan;
  while (a[lo] == b[lo]) ++lo;
  size_t hi = n;
  while (hi - lo > kSpan && std::memcmp(a + hi - kSpan, b + hi - kSpan, kBytes) == 0) hi -= kSpan;
  while (a[hi - 1] == b[hi - 1]) --hi;
  *first = lo;
  *last = hi;
  return true;
}

// Stretched or keyed rows between planes apart. The rows below the first
// of those reading one source row copy that row (a vertical stretch costs a
// copy a row). With long runs the source row is stretched once into a row
// buffer, block by block, and a keyed one also gets the stretched mask of
// its opaque pixels, through which each row showing it is merged. xs.src
// holds columns relative to src.originX.
template <bool Compare>
void CopyRowsStretched(const DstPlane& dst, const Span& xs, const Span& ys, const SrcPlane& src,
                       const ColourKey& key, ChangedRows* rows) {
  const size_t n = xs.src.size();
  const size_t bytes = n * sizeof(Pixel);
  thread_local std::vector<Pixel> buffer, mask;
  thread_local std::vector<Run> runs;
  bool blocks = false;
  Runs kind = Runs::kLong;
  if (!xs.unscaled) {
    kind = RunsOf(MakeRuns(xs.src, runs));
    blocks = runs.size() * kLongRun <= n;
  }
  const auto stretch = kind == Runs::kQuad    ? StretchRow<Runs::kQuad>
                       : kind == Runs::kBlock ? StretchRow<Runs::kBlock>
                                              : StretchRow<Runs::kLong>;
  const auto maskRow = kind == Runs::kQuad    ? MaskRow<Runs::kQuad>
                       : kind == Runs::kBlock ? MaskRow<Runs::kBlock>
                                              : MaskRow<Runs::kLong>;
  if (blocks && buffer.size() < n + kBlock) buffer.resize(n + kBlock);
  if (blocks && key.on && mask.size() < n + kBlock) mask.resize(n + kBlock);
  const Pixel* line = nullptr;  // what the rows reading the current source row get
  bool opaque = false, clear = false;  // some pixel of that row is opaque, transparent
  for (size_t k = 0; k < ys.src.size(); ++k) {
    const int y = static_cast<int>(ys.first + k);
    Pixel* out = dst.Row(y) + (xs.first - dst.originX);
    const Pixel* in = src.Row(ys.src[k]);
    const bool next = k == 0 || ys.src[k] != ys.src[k - 1];
    bool changed = true;
    if (key.on && !blocks) {
      changed = GatherKeyedRow<Compare>(out, in, xs.src, key);
    } else if (key.on) {
      if (next) {
        stretch(buffer.data(), in, runs);
        const size_t cleared = maskRow(mask.data(), in, runs, key);
        opaque = cleared < runs.size();
        clear = cleared > 0;
      }
      if (!opaque)
        changed = false;
      else if (!clear)
        changed = CopyRowApart<Compare>(out, buffer.data(), bytes);
      else
        changed = SelectRow<Compare>(out, buffer.data(), mask.data(), n);
    } else if (!next) {
      changed = CopyRowApart<Compare>(out, line, bytes);
    } else if (blocks) {
      stretch(buffer.data(), in, runs);
      line = buffer.data();
      changed = CopyRowApart<Compare>(out, line, bytes);
    } else {
      changed = GatherRow<Compare>(out, in, xs.src);
      line = out;
    }
    if constexpr (Compare) rows->Row(y, changed);
  }
}

// The rows, as source rows, copied in an order that never reads a row
// already overwritten when source and destination share pixels.
// xs.src holds columns relative to src.originX. With rows given, source and
// destination are apart, the rows go top down, and each is compared as it
// is copied. overlapping: a row may be read from pixels of the same row.
template <bool Compare>
void CopyRows(const DstPlane& dst, const Span& xs, const Span& ys, const SrcPlane& src,
              const ColourKey& key, bool bottomUp, ChangedRows* rows = nullptr,
              bool overlapping = false) {
  // Only planes apart are stretched or keyed (shared ones go through a
  // snapshot first).
  if (key.on || !xs.unscaled) {
    CopyRowsStretched<Compare>(dst, xs, ys, src, key, rows);
    return;
  }
  const size_t count = ys.src.size();
  const size_t bytes = xs.src.size() * sizeof(Pixel);
  for (size_t k = 0; k < count; ++k) {
    const size_t r = bottomUp ? count - 1 - k : k;
    const int y = static_cast<int>(ys.first + r);
    Pixel* out = dst.Row(y) + (xs.first - dst.originX);
    const Pixel* in = src.Row(ys.src[r]);
    bool changed = true;
    if constexpr (Compare) {
      changed = CopyRowApart<true>(out, in + xs.src.front(), bytes);
    } else if (overlapping) {
      std::memmove(out, in + xs.src.front(), bytes);
    } else {
      std::memcpy(out, in + xs.src.front(), bytes);
    }
    if constexpr (Compare) rows->Row(y, changed);
  }
}

// In place: a blit maps its columns once and reads them once.
const Span& Local(Span& span, int originX) {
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
  // Kept from blit to blit, so that a frame's blits allocate nothing.
  thread_local Span xs, ys;
  MapAxis(xs, dx, dw, sx, sw, dst.clip.x0, dst.clip.x1, src.clip.x0, src.clip.x1);
  if (xs.Empty()) return {};
  MapAxis(ys, dy, dh, sy, sh, dst.clip.y0, dst.clip.y1, src.clip.y0, src.clip.y1);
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

Rect MoveWithin(const DstPlane& plane, std::vector<RowInk>& ink, int64_t dx, int64_t dy, int64_t w,
                int64_t h, int64_t sx, int64_t sy, std::vector<Rect>* changed) {
  if (!plane.Valid() || w <= 0 || h <= 0) return {};
  const Rect& c = plane.clip;
  const int64_t ox = dx - sx, oy = dy - sy;
  const int64_t x0 = std::max({dx, int64_t{c.x0}, c.x0 + ox});
  const int64_t x1 = std::min({dx + w, int64_t{c.x1}, c.x1 + ox});
  const int64_t y0 = std::max({dy, int64_t{c.y0}, c.y0 + oy});
  const int64_t y1 = std::min({dy + h, int64_t{c.y1}, c.y1 + oy});
  if (x0 >= x1 || y0 >= y1) return {};
  const Rect written{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                     static_cast<int>(y1)};
  const int shift = static_cast<int>(ox);
  ChangedRows rows(changed, written.x0, written.x1);
  // Walking against the move reads every row, and its ink, before it is
  // overwritten.
  const bool up = oy <= 0;
  for (int64_t k = 0; k < y1 - y0; ++k) {
    const int y = static_cast<int>(up ? y0 + k : y1 - 1 - k);
    const int from = static_cast<int>(y - oy);
    RowInk& here = ink[static_cast<size_t>(y - plane.originY)];
    const RowInk there = ink[static_cast<size_t>(from - plane.originY)];
    // What arrives, in this row's columns, and what the written span leaves.
    const RowInk arriving = Shifted(Within(there, written.x0 - shift, written.x1 - shift), shift);
    const RowInk covered = Within(here, written.x0, written.x1);
    const RowInk work = covered.Joined(arriving);
    here = Outside(here, written.x0, written.x1).Joined(arriving);
    // Outside the work both rows are black, so they already agree.
    if (work.Empty()) {
      rows.Row(y, false);
      continue;
    }
    Pixel* out = plane.Row(y) + (work.x0 - plane.originX);
    const Pixel* in = plane.Row(from) + (work.x0 - shift - plane.originX);
    size_t first = 0, last = 0;
    if (!DifferingColumns(out, in, static_cast<size_t>(work.x1 - work.x0), &first, &last)) {
      rows.Row(y, false);
      continue;
    }
    // The row may overlap itself when the band moves sideways.
    std::memmove(out + first, in + first, (last - first) * sizeof(Pixel));
    rows.Columns(y, work.x0 + static_cast<int>(first), work.x0 + static_cast<int>(last));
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
