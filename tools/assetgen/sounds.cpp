// The fifteen waves, synthesised: the effects are short one-shots, the
// background sounds loop seamlessly (their tails are cross-faded into their
// heads, so the sample after the last is the first). All are mastered by one
// gain, so the loudest moment a scene can sound stays below full scale.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tools/assetgen/registry.h"
#include "tools/assetgen/sound_effects.h"
#include "tools/assetgen/sound_loops.h"

namespace assetgen {

namespace {

struct Entry {
  const char* name;
  Wave (*make)();
  bool loop;
};
constexpr Entry kSounds[] = {
    {"clink.wav", MakeClink, false},       {"thunder.wav", MakeThunder, false},
    {"sc1back.wav", MakeSc1Back, true},    {"zombmoan.wav", MakeZombMoan, true},
    {"sc3back.wav", MakeSc3Back, true},    {"sc5back.wav", MakeSc5Back, true},
    {"telenear.wav", MakeTeleNear, false}, {"telefar.wav", MakeTeleFar, false},
    {"clunk.wav", MakeClunk, false},       {"zombslap.wav", MakeZombSlap, false},
    {"chicken.wav", MakeChicken, false},   {"gun1.wav", MakeGun1, false},
    {"gun2.wav", MakeGun2, false},         {"gate.wav", MakeGate, true},
    {"alarm.wav", MakeAlarm, false},
};

// What can sound at one moment: a scene's loop with every one-shot that its
// timing lets overlap (scene 1's thunder comes at random over the runner's
// arrival and both his shots), and the gate over each scene loop it wipes in.
const char* const kTogether[][6] = {
    {"sc1back.wav", "thunder.wav", "telenear.wav", "gun1.wav", "gun2.wav"},
    {"sc1back.wav", "thunder.wav", "telefar.wav"},
    {"zombmoan.wav", "zombslap.wav", "chicken.wav"},
    {"sc3back.wav", "alarm.wav"},
    {"gate.wav", "sc1back.wav"},
    {"gate.wav", "zombmoan.wav"},
    {"gate.wav", "sc3back.wav"},
    {"gate.wav", "sc5back.wav"},
};

// -1 dBFS, less a margin for what converting to the mix rate adds to a peak.
constexpr double kLoudestPeak = 0.891 * 0.97;

// One gain for every sound, so their levels keep their relations: the
// loudest moment, summed at the sounds' peaks, reaches kLoudestPeak.
double MasterGain() {
  static const double gain = [] {
    std::map<std::string, double> peak;
    for (const Entry& e : kSounds) peak[e.name] = Peak(e.make());
    double loudest = 0;
    for (const auto& group : kTogether) {
      double sum = 0;
      for (const char* name : group)
        if (name != nullptr) sum += peak.at(name);
      loudest = std::max(loudest, sum);
    }
    return loudest > 0 ? kLoudestPeak / loudest : 1.0;
  }();
  return gain;
}

Wave Mastered(Wave w) {
  const auto gain = static_cast<float>(MasterGain());
  for (float& s : w.samples) s *= gain;
  return w;
}

}  // namespace

void AddSounds(Registry& r) {
  for (const Entry& e : kSounds)
    r.AddSound({e.name, [make = e.make] { return Mastered(make()); }, e.loop});
}

}  // namespace assetgen
