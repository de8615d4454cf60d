#pragma once
// Internal: the plain black windows that cover every monitor, or part of
// one, that the full-screen window does not, for as long as it is shown. A
// saver drawing on one screen must blank the others, and input over them
// is the full-screen window's. They are drawn once and stacked just below
// the full-screen window; they follow the monitors as these come, go or
// change size.

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"

namespace kv::forms::detail {

// What of the monitors lies outside covered: the part of each monitor that
// is not in it, as rectangles, none inside another.
std::vector<gdi::Rect> UncoveredParts(const std::vector<backend::Monitor>& monitors,
                                      const gdi::Rect& covered);

class MonitorCovers {
 public:
  // hwnds come from next, which is advanced past the ones taken.
  // False when nothing changed (same rectangles as before).
  bool Update(const std::vector<gdi::Rect>& parts, int32_t* nextHwnd);
  // Views of the covers, stacked as the full-screen window is.
  void AppendViews(bool topmost, std::vector<backend::WindowView>* views) const;
  bool Contains(int x, int y) const;

 private:
  struct Cover {
    int32_t hwnd = 0;
    gdi::Rect rect;
    gdi::Image image;
  };
  std::vector<Cover> covers_;
};

}  // namespace kv::forms::detail
