// The saver window's input and its ending, through the running saver.

#include <gtest/gtest.h>

#include <vector>

#include "engine/frm_scrn_savr.h"
#include "engine/reports.h"
#include "platform/dsound/dsound.h"
#include "sound/sound_state.h"
#include "tests/password/saver_run.h"

namespace kv::test {
namespace {

// The first mouse event of a run is always swallowed; the cases start after it.
constexpr const char* kSwallowed = "25000 move 320 240\n";

std::string Moves(std::initializer_list<std::pair<int, int>> points, uint64_t from = 25100) {
  std::string script;
  for (auto [x, y] : points) {
    script += std::to_string(from) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    from += 100;
  }
  return script;
}

std::string Drift(int step, int count) {
  std::string script;
  for (int i = 0; i < count; ++i) {
    script += std::to_string(25100 + 100 * i) + " move " + std::to_string(100 + step * i) + " " +
              std::to_string(100 + step * i) + "\n";
  }
  return script;
}

struct MouseCase {
  const char* name;
  std::string script;
  bool ends;
};

TEST(SaverMouseTest, OnlyAJumpOfMoreThanTwoPixelsEnds) {
  const MouseCase cases[] = {
      {"drift of 1 pixel", std::string(kSwallowed) + Drift(1, 30), false},
      {"drift of 2 pixels on both axes", std::string(kSwallowed) + Drift(2, 30), false},
      {"jump of 3 pixels across", std::string(kSwallowed) + Moves({{100, 100}, {103, 100}}), true},
      {"jump of 3 pixels down", std::string(kSwallowed) + Moves({{100, 100}, {100, 97}}), true},
      {"a move off the left edge only takes a new origin",
       std::string(kSwallowed) + Moves({{2, 50}, {0, 50}, {300, 200}, {302, 200}}), false},
      {"the origin taken after the edge counts",
       std::string(kSwallowed) + Moves({{2, 50}, {0, 50}, {300, 200}, {303, 200}}), true},
      {"a move off the top edge likewise",
       std::string(kSwallowed) + Moves({{50, 1}, {50, 0}, {400, 300}, {401, 302}}), false},
      {"the first event is ignored whatever its size",
       Moves({{10, 10}, {600, 400}, {601, 401}}, 25000), false},
      {"the first click is ignored", "25000 click\n25100 move 100 100\n", false},
      {"a click ends", std::string(kSwallowed) + "25100 click\n", true},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaverRun run;
    run.Script(c.script + "40000 close\n");
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_EQ(run.EndedByInput(), c.ends);
    EXPECT_EQ(run.h.Backend().Now() < 40000, c.ends);
  }
}

struct KeyCase {
  const char* name;
  const char* sound;   // SoundEnabled
  const char* volume;  // the setting before the run
  const char* keys;    // from 25000
  bool goesOn;         // still running before the final key
  const char* saved;   // "Volume" after the ending key (65 at 35000)
};

TEST(SaverKeyTest, VolumeKeysAndEverythingElse) {
  const KeyCase cases[] = {
      {"keypad minus at the bottom", "1", "0", "25000 key 109\n", true, "0"},
      {"keypad plus at the top", "1", "4000", "25000 key 107\n", true, "4000"},
      {"one step each way", "1", "2000", "25000 key 109\n25500 key 107\n26000 key 107\n", true,
       "2250"},
      {"held keypad minus steps once per press",
       "1", "2000",
       "25000 keydown 109\n25100 keydown 109\n25200 keydown 109\n25300 keyup 109\n"
       "25400 keydown 109\n25500 keyup 109\n",
       true, "1500"},
      {"keypad minus with sound off ends", "0", "2000", "25000 key 109\n", false, "2000"},
      {"keypad plus with sound off ends", "0", "2000", "25000 key 107\n", false, "2000"},
      {"keypad star goes on", "1", "2000", "25000 key 106\n", true, "2000"},
      {"any other key ends", "1", "2000", "25000 key 32\n", false, "2000"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaverRun run;
    run.h.SetSetting("SoundEnabled", c.sound);
    run.h.SetSetting("Volume", c.volume);
    run.Script(std::string(c.keys) + "35000 key 65\n40000 close\n");
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_EQ(run.h.Backend().Now() >= 35000, c.goesOn);
    EXPECT_EQ(run.h.Setting("Volume"), c.saved);
  }
}

bool AnyPlaying(clsSound& sound) {
  for (const auto& b : sound.Buffers())
    if (b->GetStatus() & ds::DSBSTATUS_PLAYING) return true;
  return false;
}

// A buffer set to a mark and not played since stands still there; one that
// played to its end is back at 0.
constexpr int32_t kMark = 4;
void MarkUnplayed(clsSound& sound) {
  for (const auto& b : sound.Buffers()) b->SetCurrentPosition(kMark);
}
bool AnyPlayed(clsSound& sound) {
  for (const auto& b : sound.Buffers())
    if ((b->GetStatus() & ds::DSBSTATUS_PLAYING) || b->GetCurrentPosition() != kMark) return true;
  return false;
}

// At either end of the range a volume key still restarts the running loop
// (which takes its volume from glVolume again) and clicks.
TEST(SaverKeyTest, VolumeKeyAtTheLimitRestartsTheLoopAndClicks) {
  struct Case {
    const char* volume;
    int vk;
    int32_t loopVolume;
  } cases[] = {{"0", 109, -4000}, {"4000", 107, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    SaverRun run;
    run.h.SetSetting("SoundEnabled", "1");
    run.h.SetSetting("BackgroundNoise", "1");
    run.h.SetSetting("Volume", c.volume);
    run.Script("25000 key " + std::to_string(c.vk) + "\n30000 close\n");
    auto& snd = run.h.Prog().sound;
    bool clickBefore = true, clickAfter = false, loopPlaying = false;
    int32_t loopAfter = 1;
    run.h.At(24900, [&] {
      ASSERT_EQ(run.h.State().giScene, 1);
      ASSERT_FALSE(snd.gsndSc1Back->Buffers().empty());
      snd.gsndSc1Back->Buffers()[0]->SetVolume(-1234);
      clickBefore = AnyPlaying(snd.gsndClink.Get());
      MarkUnplayed(snd.gsndClink.Get());
    });
    run.h.At(25050, [&] {
      loopAfter = snd.gsndSc1Back->Buffers()[0]->GetVolume();
      loopPlaying = AnyPlaying(snd.gsndSc1Back.Get());
      clickAfter = AnyPlayed(snd.gsndClink.Get());
    });
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_EQ(loopAfter, c.loopVolume);
    EXPECT_TRUE(loopPlaying);
    EXPECT_FALSE(clickBefore);
    EXPECT_TRUE(clickAfter);
    EXPECT_GE(run.h.Backend().Now(), 30000u);  // went on until the close
  }
}

// Keypad star while a change is in progress does not start a second one.
TEST(SaverKeyTest, StarDuringASceneChangeIsIgnored) {
  SaverRun run;
  run.Script("25000 key 106\n25050 key 106\n25100 key 106\n45000 key 106\n50000 close\n");
  int16_t readyDuringChange = 1, sceneAfterChange = 0, sceneAfterSecond = 0;
  run.h.At(25075, [&] { readyDuringChange = run.h.State().gbSceneReady; });
  run.h.At(44000, [&] { sceneAfterChange = run.h.State().giScene; });
  run.h.At(49000, [&] { sceneAfterSecond = run.h.State().giScene; });
  EXPECT_EQ(run.h.Run("/s"), 0);
  EXPECT_EQ(readyDuringChange, 0);
  EXPECT_EQ(sceneAfterChange, 2);
  EXPECT_EQ(sceneAfterSecond, 3);
  EXPECT_FALSE(run.EndedByInput());
}

// The scene number every second from 20 s to the end of the run.
void RecordScenes(SaverRun& run, uint64_t endMs, std::vector<int16_t>& scenes) {
  for (uint64_t t = 20000; t < endMs; t += 1000)
    run.h.At(t, [&run, &scenes] { scenes.push_back(run.h.State().giScene); });
}

// When the scene number first changed to each value, in seconds from 20 s.
std::vector<int> ChangeSeconds(const std::vector<int16_t>& scenes) {
  std::vector<int> changes;
  for (size_t i = 1; i < scenes.size(); ++i)
    if (scenes[i] != scenes[i - 1]) changes.push_back(static_cast<int>(i));
  return changes;
}

TEST(SceneTimerTest, OneMinuteScenesAndAStarRestartingTheCount) {
  struct Case {
    const char* minutes;
    const char* script;
    // The changes expected, in seconds from 20 s, each within 5 s.
    std::vector<int> changes;
  } cases[] = {
      {"1", "", {62, 122, 182}},
      // Minute 1 of 2 has passed at 82 s when the star changes the scene at
      // 100 s; without the restart of the count the next would follow at 160 s.
      {"2", "100000 key 106\n", {80, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("minutes ") + c.minutes);
    SaverRun run;
    run.h.SetSetting("SceneMinutes", c.minutes);
    run.Script(std::string(c.script) + "235000 close\n");
    std::vector<int16_t> scenes;
    RecordScenes(run, 235000, scenes);
    EXPECT_EQ(run.h.Run("/s"), 0);
    const std::vector<int> changes = ChangeSeconds(scenes);
    ASSERT_EQ(changes.size(), c.changes.size()) << ::testing::PrintToString(changes);
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], c.changes[i], 5) << i;
  }
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// While one of the program's reports is open, input must leave it readable.
TEST(SaverEndingTest, NothingEndsWhileAReportIsOpen) {
  SaverRun run;
  run.h.Backend().SetMessageBoxDelay(3000);
  bool pointerShown = true;
  run.h.At(25000, [&] { forms::MsgBox("report", 4112, kMessageTitle); });
  run.h.At(26000, [&] {
    run.h.Prog().frmScrnSavr->EndScreensaver();  // what every input handler calls
    pointerShown = run.h.Backend().CursorVisible();
  });
  run.Script("30000 key 65\n40000 close\n");
  EXPECT_EQ(run.h.Run("/s"), 0);
  EXPECT_FALSE(pointerShown);
  // After the report the same input ends the saver and saves the volume.
  EXPECT_TRUE(run.EndedByInput());
  EXPECT_LT(run.h.Backend().Now(), 31000u);
}

}  // namespace
}  // namespace kv::test
