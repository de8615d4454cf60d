#pragma once
// The parts of an image that changed since someone last looked: a short
// list of rectangles that gives up detail, never coverage. Rectangles that
// overlap or touch merge when their bounding box costs no more than the two
// did apart; past kMaxPieces the list becomes the one box around it all.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace kv::gdi {

class DirtyRects {
 public:
  static constexpr size_t kMaxPieces = 16;

  void Add(const Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    Rect next = r;
    // Absorb every piece the new one meets cheaply; the grown rectangle may
    // then meet others, so go round until nothing merges.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < rects_.size(); ++i) {
        const Rect& d = rects_[i];
        if (Contains(d, next)) return;
        const Rect u = Bounds(d, next);
        if (Area(u) <= Area(d) + Area(next)) {
          next = u;
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
          merged = true;
          break;
        }
      }
    }
    if (rects_.size() < kMaxPieces) {
      rects_.push_back(next);
      return;
    }
    for (const Rect& d : rects_) next = Bounds(d, next);
    rects_.assign(1, next);
  }

  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<Rect>& Rects() const { return rects_; }

  // The smallest rectangle holding every piece (empty when there is none).
  Rect Bounds() const {
    if (rects_.empty()) return {};
    Rect all = rects_.front();
    for (const Rect& d : rects_) all = Bounds(all, d);
    return all;
  }

 private:
  static int64_t Area(const Rect& r) { return int64_t{r.w} * r.h; }
  static bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }
  static Rect Bounds(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
  }

  std::vector<Rect> rects_;
};

}  // namespace kv::gdi
