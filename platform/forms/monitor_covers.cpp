/*
 * Works out which parts of the monitors lie outside the full-screen window, and keeps one black
 * cover window for each such part. UncoveredParts subtracts the covered rectangle from each
 * monitor that has a size and drops any piece that repeats another or lies inside one.
 * MonitorCovers::Update then matches those rectangles against the existing covers. A cover whose
 * rectangle matches exactly is reused; every other rectangle gets a new cover with a fresh handle.
 * AppendViews and Contains read the resulting list.
 */
#include "platform/forms/monitor_covers.h"

#include <algorithm>

namespace kv::forms::detail {
namespace {

bool Inside(const gdi::Rect& outer, const gdi::Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool Same(const gdi::Rect& a, const gdi::Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// m minus c: the bands above and below c across m, then left and right of c
// between them.
void Subtract(const gdi::Rect& m, const gdi::Rect& c, std::vector<gdi::Rect>* out) {
  // Intersection of m and c. For m {0,0,100,100} and c {20,30,50,40}, x0=20, x1=70, y0=30 and
  // y1=70. That gives a top band {0,0,100,30}, a bottom band {0,70,100,30}, a left piece
  // {0,30,20,40} and a right piece {70,30,30,40}.
  const int x0 = std::max(m.x, c.x), x1 = std::min(m.x + m.w, c.x + c.w);
  const int y0 = std::max(m.y, c.y), y1 = std::min(m.y + m.h, c.y + c.h);
  // Rectangles that only touch edges give x0 == x1 or y0 == y1, so they count as not overlapping
  // and the whole monitor is kept.
  if (x0 >= x1 || y0 >= y1) {
    out->push_back(m);
    return;
  }
  if (y0 > m.y) out->push_back({m.x, m.y, m.w, y0 - m.y});
  if (y1 < m.y + m.h) out->push_back({m.x, y1, m.w, m.y + m.h - y1});
  // The side pieces span only the intersection's height, so they never overlap the full-width
  // bands.
  if (x0 > m.x) out->push_back({m.x, y0, x0 - m.x, y1 - y0});
  if (x1 < m.x + m.w) out->push_back({x1, y0, m.x + m.w - x1, y1 - y0});
}

}  // namespace

std::vector<gdi::Rect> UncoveredParts(const std::vector<backend::Monitor>& monitors,
                                      const gdi::Rect& covered) {
  std::vector<gdi::Rect> pieces;
  for (const backend::Monitor& m : monitors) {
    if (m.width <= 0 || m.height <= 0) continue;
    Subtract({m.x, m.y, m.width, m.height}, covered, &pieces);
  }
  // Mirrored monitors give the same piece twice, or one inside another.
  std::vector<gdi::Rect> kept;
  for (size_t i = 0; i < pieces.size(); ++i) {
    bool redundant = false;
    for (size_t j = 0; j < pieces.size() && !redundant; ++j) {
      if (i == j || !Inside(pieces[j], pieces[i])) continue;
      // A piece strictly inside another is dropped. Among identical pieces only the lowest index
      // survives: with pieces A, A, index 0 sees j=1 > i and is kept, while index 1 sees j=0 < i
      // and is dropped.
      redundant = !Same(pieces[i], pieces[j]) || j < i;
    }
    if (!redundant) kept.push_back(pieces[i]);
  }
  return kept;
}

bool MonitorCovers::Update(const std::vector<gdi::Rect>& parts, int32_t* nextHwnd) {
  // The comparison is by position, so the same rectangles in a different order still count as a
  // change.
  const bool same = parts.size() == covers_.size() &&
                    std::equal(parts.begin(), parts.end(), covers_.begin(),
                               [](const gdi::Rect& r, const Cover& c) { return Same(r, c.rect); });
  if (same) return false;
  std::vector<Cover> next;
  for (const gdi::Rect& r : parts) {
    // A matching cover keeps its handle and image. Erasing it means a repeated rectangle in parts
    // cannot claim the same cover twice.
    auto old = std::find_if(covers_.begin(), covers_.end(), [&](const Cover& c) { return Same(c.rect, r); });
    if (old != covers_.end()) {
      next.push_back(std::move(*old));
      covers_.erase(old);
      continue;
    }
    Cover c;
    // The counter is shared with RuntimeState::Register, which also steps by 4, so covers and
    // forms draw handles from one sequence.
    c.hwnd = *nextHwnd;
    *nextHwnd += 4;
    c.rect = r;
    c.image = gdi::Image(r.w, r.h, 0);  // black, drawn once
    next.push_back(std::move(c));
  }
  // Old covers that matched no rectangle are destroyed here.
  covers_ = std::move(next);
  return true;
}

void MonitorCovers::AppendViews(bool topmost, std::vector<backend::WindowView>* views) const {
  for (const Cover& c : covers_) {
    backend::WindowView v;
    v.hwnd = c.hwnd;
    v.x = c.rect.x;
    v.y = c.rect.y;
    // The view points into covers_, so it stays valid only until the next Update replaces the
    // list.
    v.image = &c.image;
    v.topmost = topmost;
    views->push_back(v);
  }
}

// Half-open test: a point on the right or bottom edge is outside the cover.
bool MonitorCovers::Contains(int x, int y) const {
  return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& c) {
    return x >= c.rect.x && y >= c.rect.y && x < c.rect.x + c.rect.w && y < c.rect.y + c.rect.h;
  });
}

}  // namespace kv::forms::detail
