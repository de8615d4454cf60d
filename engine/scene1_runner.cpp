// Scene 1's runner: a wait, then a run of 37 steps in (with a hop), firing
// in place (or not, by a coin), and off into the distance, shrinking. The
// figure is drawn colour-keyed and erases itself with a save-under copy.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"
#include "platform/runtime/numeric.h"

namespace kv {

void ResetRunner() {
  SetLastProc("ResetRunner");
  auto& c = Scenes();
  c.giRunnerCycle = 0;
  c.giRunnerX = -50;
  c.giRunnerY = 360;
  c.giRunnerStep = -1;
  c.gsngRunnerShrink = 1.0f;
}

namespace scene {
namespace {

constexpr int16_t kEdgeColumns = 75;  // of the cell, shown as it steps in at x = 0
constexpr int16_t kLastColumns = 65;  // of the cell, shown at its last jump

// The figure's rectangle at its current place and size.
Rect Full() {
  const auto& s = Saver();
  const auto& c = Scenes();
  return {Scaled(c.giRunnerX, s.gsngScaleX), Scaled(c.giRunnerY, s.gsngScaleY),
          R(kRunnerW * (s.gsngScaleX / c.gsngRunnerShrink)),
          R(kRunnerH * (s.gsngScaleY / c.gsngRunnerShrink))};
}

// The cut-off figure at the left edge, unshrunk.
Rect Edge() {
  const auto& s = Saver();
  return {0, Scaled(Scenes().giRunnerY, s.gsngScaleY), Scaled(kEdgeColumns, s.gsngScaleX),
          Scaled(kRunnerH, s.gsngScaleY)};
}

Rect AtOrigin(const Rect& r) { return {0, 0, r.w, r.h}; }

void SaveUnder(const Rect& r) {
  auto& s = Saver();
  Copy(s.goRunnerSave, AtOrigin(r), s.goBackBuffer, r);
}

void RestoreUnder(const Rect& r) {
  auto& s = Saver();
  Copy(s.goBackBuffer, r, s.goRunnerSave, AtOrigin(r));
}

void DrawFigure(const Rect& to, const Rect& from) {
  auto& s = Saver();
  Copy(s.goBackBuffer, to, s.goRunner, from, dd::DDBLT_WAIT | dd::DDBLT_KEYSRC);
}

void Countdown() {
  auto& c = Scenes();
  Saver().glRefNumber = 16;
  c.giTeleFarCount = Dec(c.giTeleFarCount);
  if (c.giTeleFarCount < -1) c.giTeleFarCount = -1;
  if (c.giTeleFarCount == 0 && OtherSoundsTicked()) PlayOnce(&SoundState::gsndTeleFar);
  c.giRunnerWait = Dec(c.giRunnerWait);
  if (c.giRunnerWait < 0) c.giRunnerWait = 0;
}

void Fire() {
  auto& c = Scenes();
  const FireChange& change = kFireChanges[c.giRunnerStep - kFirstFireStep];
  if (change.kind == FireChange::kSet) {
    c.giRunnerFireCol = change.col;
    c.giRunnerFireRow = change.row;
  } else {
    c.giRunnerFireCol = rt::AddI(c.giRunnerFireCol, change.col);
  }
  const Rect r = Full();
  SaveUnder(r);
  DrawFigure(r, {c.giRunnerFireCol * kRunnerW, c.giRunnerFireRow * kRunnerH, kRunnerW, kRunnerH});
  if (OtherSoundsTicked()) {
    if (c.giRunnerStep == kGun1Step) PlayOnce(&SoundState::gsndGun1);
    if (c.giRunnerStep == kGun2Step) PlayOnce(&SoundState::gsndGun2);
  }
}

// Integers and products as the figure's path needs them: the offsets in
// double precision, rounded half to even into the 16-bit position.
void Move() {
  auto& c = Scenes();
  const int16_t step = c.giRunnerStep;
  const int16_t k = step > 24 ? static_cast<int16_t>(step - 20) : step;
  c.giRunnerX = rt::AddI(c.giRunnerX, 50);
  if (step > 24) c.giRunnerX = rt::SubI(c.giRunnerX, rt::MulI(5, k));
  c.giRunnerY = rt::SubI(c.giRunnerY, 9);
  if (step == 2 || step == 4) {
    c.giRunnerY = rt::AddI(c.giRunnerY, 55);
    c.giRunnerX = rt::AddI(c.giRunnerX, 11);
  }
  if (step > 1)
    c.gsngRunnerShrink = static_cast<float>(static_cast<double>(c.gsngRunnerShrink) + 0.0175 * k);
  if (step > 24) {
    c.giRunnerY = rt::CInt(c.giRunnerY + 0.65 * k);
    c.giRunnerX = rt::CInt(c.giRunnerX + 1.5 * k);
  }
  if (step == 32) {
    c.giRunnerY = rt::SubI(c.giRunnerY, 10);
    c.giRunnerX = rt::AddI(c.giRunnerX, 17);
  }
}

void DrawAfterMove() {
  auto& c = Scenes();
  const auto& s = Saver();
  const int16_t step = c.giRunnerStep;
  const int32_t cellX = c.giRunnerCol * kRunnerW;
  if (step >= 36) {
    ResetRunner();
    c.giTeleFarCount = 4;
    c.giRunnerWait = RandInteger(400, 900);
  } else if (step == 32) {
    const Rect r = Full();
    SaveUnder(r);
    DrawFigure({r.x, r.y, R(kLastColumns * (s.gsngScaleX / c.gsngRunnerShrink)), r.h},
               {cellX, 0, kLastColumns, kRunnerH});
  } else if (step == 0) {
    const Rect r = Edge();
    SaveUnder(r);
    DrawFigure(r, {cellX + kRunnerW - kEdgeColumns, 0, kEdgeColumns, kRunnerH});
  } else if (step <= 31) {
    const Rect r = Full();
    SaveUnder(r);
    DrawFigure(r, {cellX, 0, kRunnerW, kRunnerH});
  }
}

}  // namespace

void RunnerFrame() {
  auto& c = Scenes();
  auto& s = Saver();
  if (c.giRunnerWait != 0) return Countdown();
  if (!Ticks(c.giRunnerTick, 1)) return;
  c.giRunnerCycle = Inc(c.giRunnerCycle);
  if (c.giRunnerCycle == 5) c.giRunnerCycle = 0;
  c.giRunnerStep = Inc(c.giRunnerStep);
  if (c.giRunnerStep == kFirstFireStep && RandInteger(0, 1) > 0) c.giRunnerStep = 25;
  if (c.giRunnerStep > 24) c.giRunnerCol = kRunnerColByCycle[c.giRunnerCycle];
  // The place and size are still those of the last draw: the move comes later.
  if (c.giRunnerStep == 1) RestoreUnder(Edge());
  if (c.giRunnerStep >= 2 && c.giRunnerStep <= 33) RestoreUnder(Full());
  if (c.giRunnerStep >= kFirstFireStep && c.giRunnerStep <= kLastFireStep) return Fire();
  if (c.giRunnerStep == 0 && OtherSoundsTicked()) PlayOnce(&SoundState::gsndTeleNear);
  s.glRefNumber = 14;
  Move();
  s.glRefNumber = 15;
  DrawAfterMove();
}

}  // namespace scene
}  // namespace kv
