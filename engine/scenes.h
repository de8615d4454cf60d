#pragma once
// The scenes' own entry points inside the saver engine.

#include <cstdint>

#include "engine/scene_blit.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/image.h"

namespace kv::scene {

// One frame of each scene, drawn on the back buffer.
void DrawScene1();
void RunnerFrame();  // scene 1's runner, inside DrawScene1
void DrawScene2();
void DrawScene3();
void DrawScene4();
void DrawScene5();

// The objects one scene change holds: the picture loaded last, and the one
// surface description and colour key that its set-up and sky copy share.
struct ChangeObjects {
  gdi::Picture picture;
  dd::DDSurfaceDesc desc;
  dd::DDColorKey key;
};

// The wipe at wipe row y (372 down to 0): the band that moves up (its
// source; it lands at 0, 0) and the backdrop strip, from and to. a is the
// backdrop's factor: 1.25 for scene 1's larger backdrop, 1 otherwise.
Rect WipeBand(int16_t y);
struct Strip {
  Rect from, to;
};
Strip WipeStrip(int16_t y, float a);

// Sets up scene n (1 to 5): scale factors, start values, sheets and loop.
void SetUpScene(int16_t n, ChangeObjects& change);

}  // namespace kv::scene
