// The per-frame drawing of the current scene, and the program's chances.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scenes.h"
#include "platform/runtime/random.h"

namespace kv {

void DrawScene() {
  Saver().glRefNumber = 7;
  switch (Saver().giScene) {
    case 1: scene::DrawScene1(); break;
    case 2: scene::DrawScene2(); break;
    case 3: scene::DrawScene3(); break;
    case 4: scene::DrawScene4(); break;
    case 5: scene::DrawScene5(); break;
    default: break;  // a first change broken off before it chose a scene
  }
}

int16_t RandInteger(int16_t low, int16_t high) {
  SetLastProc("RandInteger");
  return rt::RandInteger(low, high);
}

}  // namespace kv
