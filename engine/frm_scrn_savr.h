#pragma once
// The saver window: full screen, black, borderless, on which the scenes are
// shown; it sees every key first.

#include <cstdint>

#include "platform/forms/forms.h"

namespace kv {

class FrmScrnSavr : public forms::Form {
 public:
  FrmScrnSavr();

  forms::Timer SceneTimer{*this};

  void OnLoad() override;
  void OnQueryUnload(int& cancel, int unloadMode) override;

  // The mouse origin in twips; not taken while either is 0.
  int16_t miMouseX = 0;
  int16_t miMouseY = 0;
  int16_t mbKeyReleased = 0;
};

}  // namespace kv
