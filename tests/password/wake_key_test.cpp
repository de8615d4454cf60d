// The key that wakes a protected saver is the saver window's (or the
// splash's): its character must not land in the password prompt it opens.

#include <gtest/gtest.h>

#include "password/pass_result.h"
#include "tests/password/saver_run.h"

namespace kv::test {
namespace {

TEST(WakeKeyTest, ALetterOpensThePromptAndTheRightPasswordTypedNextEndsTheSaver) {
  struct Case {
    const char* when;
    uint64_t wake;
    bool savesVolume;  // only the saver window's ending does
  } cases[] = {{"during the splash", 5000, false}, {"on the saver window", kRunning, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    SaverRun run;
    run.Protect("secret");
    // Typed key by key, as a person types: S, E, C, R, E, T, then Enter.
    std::string script = std::to_string(c.wake) + " key 65\n";
    uint64_t at = c.wake + 1000;
    for (int vk : {83, 69, 67, 82, 69, 84, 13}) script += std::to_string(at += 100) + " key " + std::to_string(vk) + "\n";
    run.Script(script);
    bool promptUp = false;
    run.h.At(c.wake + 500, [&] { promptUp = run.h.Prog().frmEnterPass.IsLoaded(); });
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_TRUE(promptUp);
    EXPECT_EQ(run.h.State().giPassResult, PassCorrect);
    EXPECT_LT(run.h.Backend().Now(), at + 1000);
    EXPECT_EQ(run.EndedByInput(), c.savesVolume);
  }
}

}  // namespace
}  // namespace kv::test
