#pragma once
// Drawing helpers shared by the scenes and the scene change: the rounding of
// scaled coordinates, one copy as one error-handling step, and the
// sprite-cell rule.

#include <cstdint>

#include "engine/saver_state.h"
#include "engine/scene_tables.h"

namespace kv::scene {

struct Rect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// Nearest integer, halves to even, of a single-precision value.
int32_t R(float value);
// R(v * factor), the product formed in single precision.
int32_t Scaled(int32_t v, float factor);
// The scale factors for a design plane of planeW x planeH units.
void SetScale(float planeW, float planeH);
// A design-plane rectangle scaled by the current scene factors.
Rect DesignRect(int32_t x, int32_t y, int32_t w, int32_t h);

// One Blt, a step of its own so that a busy retry repeats only this copy.
// A copy from or to a surface that a broken-off change left absent is
// skipped.
void Copy(const Surface& dst, const Rect& to, const Surface& src, const Rect& from,
          int32_t flags = dd::DDBLT_WAIT);

// Draws cell (col, row) of the sprite's sheet at its design place.
void DrawCell(const Sprite& sprite, int16_t col, int16_t row, int32_t flags = dd::DDBLT_WAIT);
// Draws the sprite's whole first cell, colour-keyed.
void DrawKeyed(const Sprite& sprite);

// Whether the matching setting box is ticked.
bool OtherSoundsTicked();
bool BackgroundNoiseTicked();
bool ThunderTicked();

// Plays a sound once as a step of its own.
void PlayOnce(SoundVar SoundState::*sound);

// n + 1 and n - 1 as checked 16-bit sums.
int16_t Inc(int16_t n);
int16_t Dec(int16_t n);
// Advances a frame counter and wraps it from above last to 0.
int16_t NextFrame(int16_t n, int16_t last);
// The tick rule: counts the tick on and is true in the frames where a
// sprite of cadence n changes (the tick then starts again at 0).
bool Ticks(int16_t& tick, int16_t n);

}  // namespace kv::scene
