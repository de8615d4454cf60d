#pragma once
// The scenes' own entry points inside the saver engine.

#include <cstdint>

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

// Sets up scene n (1 to 5): scale factors, start values, sheets and loop.
void SetUpScene(int16_t n, ChangeObjects& change);

}  // namespace kv::scene
