#pragma once
// The saver engine's module variables. Integers keep the widths the program
// gives them: 16-bit flags hold True as -1 and False as 0.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ddraw/ddraw.h"

namespace kv {

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

using Surface = std::shared_ptr<dd::DDSurface>;

struct SaverState {
  // Modes and flags.
  int16_t gbConfigMode = 0;
  int16_t gbSceneReady = 0;
  int16_t gbTopMost = 0;
  int16_t gbAboutFromSetup = 0;
  int16_t gbSplashDone = 0;
  int16_t gbIgnoreKeys = 0;
  int16_t gbIgnoreMouse = 0;
  int16_t gbSkySaved = 0;
  int16_t gbUnloadRequested = 0;
  // The password prompt or its notice is open: input meanwhile must not
  // start another one inside it.
  int16_t gbPasswordOpen = 0;
  int32_t glPlatformId = 0;  // 2 is the NT platform

  // Diagnostics of the error report.
  std::string gsLastProc;
  int32_t glRefNumber = 0;

  // Settings held outside the setup dialog.
  std::string gsPath;
  int16_t giPWProtected = 0;
  int32_t glPassnum = 0;
  int32_t glSavedPassnum = 0;
  int32_t glVolume = 0;

  // Drawing size and pacing.
  int16_t giScreenWidth = 0;
  int16_t giScreenHeight = 0;
  int16_t giOffsetX = 0;
  int16_t giOffsetY = 0;
  int16_t giFrameDelay = 0;
  int32_t glFrameCount = 0;
  int32_t glFPSStart = 0;
  int32_t glFPS = 0;

  // Scenes.
  int16_t giScene = 0;
  int16_t giLogoCount = 0;
  int16_t giSceneMinuteCount = 0;
  int16_t giPassResult = 0;
  float gsngScaleX = 0, gsngScaleY = 0;
  float gsngWipeScaleX = 0, gsngWipeScaleY = 0;

  // Display objects, kept for the run.
  std::shared_ptr<dd::DDObject> goDirectDraw;
  Surface goPrimary;
  Surface goBackBuffer;
  // The digit strip that DrawNumber reads; no step of the program makes it.
  Surface goNumbers;

  // Scene surfaces; each may be absent.
  Surface goBackdrop, goSkySave;
  Surface goRFlame, goLFlame, goLTorch, goRTorch, goLeftSouls, goRightSouls, goPortal;
  Surface goSky1, goSky2, goRunner, goRunnerSave, goLava1, goLava2;
  Surface goZombies;
  Surface goSc3Sky, goSc3LeftPlat, goSc3RightPlat, goSc3Torch;
  Surface goSc4Sprite1, goSc4Sprite2;
  Surface goSc5Sprite1, goSc5Sprite2, goSc5Sprite3;
};

}  // namespace kv
