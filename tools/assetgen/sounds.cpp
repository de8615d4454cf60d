// The fifteen waves, synthesised: the effects are short one-shots, the
// background sounds loop seamlessly (their tails are cross-faded into their
// heads, so the sample after the last is the first).
#include <cmath>

#include "tools/assetgen/registry.h"
#include "tools/assetgen/sound_effects.h"
#include "tools/assetgen/sound_loops.h"

namespace assetgen {

void AddSounds(Registry& r) {
  struct Entry {
    const char* name;
    Wave (*make)();
    bool loop;
  };
  static constexpr Entry kSounds[] = {
      {"clink.wav", MakeClink, false},       {"thunder.wav", MakeThunder, false},
      {"sc1back.wav", MakeSc1Back, true},    {"zombmoan.wav", MakeZombMoan, true},
      {"sc3back.wav", MakeSc3Back, true},    {"sc5back.wav", MakeSc5Back, true},
      {"telenear.wav", MakeTeleNear, false}, {"telefar.wav", MakeTeleFar, false},
      {"clunk.wav", MakeClunk, false},       {"zombslap.wav", MakeZombSlap, false},
      {"chicken.wav", MakeChicken, false},   {"gun1.wav", MakeGun1, false},
      {"gun2.wav", MakeGun2, false},         {"gate.wav", MakeGate, true},
      {"alarm.wav", MakeAlarm, false},
  };
  for (const Entry& e : kSounds) r.AddSound({e.name, e.make, e.loop});
}

}  // namespace assetgen
