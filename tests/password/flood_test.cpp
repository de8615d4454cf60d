// A flood of keys on a protected saver, as a programmable keyboard sends
// them: prompts and notices come and go, but never one inside another, so
// the saver keeps running in the same stack and memory, and the right
// password still ends it at once afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "password/pass_result.h"
#include "tests/password/saver_run.h"
#include "tests/setup/screen_points.h"

namespace kv::test {
namespace {

using Kind = backend::InputEvent::Kind;

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// How deep the stack is where this is called: handlers that nest run deeper.
[[gnu::noinline]] uintptr_t StackHere() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

// A hidden window whose timer notes, every millisecond of the flood,
// how deep the stack is and what is open. Timers run inside every yield,
// nested ones included.
class Probe : public forms::Form {
 public:
  Probe() {
    tick.SetInterval(1);
    tick.SetEnabled(false);
  }
  forms::Timer tick{*this};
};

TEST(KeyFloodTest, AHundredThousandKeysLeaveTheSaverRunningAndThePasswordWorking) {
  constexpr int kKeys = 100000;
  constexpr uint64_t kFrom = kRunning;
  constexpr uint64_t kTo = kFrom + kKeys / 2;  // two keys a millisecond
  SaverRun run;
  run.Protect("secret");
  // Time passes while the program works, as on a real machine: keys keep
  // arriving during a yield instead of all at its start.
  run.h.Backend().SetBusyReadsPerMs(1);
  for (int i = 0; i < kKeys; ++i) {
    const uint64_t t = kFrom + static_cast<uint64_t>(i / 2);
    const int vk = i % 2 == 1 ? forms::kVkReturn : 'A' + i % 26;
    run.h.Backend().Schedule(t, Key(Kind::KeyDown, vk));
    run.h.Backend().Schedule(t, Key(Kind::KeyUp, vk));
  }
  uintptr_t base = 0, deepest = UINTPTR_MAX;
  long rssEarly = 0, rssLate = 0;
  int wrong = 0;  // samples just after a wrong password, so after its notice
  bool runningLate = false;
  forms::FormSlot<Probe> probe;
  probe->tick.onTimer = [&] {
    deepest = std::min(deepest, StackHere());
    // The keys come in bursts between two frames, and a burst is answered
    // in one yield: the prompt is gone again by the time a timer runs.
    wrong += run.h.State().giPassResult == PassWrong ? 1 : 0;
    if (run.h.Backend().Now() >= kTo) probe->tick.SetEnabled(false);
  };
  run.h.At(kFrom - 500, [&] {
    base = deepest = StackHere();
    probe->tick.SetEnabled(true);
  });
  run.h.At(kFrom + 10000, [&] { rssEarly = ResidentKb(); });
  run.h.At(kTo - 100, [&] {
    rssLate = ResidentKb();
    runningLate = run.h.Prog().frmScrnSavr.IsLoaded() && !run.EndedByInput();
  });
  // Once every prompt and notice of the flood has timed out: a key that
  // wakes the saver (a second one, should the first be held back by a key
  // still down on the notice), then the password.
  const uint64_t wake = kTo + 25000;
  run.Script(std::to_string(wake) + " key 112\n" + std::to_string(wake + 100) + " key 112\n" +
             std::to_string(wake + 500) + " type secret\n" + std::to_string(wake + 1000) + " key 13\n");
  EXPECT_EQ(run.h.Run("/s"), 0);
  EXPECT_TRUE(runningLate);
  EXPECT_TRUE(run.EndedByInput());
  EXPECT_GE(run.h.Backend().Now(), wake + 1000);
  EXPECT_LT(run.h.Backend().Now(), wake + 1100);
  ASSERT_NE(base, 0u);
  EXPECT_GT(wrong, 1000);
  // A prompt or notice over the saver window's handler is well under a
  // kilobyte of stack; nesting would add as much for every wrong password.
  EXPECT_LT(base - deepest, 16u * 1024u) << "stack " << (base - deepest) << " bytes deeper";
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(rssLate - rssEarly, 4096) << rssEarly << " -> " << rssLate << " kB";
#endif
  std::printf("key flood: stack %zu bytes below the frame loop's yield, RSS %ld -> %ld kB, "
              "%d samples after a wrong password\n",
              static_cast<size_t>(base - deepest), rssEarly, rssLate, wrong);
}

}  // namespace
}  // namespace kv::test
