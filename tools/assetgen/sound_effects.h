#pragma once
// One-shot sound effects (22050 Hz mono, faded in and out, peak below full
// scale).

#include "tools/assetgen/wave.h"

namespace assetgen {

constexpr int kSoundRate = 22050;

Wave MakeClink();
Wave MakeThunder();
Wave MakeTeleNear();
Wave MakeTeleFar();
Wave MakeClunk();
Wave MakeZombSlap();
Wave MakeChicken();
Wave MakeGun1();
Wave MakeGun2();
Wave MakeAlarm();

}  // namespace assetgen
