// Keys and the pointer on a real (virtual) X display, used with xdotool as
// a person uses them: the key that wakes a protected saver, the password
// typed after it, keys of other layouts and media keys, and pointer moves
// onto the splash and off it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/e2e/child.h"
#include "tests/e2e/saver_rig.h"
#include "tests/e2e/screen_shot.h"
#include "tests/e2e/xvfb.h"

namespace kv::e2e {
namespace {

// Generous: a busy two-core machine may take many seconds for each step.
constexpr int kAppearMs = 60000;
constexpr int kEndMs = 60000;
constexpr int kToolMs = 30000;
// The number of the password "secret".
constexpr const char* kProtected = "PWProtected=1\nPassword=246755\n";

std::string TestName() {
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

// The saver covers the screen (its top and bottom rows black) and the
// splash shows in the middle: what a person sees before pressing a key.
bool SplashUp(const gdi::Image& shot) {
  if (shot.width == 0) return false;
  for (int x = 0; x < shot.width; ++x) {
    if ((shot.At(x, 0) | shot.At(x, shot.height - 1)) & 0xFFFFFFu) return false;
  }
  return (shot.At(shot.width / 2, shot.height / 2) & 0xFFFFFFu) != 0;
}

// The splash itself, not the logo before it: its white frame runs down
// the left of the middle row's first lit pixel.
bool SplashFrameUp(const gdi::Image& shot) {
  if (!SplashUp(shot)) return false;
  const int mid = shot.height / 2;
  int left = 0;
  while (left < shot.width / 2 && (shot.At(left, mid) & 0xFFFFFFu) == 0) ++left;
  for (int x = left; x < left + 4 && x < shot.width; ++x) {
    bool white = true;
    for (int y = mid - 100; y <= mid + 100 && white; ++y) white = (shot.At(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    if (white) return true;
  }
  return false;
}

// The prompt's light grey password box near the middle of the screen.
bool PromptShows(const gdi::Image& shot) {
  long grey = 0;
  for (int y = shot.height / 2 - 100; y < shot.height / 2 + 100; ++y) {
    for (int x = shot.width / 2 - 200; x < shot.width / 2 + 200; ++x) {
      if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && (shot.At(x, y) & 0xFFFFFFu) == 0xE0E0E0u)
        ++grey;
    }
  }
  return grey > 1000;
}

class Keyboard : public testing::Test {
 protected:
  bool Open(const std::string& settings, std::string* why) {
    if (!OnPath("import") || !OnPath("xdotool") || !OnPath("setxkbmap")) {
      *why = "ImageMagick's import, xdotool or setxkbmap is not installed";
      return false;
    }
    if (!xvfb_.Start(1024, 768, why)) return false;
    std::string fault;
    EXPECT_TRUE(rig_.Prepare(TestName(), settings, &fault)) << fault;
    return true;
  }
  // Runs an X tool on the test's display; its exit code.
  int Tool(const std::vector<std::string>& argv) const {
    return RunToEnd(argv, {{"DISPLAY", xvfb_.Display()}}, kToolMs, rig_.File("tool.log"));
  }
  bool Wait(const std::function<bool(const gdi::Image&)>& done, const std::string& keep) {
    gdi::Image shot;
    const bool ok = WaitForScreen(xvfb_.Display(), rig_.File("screen.ppm"), kAppearMs, done, &shot);
    if (!ok) gdi::SaveBmp24(shot, rig_.File(keep));
    return ok;
  }
  std::string Ended(Child& saver) {
    int status = 0;
    const bool ended = saver.Wait(kEndMs, &status);
    return DescribeStatus(ended, status);
  }

  Xvfb xvfb_;
  SaverRig rig_;
};

// The letter that wakes the saver is the saver's, not the prompt's: the
// right password typed next opens it.
TEST_F(Keyboard, ProtectedSaverWokenWithALetterOpensWithTheRightPassword) {
  std::string why;
  if (!Open(kProtected, &why)) GTEST_SKIP() << why;
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  ASSERT_TRUE(Wait(SplashUp, "no_splash.bmp")) << "the saver never showed its splash";
  ASSERT_EQ(Tool({"xdotool", "key", "a"}), 0);
  ASSERT_TRUE(Wait(PromptShows, "no_prompt.bmp")) << "no password prompt after a letter";
  ASSERT_EQ(Tool({"xdotool", "type", "--delay", "60", "secret"}), 0);
  ASSERT_EQ(Tool({"xdotool", "key", "Return"}), 0);
  EXPECT_EQ(Ended(saver), "exited 0") << "the right password did not end the saver; see "
                                      << rig_.File("saver.log");
}

struct LayoutKey {
  const char* name;
  const char* layout;
  const char* key;  // as xdotool names it; a number is the key's place (X key code)
};

class OtherKeys : public Keyboard, public testing::WithParamInterface<LayoutKey> {};

// Keys that give no Latin letter end the saver like any other key.
TEST_P(OtherKeys, EndTheSaver) {
  const LayoutKey& c = GetParam();
  std::string why;
  if (!Open("", &why)) GTEST_SKIP() << why;
  ASSERT_EQ(Tool({"setxkbmap", "-layout", c.layout}), 0);
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  ASSERT_TRUE(Wait(SplashUp, "no_splash.bmp")) << "the saver never showed its splash";
  ASSERT_EQ(Tool({"xdotool", "key", c.key}), 0);
  EXPECT_EQ(Ended(saver), "exited 0") << c.key << " did not end the saver";
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherKeys,
                         testing::Values(LayoutKey{"CyrillicLetter", "ru", "38"},  // A's place: ef
                                         LayoutKey{"VolumeUp", "us", "XF86AudioRaiseVolume"}),
                         [](const testing::TestParamInfo<LayoutKey>& info) { return info.param.name; });

// The first move is ignored, the next takes the origin, a jump of more than
// 2 pixels after it ends the saver, also when the first move is the one
// that brings the pointer from the saver window onto the splash.
TEST_F(Keyboard, PointerMovedOntoTheSplashThenJumpingEndsTheSaver) {
  std::string why;
  if (!Open("", &why)) GTEST_SKIP() << why;
  ASSERT_EQ(Tool({"xdotool", "mousemove", "100", "100"}), 0);  // over the saver window only
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  ASSERT_TRUE(Wait(SplashUp, "no_splash.bmp")) << "the saver never showed its splash";
  // The splash's portrait, at the bottom right of the splash in the middle of the screen.
  for (const char* x : {"690", "691", "697"}) ASSERT_EQ(Tool({"xdotool", "mousemove", x, "500"}), 0);
  EXPECT_EQ(Ended(saver), "exited 0") << "the moves did not end the saver";
}

// A protected saver holds keyboard and pointer, yet the pointer is not kept
// inside the splash: moved from the splash's middle out over the saver
// window, its moves reach that window and the prompt opens; no other client
// may take the input meanwhile, and the right password ends the saver.
TEST_F(Keyboard, ProtectedSaverPromptsWhenThePointerLeavesTheSplash) {
  std::string why;
  if (!Open(kProtected, &why)) GTEST_SKIP() << why;
  ASSERT_EQ(Tool({"xdotool", "mousemove", "512", "384"}), 0);  // the splash's middle
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  ASSERT_TRUE(Wait(SplashFrameUp, "no_splash.bmp")) << "the saver never showed its splash";
  // Out past the splash's right edge (the first move, which is ignored),
  // then on over the saver window: its origin, then a jump.
  for (const char* dx : {"400", "10", "10", "10"})
    ASSERT_EQ(Tool({"xdotool", "mousemove_relative", dx, "0"}), 0);
  ASSERT_TRUE(Wait(PromptShows, "no_prompt.bmp")) << "no password prompt after moves over the saver window";
  EXPECT_EQ(Tool({KV_GRAB_PROBE}), 1) << "another client could take keyboard or pointer during the prompt";
  ASSERT_EQ(Tool({"xdotool", "type", "--delay", "60", "secret"}), 0);
  ASSERT_EQ(Tool({"xdotool", "key", "Return"}), 0);
  EXPECT_EQ(Ended(saver), "exited 0") << "see " << rig_.File("saver.log");
  EXPECT_EQ(Tool({KV_GRAB_PROBE}), 0) << "still grabbed after the end";
}

}  // namespace
}  // namespace kv::e2e
