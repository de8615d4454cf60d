#pragma once
// Screenshots of an X display (ImageMagick's import of the root window) and
// the pixel checks the end-to-end tests make on them.

#include <functional>
#include <string>

#include "platform/gdi/image.h"

namespace kv::e2e {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The whole root window of display, through file (a .ppm path).
bool GrabScreen(const std::string& display, const std::string& file, gdi::Image* out);
// A 24-bit binary PPM as written by import.
bool LoadPpm(const std::string& file, gdi::Image* out);

// Takes shots until done(shot) holds or timeoutMs pass; the last shot stays in *last.
bool WaitForScreen(const std::string& display, const std::string& file, int timeoutMs,
                   const std::function<bool(const gdi::Image&)>& done, gdi::Image* last);

// Pixels that differ, not counting those inside ignore.
long Differences(const gdi::Image& a, const gdi::Image& b, const Box& ignore = {});
// The smallest box holding every pixel that is not black (empty when none).
Box NonBlack(const gdi::Image& image);
// The smallest box holding every pixel where a and b differ, grown by margin.
Box DifferenceBox(const gdi::Image& a, const gdi::Image& b, int margin);
Box Union(const Box& a, const Box& b);

}  // namespace kv::e2e
