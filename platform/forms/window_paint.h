#pragma once
// Internal: the geometry of a top-level window and its composition into
// one image (frame, caption bar, client image, controls), incrementally by
// the damaged rectangle.

#include <vector>

#include "platform/backend/backend.h"
#include "platform/forms/classic_look.h"
#include "platform/forms/form.h"

namespace kv::forms::detail {

inline constexpr int kCaptionHeight = 18;

struct FormGeometry {
  gdi::Rect outer;   // on the screen, pixels
  int border = 0;
  int caption = 0;   // caption bar height, 0 when there is none
  gdi::Rect client;  // inside the window image
};
FormGeometry ComputeGeometry(const Form& form, int screenW, int screenH);

// Composes the form's damage and returns the changed rectangles (window
// pixels), none when nothing changed. Decides whether the client image is
// shown directly (a frameless window with no visible controls).
std::vector<gdi::Rect> ComposeWindow(Form& form, bool active);
backend::WindowView ViewOf(Form& form);

// Paints the visible children of container into window, whose client area
// of the container starts at (ox, oy), touching only pixels inside clip.
void PaintChildren(Container& container, gdi::Image& window, int ox, int oy,
                   const gdi::Rect& clip);

// The control's rectangle in its window's image.
gdi::Rect WindowRectOf(const Control& control);

}  // namespace kv::forms::detail
