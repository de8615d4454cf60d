/*
 * Paints window images onto a black screen from the bottom of the list up, so each window covers
 * those below it, and clips each window to the screen before copying its rows. ComposeScreen
 * builds a fresh image through ComposeScreenInto, which allocates only when the size differs and
 * otherwise clears the existing pixels.
 */
#include "platform/backend/headless/compose.h"

#include <algorithm>
#include <cstring>

namespace kv::backend {
namespace {

void DrawWindow(gdi::Image& screen, const WindowView& window) {
  const gdi::Image& image = *window.image;
  const int left = std::max(0, window.x);
  const int right = std::min(screen.width, window.x + image.width);
  const int top = std::max(0, window.y);
  const int bottom = std::min(screen.height, window.y + image.height);
  // A window wholly left or right of the screen gives left >= right and returns here; one wholly
  // above or below gives top >= bottom, so the row loop does not run.
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    const gdi::Pixel* from = image.Row(y - window.y) + (left - window.x);
    std::copy(from, from + (right - left), screen.Row(y) + left);
  }
}

}  // namespace

gdi::Image ComposeScreen(int width, int height, const std::vector<WindowView>& topFirst) {
  gdi::Image screen;
  ComposeScreenInto(screen, width, height, topFirst);
  return screen;
}

void ComposeScreenInto(gdi::Image& screen, int width, int height,
                       const std::vector<WindowView>& topFirst) {
  if (screen.width != width || screen.height != height) {
    screen = gdi::Image(width, height, 0);
  } else if (!screen.pixels.empty()) {
    std::memset(screen.pixels.data(), 0, screen.pixels.size() * sizeof(gdi::Pixel));  // black
  }
  for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
    if (it->image && it->image->width > 0 && it->image->height > 0) DrawWindow(screen, *it);
  }
}

}  // namespace kv::backend
