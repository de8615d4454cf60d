#pragma once
// Where the control library's primary surface lands: the forms runtime
// installs one of these so that blits to the primary reach the window whose
// handle the primary (or its clipper) was given, clipped to that window.

#include <cstdint>

#include "platform/gdi/image.h"

namespace kv::dd {

class ScreenTarget {
 public:
  virtual ~ScreenTarget() = default;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // The client-area image of window hwnd and its top-left corner on the
  // screen; null when hwnd names no loaded window.
  virtual gdi::Image* WindowImage(int32_t hwnd, int* screenX, int* screenY) = 0;
  // The given rectangle (in the window's client pixels) changed.
  virtual void WindowChanged(int32_t hwnd, int x, int y, int w, int h) = 0;
  // A number that moves whenever the window's client image may have changed
  // (drawing, a new size, a reported change), so that a copy to the screen
  // can tell that the image still holds what it last put there. A target
  // that cannot tell returns a new number every time.
  virtual uint64_t WindowVersion(int32_t /*hwnd*/) { return ++unknownVersion_; }

 private:
  uint64_t unknownVersion_ = 0;
};

// Installed by the forms runtime; null means no display (creation fails).
void SetScreenTarget(ScreenTarget* target);
ScreenTarget* GetScreenTarget();

}  // namespace kv::dd
