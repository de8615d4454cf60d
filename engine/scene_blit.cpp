/*
 * Draws scene sprites onto the back buffer, placing them by design coordinates scaled to the
 * screen, and gives the scenes their frame counters, sound-option checks and cell lookup. SetScale
 * sets the factors that Scaled and DesignRect read. Copy and PlayOnce run their work through
 * rt::Step.
 */
#include "engine/scene_blit.h"

#include <algorithm>

#include "engine/program.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"
#include "setup/frm_setup.h"

namespace kv::scene {

int32_t R(float value) { return rt::CLng(static_cast<double>(value)); }

// The product is taken in float and then rounded through CLng: 100 at a factor of 1.6 gives 160.
int32_t Scaled(int32_t v, float factor) { return R(static_cast<float>(v) * factor); }

void SetScale(float planeW, float planeH) {
  auto& s = Saver();
  s.gsngScaleX = static_cast<float>(s.giScreenWidth) / planeW;
  s.gsngScaleY = static_cast<float>(s.giScreenHeight) / planeH;
}

Rect DesignRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  const auto& s = Saver();
  return {Scaled(x, s.gsngScaleX), Scaled(y, s.gsngScaleY), Scaled(w, s.gsngScaleX),
          Scaled(h, s.gsngScaleY)};
}

void Copy(const Surface& dst, const Rect& to, const Surface& src, const Rect& from,
          int32_t flags) {
  rt::Step([&] {
    // A scene surface may be absent; the copy then does nothing.
    if (!dst || !src) return;
    dst->Blt(to.x, to.y, to.w, to.h, src, from.x, from.y, from.w, from.h, flags, nullptr);
  });
}

void DrawCell(const Sprite& sprite, int16_t col, int16_t row, int32_t flags) {
  auto& s = Saver();
  // Only the destination is scaled; the source cell is found from col and row in unscaled sprite
  // sizes.
  Copy(s.goBackBuffer, DesignRect(sprite.x, sprite.y, sprite.w, sprite.h), s.*sprite.sheet,
       {col * sprite.w, row * sprite.h, sprite.w, sprite.h}, flags);
}

void DrawKeyed(const Sprite& sprite) { DrawCell(sprite, 0, 0, dd::DDBLT_WAIT | dd::DDBLT_KEYSRC); }

bool OtherSoundsTicked() { return Prog().frmSetup->chkSoundEffects.Value() == 1; }
bool BackgroundNoiseTicked() { return Prog().frmSetup->chkBackgroundNoise.Value() == 1; }
bool ThunderTicked() { return Prog().frmSetup->chkThunder.Value() == 1; }

void PlayOnce(SoundVar SoundState::*sound) {
  rt::Step([&] { (Sounds().*sound)->Play(0); });
}

int16_t Inc(int16_t n) { return rt::AddI(n, 1); }
int16_t Dec(int16_t n) { return rt::SubI(n, 1); }

// Counts from 0 to last and wraps: with last 9, a frame of 9 goes to 0.
int16_t NextFrame(int16_t n, int16_t last) {
  n = Inc(n);
  return n > last ? 0 : n;
}

// Returns true on every n-th call: with n of 2, the calls give false, true, false, true.
bool Ticks(int16_t& tick, int16_t n) {
  tick = Inc(tick);
  if (tick != n) return false;
  tick = 0;
  return true;
}

bool MapCell(std::span<const CellBand> bands, int16_t n, Cell& cell) {
  const auto band = std::find_if(bands.begin(), bands.end(), [n](const CellBand& b) {
    return n >= b.first && n <= b.last;
  });
  if (band == bands.end()) return false;
  // The column is the frame minus the band's offset, and the row is the band's: frame 12 in a band
  // 10..19 with offset 10 gives column 2. When no band matches, cell keeps its old value.
  cell = {static_cast<int16_t>(n - band->colOffset), band->row};
  return true;
}

}  // namespace kv::scene
