#pragma once
// A fake screen with one window and helpers to make and read surfaces.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/runtime/errors.h"

namespace kv::dd::testing {

struct Change {
  int32_t hwnd, x, y, w, h;
  bool operator==(const Change&) const = default;
};

// An image's pixels, wherever they live (a surface of the screen's size
// keeps no pixels vector).
inline std::vector<gdi::Pixel> PixelsOf(const gdi::Image& image) {
  return {image.Data(), image.Data() + image.PixelCount()};
}

class FakeScreen : public ScreenTarget {
 public:
  int width = 64, height = 48;
  int32_t hwnd = 7;
  int windowX = 5, windowY = 4;
  gdi::Image window{20, 10, 0x111111};
  std::vector<Change> changes;

  int ScreenWidth() override { return width; }
  int ScreenHeight() override { return height; }
  gdi::Image* WindowImage(int32_t h, int* x, int* y) override {
    if (h != hwnd) return nullptr;
    *x = windowX;
    *y = windowY;
    return &window;
  }
  void WindowChanged(int32_t h, int x, int y, int w, int hh) override {
    changes.push_back({h, x, y, w, hh});
    ++version;
  }
  // With tracked, the window's version moves with each reported change (or
  // by hand); without, it is unknown and moves at every question.
  uint64_t WindowVersion(int32_t h) override { return tracked ? version : ScreenTarget::WindowVersion(h); }
  bool tracked = false;
  uint64_t version = 0;
};

class DDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenTarget(&screen);
    dd = DDCreator().DirectDrawCreate(nullptr);
  }
  void TearDown() override {
    Faults::Reset();
    SetScreenTarget(nullptr);
  }

  std::shared_ptr<DDSurface> Plain(int w, int h) {
    DDSurfaceDesc desc;
    desc.Flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.Caps.Caps = DDSCAPS_OFFSCREENPLAIN;
    desc.Width = w;
    desc.Height = h;
    return dd->CreateSurface(desc);
  }
  std::shared_ptr<DDSurface> Primary() {
    DDSurfaceDesc desc;
    desc.Flags = DDSD_CAPS;
    desc.Caps.Caps = DDSCAPS_PRIMARYSURFACE;
    return dd->CreateSurface(desc);
  }
  // A surface whose pixel (x, y) is (y + 1) * 100 + x + 1: no black, all distinct.
  std::shared_ptr<DDSurface> Numbered(int w, int h) {
    auto image = std::make_shared<gdi::Image>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image->At(x, y) = Num(x, y);
    return dd->CreateSurfaceFromPicture(image);
  }
  static gdi::Pixel Num(int x, int y) { return static_cast<gdi::Pixel>((y + 1) * 100 + x + 1); }
  std::shared_ptr<DDSurface> Filled(int w, int h, gdi::Pixel colour) {
    return dd->CreateSurfaceFromPicture(std::make_shared<gdi::Image>(w, h, colour));
  }

  FakeScreen screen;
  std::shared_ptr<DDObject> dd;
};

// Runs work and returns the number it raised (0 when it raised nothing).
template <class F>
int32_t RaisedBy(F&& work) {
  try {
    work();
  } catch (const rt::RuntimeError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace kv::dd::testing
