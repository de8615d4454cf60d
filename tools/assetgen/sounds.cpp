// The fifteen waves, synthesised: the effects are short one-shots, the
// background sounds loop seamlessly (their tails are cross-faded into their
// heads, so the sample after the last is the first). All are mastered by one
// gain, as loud as a scene's loudest realistic moment allows.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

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

// Each scene's loop and the one-shots that can sound over it: the scene's
// own, the gate of the wipe that brings it in and the click of a volume
// step, a sound listed once for each buffer it plays from.
struct Scene {
  const char* loop;
  const char* shots[8];
};
const Scene kScenes[] = {
    {"sc1back.wav", {"thunder.wav", "thunder.wav", "telenear.wav", "telefar.wav", "gun1.wav",
                     "gun2.wav", "gate.wav", "clink.wav"}},
    {"zombmoan.wav", {"zombslap.wav", "zombslap.wav", "chicken.wav", "gate.wav", "clink.wav"}},
    {"sc3back.wav", {"alarm.wav", "gate.wav", "clink.wav"}},
    {"sc5back.wav", {"gate.wav", "clink.wav"}},
};

// -1 dBFS, less a margin for what converting to the mix rate adds to a peak.
constexpr double kLoudestPeak = 0.891 * 0.97;

// One gain for every sound, so their levels keep their relations: the
// loudest realistic moment, a scene's loop with its two loudest one-shots at
// once, each at its peak, reaches kLoudestPeak. More at once is the mixer's
// master's to bend.
double MasterGain() {
  static const double gain = [] {
    std::map<std::string, double> peak;
    for (const Entry& e : kSounds) peak[e.name] = Peak(e.make());
    double loudest = 0;
    for (const Scene& scene : kScenes) {
      std::vector<double> shots;
      for (const char* name : scene.shots)
        if (name != nullptr) shots.push_back(peak.at(name));
      std::sort(shots.rbegin(), shots.rend());
      double sum = peak.at(scene.loop);
      for (size_t i = 0; i < std::min<size_t>(2, shots.size()); ++i) sum += shots[i];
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
