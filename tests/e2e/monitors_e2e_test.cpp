// The saver on a real desk of two monitors (Xorg with the dummy driver) and
// on the second X screen of a display: what a person would see there.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/e2e/child.h"
#include "tests/e2e/saver_rig.h"
#include "tests/e2e/screen_shot.h"
#include "tests/e2e/xorg.h"
#include "tests/e2e/xvfb.h"

namespace kv::e2e {
namespace {

// Generous: a loaded machine or a sanitizer build still gets there.
constexpr int kAppearMs = 60000;
constexpr int kEndMs = 30000;
constexpr int kToolMs = 10000;
// The desktop behind everything: what shows where nothing covers it.
constexpr gdi::Pixel kWhite = 0xFFFFFF;

const Box kPrimary{0, 0, kPrimaryW, kPrimaryH};
const Box kSecond{kSecondX, 0, kSecondW, kSecondH};
// The middle of the primary, where the prompt shows its light grey text box.
const Box kPromptArea{kPrimaryW / 2 - 170, kPrimaryH / 2 - 75, 340, 150};
constexpr gdi::Pixel kPromptGrey = 0xE0E0E0;

std::string TestName() {
  return testing::UnitTest::GetInstance()->current_test_info()->name();
}

long Count(const gdi::Image& shot, const Box& box, const std::function<bool(gdi::Pixel)>& which) {
  long n = 0;
  for (int y = box.y; y < box.y + box.h && y < shot.height; ++y) {
    for (int x = box.x; x < box.x + box.w && x < shot.width; ++x) {
      if (which(shot.At(x, y) & 0xFFFFFFu)) ++n;
    }
  }
  return n;
}

bool AllBlack(const gdi::Image& shot, const Box& box) {
  return shot.width >= box.x + box.w && shot.height >= box.y + box.h &&
         Count(shot, box, [](gdi::Pixel p) { return p != 0; }) == 0;
}

// No desktop shows on either monitor: the second is black, and what the
// primary shows has no white edge (the splash, a scene and the prompt keep
// their white inside).
bool DeskCovered(const gdi::Image& shot) {
  if (!AllBlack(shot, kSecond)) return false;
  for (const Box& edge : {Box{0, 0, kPrimaryW, 1}, Box{0, kPrimaryH - 1, kPrimaryW, 1}, Box{0, 0, 1, kPrimaryH},
                          Box{kPrimaryW - 1, 0, 1, kPrimaryH}}) {
    if (Count(shot, edge, [](gdi::Pixel p) { return p == kWhite; }) != 0) return false;
  }
  return true;
}

class TwoMonitors : public testing::Test {
 protected:
  // False when the test is to be skipped (*why says so).
  bool Open(const std::string& settings, std::string* why) {
    if (!OnPath("import") || !OnPath("xdotool") || !OnPath("xsetroot")) {
      *why = "import, xdotool or xsetroot is not installed";
      return false;
    }
    std::string fault;
    EXPECT_TRUE(rig_.Prepare(TestName(), settings, &fault)) << fault;
    if (!xorg_.Start(rig_.File(""), why)) return false;
    // Whatever is left uncovered shows white, and a window of another
    // program stands on the second monitor.
    EXPECT_EQ(Tool({"xsetroot", "-solid", "white"}), 0);
    EXPECT_TRUE(other_.Start({"xlogo", "-geometry", "600x400+2300+150"}, {{"DISPLAY", xorg_.Display()}}));
    gdi::Image shot;
    EXPECT_TRUE(WaitForScreen(xorg_.Display(), Shot(), kAppearMs,
                              [](const gdi::Image& s) { return !AllBlack(s, {2300, 150, 600, 400}); }, &shot))
        << "the other program's window never showed";
    return true;
  }
  int Tool(const std::vector<std::string>& argv) const {
    return RunToEnd(argv, {{"DISPLAY", xorg_.Display()}}, kToolMs);
  }
  std::string Shot() const { return rig_.File("screen.ppm"); }
  std::string Keep(const gdi::Image& shot, const std::string& name) const {
    gdi::SaveBmp24(shot, rig_.File(name));
    return rig_.File(name);
  }
  // Waits until the desk is covered (and shows what also says); keeps the
  // shot as name either way.
  bool WaitCovered(const std::string& name, const std::function<bool(const gdi::Image&)>& also = {}) {
    gdi::Image shot;
    const bool covered = WaitForScreen(xorg_.Display(), Shot(), kAppearMs,
                                       [&](const gdi::Image& s) { return DeskCovered(s) && (!also || also(s)); },
                                       &shot);
    Keep(shot, name);
    return covered;
  }

  Xorg xorg_;
  SaverRig rig_;
  Child other_;
};

// The splash, a scene and the password prompt each cover both monitors;
// moves over the second open the prompt of the protected saver, and a
// monitor switched off and on again, or a primary grown by a mode change,
// is covered again within moments.
TEST_F(TwoMonitors, EveryMonitorCoveredFromSplashToPromptAndWhenMonitorsChange) {
  std::string why;
  if (!Open("PWProtected=1\nPassword=4711\n", &why)) GTEST_SKIP() << why;
  // The pointer stays on the second monitor throughout: no event of it
  // ever falls inside the saver window.
  EXPECT_EQ(Tool({"xdotool", "mousemove", "2500", "300"}), 0);
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xorg_.Display(), "/s", "saver.log"));
  EXPECT_TRUE(WaitCovered("logo.bmp")) << rig_.File("logo.bmp");
  // The logo stays 2 s, then the splash shows over it for 15 s; the first
  // scene fills most of the primary.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_TRUE(WaitCovered("splash.bmp")) << rig_.File("splash.bmp");
  EXPECT_TRUE(WaitCovered("scene.bmp", [](const gdi::Image& s) {
    return Count(s, kPrimary, [](gdi::Pixel p) { return p != 0; }) > kPrimaryW * kPrimaryH / 2;
  })) << rig_.File("scene.bmp");

  // With the pointer over the second monitor no other client gets keys or pointer.
  EXPECT_EQ(RunToEnd({KV_GRAB_PROBE}, {{"DISPLAY", xorg_.Display()}}, kToolMs, rig_.File("probe.txt")), 1)
      << "input not grabbed; see " << rig_.File("probe.txt");
  // Moves over the second monitor: the saver asks for the password, on the
  // primary; Esc cancels and the saver goes on. Twice: every move there
  // counts, not just the first.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const auto promptShown = [](const gdi::Image& s) {
      return Count(s, kPromptArea, [](gdi::Pixel p) { return p == kPromptGrey; }) > 100 && DeskCovered(s);
    };
    gdi::Image shot;
    bool prompted = false;
    for (int i = 0; i < 20 && !prompted; ++i) {
      EXPECT_EQ(Tool({"xdotool", "mousemove", std::to_string(2400 + 40 * (i % 2)), std::to_string(300 + round)}), 0);
      prompted = WaitForScreen(xorg_.Display(), Shot(), 500, promptShown, &shot);
    }
    EXPECT_TRUE(prompted) << "no prompt over the covered desk; last shot " << Keep(shot, "prompt-last.bmp");
    Keep(shot, "prompt.bmp");
    EXPECT_TRUE(saver.Running());
    EXPECT_EQ(Tool({"xdotool", "key", "Escape"}), 0);
    EXPECT_TRUE(WaitForScreen(xorg_.Display(), Shot(), kAppearMs,
                              [&](const gdi::Image& s) {
                                return Count(s, kPromptArea, [](gdi::Pixel p) { return p == kPromptGrey; }) < 100;
                              },
                              &shot))
        << "the prompt stayed; last shot " << Keep(shot, "cancel-last.bmp");
  }

  ASSERT_TRUE(xorg_.Xrandr({"--output", "DUMMY1", "--off"}));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(xorg_.Xrandr({"--output", "DUMMY1", "--mode", "1280x720_60", "--pos", "1920x0"}));
  // Printed, not asserted: when a window of 1280 x 720 at 1920, 0 is up again.
  const auto switchedOn = std::chrono::steady_clock::now();
  if (OnPath("xwininfo")) {
    const std::string list = rig_.File("windows.txt");
    bool up = false;
    while (!up && std::chrono::steady_clock::now() - switchedOn < std::chrono::milliseconds(kAppearMs)) {
      RunToEnd({"xwininfo", "-root", "-children"}, {{"DISPLAY", xorg_.Display()}}, kToolMs, list);
      std::ifstream in(list);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      up = text.find("1280x720+1920+0") != std::string::npos;
    }
    std::printf("second monitor switched on: a cover up after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - switchedOn)
                                           .count()));
  }
  EXPECT_TRUE(WaitCovered("second-on-again.bmp")) << rig_.File("second-on-again.bmp");
  // The primary grows; the new area is covered black, the scene keeps its size.
  gdi::Image shot;
  ASSERT_TRUE(xorg_.Xrandr({"--output", "DUMMY0", "--mode", "2048x1152"}));
  EXPECT_TRUE(WaitForScreen(xorg_.Display(), Shot(), kAppearMs,
                            [](const gdi::Image& s) {
                              return AllBlack(s, {kPrimaryW, 0, 2048 - kPrimaryW, 1152}) &&
                                     AllBlack(s, {0, kPrimaryH, 2048, 1152 - kPrimaryH});
                            },
                            &shot))
      << "the grown primary shows the desktop; " << Keep(shot, "grown-last.bmp");
  Keep(shot, "grown.bmp");
  EXPECT_TRUE(saver.Running());
  saver.Signal(SIGTERM);
  int status = 0;
  EXPECT_TRUE(saver.Wait(kEndMs, &status));
}

// An unprotected saver ends on moves over the second monitor alone.
TEST_F(TwoMonitors, MovesOverTheSecondMonitorEndTheSaver) {
  std::string why;
  if (!Open("", &why)) GTEST_SKIP() << why;
  EXPECT_EQ(Tool({"xdotool", "mousemove", "2500", "300"}), 0);
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xorg_.Display(), "/s", "saver.log"));
  EXPECT_TRUE(WaitCovered("covered.bmp")) << rig_.File("covered.bmp");
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 20 && !ended; ++i) {
    EXPECT_EQ(Tool({"xdotool", "mousemove", std::to_string(2400 + 10 * (i % 2)), std::to_string(300 + i)}), 0);
    ended = saver.Wait(500, &status);
  }
  ASSERT_TRUE(ended) << "moves over the second monitor did not end the saver";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(true, status);
  // Its windows went with it: the other program's window shows again.
  gdi::Image shot;
  EXPECT_TRUE(WaitForScreen(xorg_.Display(), Shot(), kAppearMs,
                            [](const gdi::Image& s) { return Count(s, kSecond, [](gdi::Pixel p) { return p == kWhite; }) > 0; },
                            &shot))
      << Keep(shot, "after-last.bmp");
}

// DISPLAY naming the second screen of a display puts the saver there.
TEST(SecondScreen, TheScreenThatDisplayNamesIsCovered) {
  Xvfb xvfb;
  std::string why;
  if (!OnPath("import") || !OnPath("xsetroot")) GTEST_SKIP() << "import or xsetroot is not installed";
  if (!xvfb.Start(800, 600, &why, 2)) GTEST_SKIP() << why;
  for (const char* screen : {".0", ".1"})
    EXPECT_EQ(RunToEnd({"xsetroot", "-solid", "white"}, {{"DISPLAY", xvfb.Display() + screen}}, kToolMs), 0);
  SaverRig rig;
  ASSERT_TRUE(rig.Prepare("SecondScreen", "", &why)) << why;
  const std::string second = xvfb.Display() + ".1";
  Child saver;
  ASSERT_TRUE(rig.Start(&saver, second, "/s", "saver.log"));
  gdi::Image shot;
  const auto edgesBlack = [](const gdi::Image& s) {
    return AllBlack(s, {0, 0, s.width, 1}) && AllBlack(s, {0, s.height - 1, s.width, 1}) &&
           AllBlack(s, {0, 0, 1, s.height}) && AllBlack(s, {s.width - 1, 0, 1, s.height});
  };
  EXPECT_TRUE(WaitForScreen(second, rig.File("screen.ppm"), kAppearMs, edgesBlack, &shot))
      << "screen 1 was not covered";
  gdi::SaveBmp24(shot, rig.File("screen1.bmp"));
  ASSERT_TRUE(GrabScreen(xvfb.Display() + ".0", rig.File("screen.ppm"), &shot));
  gdi::SaveBmp24(shot, rig.File("screen0.bmp"));
  EXPECT_FALSE(edgesBlack(shot)) << "screen 0 was covered too";
  EXPECT_TRUE(saver.Running());
}

}  // namespace
}  // namespace kv::e2e
