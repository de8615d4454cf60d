#pragma once
// The saver window: full screen, black, borderless, on which the scenes are
// shown; it sees every key first. Input on it ends the saver (through the
// password prompt when protection is on); keypad minus and plus change the
// volume while sound is on, keypad star skips to the next scene.

#include <cstdint>

#include "platform/forms/forms.h"

namespace kv {

class FrmScrnSavr : public forms::Form {
 public:
  FrmScrnSavr();

  forms::Timer SceneTimer{*this};

  void OnLoad() override;
  void OnQueryUnload(int& cancel, int unloadMode) override;
  void OnMouseMove(int button, int shift, float x, float y) override;
  void OnMouseDown(int button, int shift, float x, float y) override;
  void OnKeyDown(int& keyCode, int shift) override;
  void OnKeyUp(int& keyCode, int shift) override;

  // Restarts the running scene's loop sound so that a changed glVolume is heard.
  void AdjustBackgroundVolume();
  // Ends the saver, after the password prompt when protection is on.
  void EndScreensaver();

  // The mouse origin in twips; not taken while either is 0. Wider than the
  // other counters: a screen beyond 2184 pixels has positions past 32767 twips.
  int32_t miMouseX = 0;
  int32_t miMouseY = 0;
  int16_t mbKeyReleased = 0;

 private:
  void SceneTimerTick();
  void StepVolume(int32_t delta);
  void ClearOrigin();
  // The prompt's answer, when it lets the saver go on.
  [[noreturn]] void EndAndSaveVolume();
};

}  // namespace kv
