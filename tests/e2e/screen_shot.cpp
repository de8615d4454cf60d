/*
 * Takes screenshots of an X display and measures how they differ. GrabScreen runs ImageMagick's
 * import on the root window into a PPM file, and LoadPpm decodes it into pixels packed as
 * 0xRRGGBB; WaitForScreen repeats that until the caller's test holds. Differences counts changed
 * pixels, and NonBlack and DifferenceBox share BoxWhere to find bounding boxes, which Union
 * merges.
 */
#include "tests/e2e/screen_shot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/e2e/child.h"

namespace kv::e2e {
namespace {

constexpr int kShotMs = 15000;

// PPM headers may hold # comment lines between their numbers; these are skipped before each
// number.
bool ReadToken(std::istream& in, int* value) {
  in >> std::ws;
  while (in.peek() == '#') {
    std::string comment;
    std::getline(in, comment);
    in >> std::ws;
  }
  return static_cast<bool>(in >> *value);
}

}  // namespace

bool LoadPpm(const std::string& file, gdi::Image* out) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  if (!(in >> magic) || magic != "P6" || !ReadToken(in, &w) || !ReadToken(in, &h) ||
      !ReadToken(in, &max) || (max != 255 && max != 65535) || w <= 0 || h <= 0)
    return false;
  // Exactly one whitespace byte separates the header from the raster, so only one is consumed.
  in.get();  // the one blank after the header
  const size_t sample = max == 255 ? 1 : 2;  // 16-bit samples: the high byte first
  std::string bytes(static_cast<size_t>(w) * h * 3 * sample, '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  *out = gdi::Image(w, h);
  for (size_t i = 0; i < out->pixels.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i * 3 * sample);
    // With 16-bit samples the high bytes sit at offsets 0, 2 and 4, so bytes 12 34 56 78 9A BC
    // become 0x12569A.
    out->pixels[i] = (gdi::Pixel{p[0]} << 16) | (gdi::Pixel{p[sample]} << 8) | p[2 * sample];
  }
  return true;
}

bool GrabScreen(const std::string& display, const std::string& file, gdi::Image* out) {
  // Removing the old file keeps a failed import from leaving a stale shot for LoadPpm.
  std::remove(file.c_str());
  const int code = RunToEnd({"import", "-display", display, "-window", "root", "-depth", "8", "ppm:" + file}, {}, kShotMs);
  return code == 0 && LoadPpm(file, out);
}

bool WaitForScreen(const std::string& display, const std::string& file, int timeoutMs,
                   const std::function<bool(const gdi::Image&)>& done, gdi::Image* last) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A do-while takes at least one shot even with a zero timeout, pausing 50 ms between tries.
  do {
    if (GrabScreen(display, file, last) && done(*last)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

long Differences(const gdi::Image& a, const gdi::Image& b, const Box& ignore) {
  // Images of different sizes count as wholly different: 320x240 against 100x60 gives 76800.
  if (a.width != b.width || a.height != b.height) return static_cast<long>(std::max(a.pixels.size(), b.pixels.size()));
  long count = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) != b.At(x, y) && !ignore.Contains(x, y)) ++count;
    }
  }
  return count;
}

namespace {
template <typename Pred>
Box BoxWhere(int width, int height, Pred pred) {
  // Bounds start inverted; if no pixel matches, x1 stays -1 and the result is an empty Box.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!pred(x, y)) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
}  // namespace

Box NonBlack(const gdi::Image& image) {
  // Only the low 24 colour bits count, so a pixel is black whatever its top byte holds.
  return BoxWhere(image.width, image.height, [&](int x, int y) { return (image.At(x, y) & 0xFFFFFFu) != 0; });
}

Box DifferenceBox(const gdi::Image& a, const gdi::Image& b, int margin) {
  if (a.width != b.width || a.height != b.height) return {0, 0, a.width, a.height};
  Box box = BoxWhere(a.width, a.height, [&](int x, int y) { return a.At(x, y) != b.At(x, y); });
  if (box.Empty()) return box;
  // The margin is not clipped, so the box may start at a negative position or run past the edges.
  return {box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin};
}

Box Union(const Box& a, const Box& b) {
  // An empty box is skipped rather than pulling the union toward the origin.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace kv::e2e
