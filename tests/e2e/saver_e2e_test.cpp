// The program on a real (virtual) X display: what a person would see.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/e2e/child.h"
#include "tests/e2e/saver_rig.h"
#include "tests/e2e/screen_shot.h"
#include "tests/e2e/xvfb.h"

namespace kv::e2e {
namespace {

// Deadlines for what a quiet machine shows within a few seconds: generous,
// so that a loaded machine or a sanitizer build still gets there.
constexpr int kAppearMs = 60000;
// A close request is answered within a second at every stage; the times
// are printed, the deadline left generous.
constexpr int kEndMs = 60000;
constexpr int kHelperMs = 30000;
constexpr int kPollMs = 200;
constexpr int kTorchMargin = 4;
constexpr const char* kSaverCaption = "DLW Unofficial Kravex Screen Saver";

std::string TestName() {
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

long long ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
      .count();
}

// Sends SIGTERM, waits for the end and prints how long it took; how it ended.
std::string EndBySigterm(Child& child, const std::string& stage) {
  child.Signal(SIGTERM);
  int status = 0;
  const auto signalled = std::chrono::steady_clock::now();
  const bool ended = child.Wait(kEndMs, &status);
  std::printf("SIGTERM %s: ended after %lld ms\n", stage.c_str(), ElapsedMs(signalled));
  return DescribeStatus(ended, status);
}

// Every pixel of the outermost rows and columns is black: the root's pattern is gone.
bool Covered(const gdi::Image& shot) {
  for (int x = 0; x < shot.width; ++x) {
    if ((shot.At(x, 0) | shot.At(x, shot.height - 1)) & 0xFFFFFFu) return false;
  }
  for (int y = 0; y < shot.height; ++y) {
    if ((shot.At(0, y) | shot.At(shot.width - 1, y)) & 0xFFFFFFu) return false;
  }
  return true;
}

// Polls done() until it holds or timeoutMs pass.
bool WaitFor(int timeoutMs, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

// Runs a helper program to its end; its exit code (-1: it did not end), its output in *said.
int Ask(const std::vector<std::string>& argv, const Environment& env, const std::string& file,
        std::string* said) {
  const int code = RunToEnd(argv, env, kHelperMs, file);
  std::ifstream in(file);
  said->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  while (!said->empty() && said->back() == '\n') said->pop_back();
  return code;
}

// Where the animated torch of a dialog may differ between two moments.
Box TorchArea(const std::vector<gdi::Image>& moments) {
  Box area;
  for (size_t i = 1; i < moments.size(); ++i)
    area = Union(area, DifferenceBox(moments[0], moments[i], kTorchMargin));
  return area;
}

class OnScreen : public testing::Test {
 protected:
  // False when the test is to be skipped (*why says so); setup faults fail it.
  bool Open(int width, int height, const std::string& settings, std::string* why) {
    if (!OnPath("import")) {
      *why = "ImageMagick's import is not installed";
      return false;
    }
    if (!xvfb_.Start(width, height, why)) return false;
    std::string fault;
    EXPECT_TRUE(rig_.Prepare(TestName(), settings, &fault)) << fault;
    return true;
  }
  std::string Shot() const { return rig_.File("screen.ppm"); }
  // Keeps what the screen last showed beside the test's other files.
  std::string Keep(const gdi::Image& shot, const std::string& name) const {
    gdi::SaveBmp24(shot, rig_.File(name));
    return rig_.File(name);
  }
  bool WaitCovered(gdi::Image* shot) {
    return WaitForScreen(xvfb_.Display(), Shot(), kAppearMs, Covered, shot);
  }

  Xvfb xvfb_;
  SaverRig rig_;
};

struct ScreenCase {
  int width, height;
  bool noStretching;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << (c.noStretching ? " centred" : " stretched");
}

class SaverPictures : public OnScreen, public testing::WithParamInterface<ScreenCase> {};

// The saver window covers the screen with the logo; then the splash shows over it.
TEST_P(SaverPictures, LogoThenSplashCoverTheScreen) {
  const ScreenCase c = GetParam();
  std::string why;
  if (!Open(c.width, c.height, c.noStretching ? "Force800x600=1\n" : "", &why)) GTEST_SKIP() << why;
  std::vector<gdi::Image> ref;
  ASSERT_TRUE(rig_.Reference("/s", c.width, c.height, {1000, 3000, 3300, 3600}, &ref, &why)) << why;
  const gdi::Image& logo = ref[0];
  const gdi::Image& splash = ref[1];
  const Box torch = TorchArea({ref[1], ref[2], ref[3]});
  ASSERT_GT(Differences(logo, splash), 10000) << "the reference splash hides nothing of the logo";

  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  gdi::Image shot;
  ASSERT_TRUE(WaitForScreen(xvfb_.Display(), Shot(), kAppearMs,
                            [&](const gdi::Image& s) { return Differences(s, logo) == 0; }, &shot))
      << "the logo never filled the screen; last shot " << Keep(shot, "last.bmp");
  const gdi::Image logoShot = shot;
  ASSERT_TRUE(WaitForScreen(xvfb_.Display(), Shot(), kAppearMs,
                            [&](const gdi::Image& s) { return Differences(s, splash, torch) == 0; }, &shot))
      << "the splash never showed over the logo; last shot " << Keep(shot, "last.bmp");

  if (c.noStretching) {
    // The picture keeps its 640 x 480 and sits in the middle; black around it.
    const Box middle{(c.width - 640) / 2, (c.height - 480) / 2, 640, 480};
    const Box drawn = NonBlack(logoShot);
    ASSERT_FALSE(drawn.Empty());
    EXPECT_TRUE(middle.Contains(drawn.x, drawn.y) && middle.Contains(drawn.x + drawn.w - 1, drawn.y + drawn.h - 1))
        << "drawn at " << drawn.x << "," << drawn.y << " size " << drawn.w << "x" << drawn.h;
  }
  // Ending it is the SIGTERM case's business; the rig kills it.
}

INSTANTIATE_TEST_SUITE_P(Screens, SaverPictures,
                         testing::Values(ScreenCase{1024, 768, false}, ScreenCase{800, 600, false},
                                         ScreenCase{1024, 768, true}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.noStretching ? "Centred" : "Stretched");
                         });

using SaverRun = OnScreen;

// A password-protected saver sets the saver-running flag: no other client
// may take keyboard or pointer meanwhile. SIGTERM, the way a desktop session
// asks programs to end, reaches the saver window as its close request and
// the program ends its own way, status 0, letting go of both.
TEST_F(SaverRun, SigtermEndsAGrabbingSaverWithStatusZero) {
  std::string why;
  if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  if (!Open(1024, 768, "PWProtected=1\nPassword=4711\n", &why)) GTEST_SKIP() << why;
  const Environment display{{"DISPLAY", xvfb_.Display()}};
  const std::string said = rig_.File("probe.txt");
  std::string probe, focus;
  ASSERT_EQ(Ask({KV_GRAB_PROBE}, display, said, &probe), 0) << "grabbed before the start: " << probe;
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  // No screenshots meanwhile: taking one holds the server, and a grab asked
  // for at that moment is refused.
  auto grabbed = [&] { return Ask({KV_GRAB_PROBE, "--careful"}, display, said, &probe) == 1; };
  ASSERT_TRUE(WaitFor(kAppearMs, grabbed)) << "input never grabbed; last probe: " << probe;
  // The grab moves with the focus to the splash over the saver window.
  auto splashFocused = [&] {
    return Ask({"xdotool", "getwindowfocus", "getwindowname"}, display, rig_.File("focus.txt"), &focus) == 0 &&
           focus != kSaverCaption;
  };
  ASSERT_TRUE(WaitFor(kAppearMs, splashFocused)) << "the splash never took the focus; last: " << focus;
  EXPECT_TRUE(WaitFor(kAppearMs, grabbed)) << "splash: input not grabbed; last probe: " << probe;
  gdi::Image shot;
  ASSERT_TRUE(GrabScreen(xvfb_.Display(), Shot(), &shot));
  EXPECT_TRUE(Covered(shot)) << Keep(shot, "covered.bmp");
  EXPECT_EQ(EndBySigterm(saver, "during the splash"), "exited 0")
      << "see " << rig_.File("saver.log");
  EXPECT_EQ(Ask({KV_GRAB_PROBE}, display, said, &probe), 0) << "still grabbed after the end: " << probe;
}

// A window manager's close of the splash window closes the splash: the
// start goes on to the first scene, and the saver still ends on SIGTERM.
TEST_F(SaverRun, ClosingTheSplashWindowEndsOnlyTheSplash) {
  std::string why;
  if (!Open(1024, 768, "", &why)) GTEST_SKIP() << why;
  const Environment display{{"DISPLAY", xvfb_.Display()}};
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  // The close button is pressed once the splash is there, over the middle.
  ASSERT_TRUE(WaitFor(kAppearMs, [&] { return RunToEnd({KV_WM_CLOSE, "512", "384"}, display, 5000) == 0; }))
      << "no splash window to close";
  ASSERT_TRUE(WaitFor(kAppearMs, [&] { return RunToEnd({KV_WM_CLOSE, "512", "384", "--probe"}, display, 5000) == 1; }))
      << "the splash stayed";
  // Logo and wipe: the first scene fills the screen to its edges (the logo
  // leaves them black), and the saver runs on.
  gdi::Image shot;
  EXPECT_TRUE(WaitForScreen(xvfb_.Display(), Shot(), kAppearMs, [](const gdi::Image& s) {
    const Box drawn = NonBlack(s);
    return drawn.x == 0 && drawn.y == 0 && drawn.w == s.width && drawn.h == s.height;
  }, &shot)) << "no scene after the splash; last shot " << Keep(shot, "last.bmp");
  EXPECT_TRUE(saver.Running());
  EXPECT_EQ(EndBySigterm(saver, "after the splash was closed"), "exited 0")
      << "see " << rig_.File("saver.log");
}

// The logo between the splash and the first scene holds for two seconds
// without yielding; SIGTERM then cuts the hold short.
TEST_F(SaverRun, SigtermDuringTheLogoBetweenScenesEndsTheSaver) {
  std::string why;
  if (!Open(1024, 768, "", &why)) GTEST_SKIP() << why;
  std::vector<gdi::Image> ref;
  ASSERT_TRUE(rig_.Reference("/s", 1024, 768, {1000, 3000, 3300, 3600}, &ref, &why)) << why;
  const gdi::Image& logo = ref[0];
  const Box torch = TorchArea({ref[1], ref[2], ref[3]});
  Child saver;
  ASSERT_TRUE(rig_.Start(&saver, xvfb_.Display(), "/s", "saver.log"));
  gdi::Image shot;
  auto showsLogo = [&](const gdi::Image& s) { return Differences(s, logo) == 0; };
  ASSERT_TRUE(WaitForScreen(xvfb_.Display(), Shot(), kAppearMs, showsLogo, &shot)) << Keep(shot, "last.bmp");
  ASSERT_TRUE(WaitForScreen(xvfb_.Display(), Shot(), kAppearMs,
                            [&](const gdi::Image& s) { return Differences(s, ref[1], torch) == 0; }, &shot))
      << "no splash; last shot " << Keep(shot, "last.bmp");
  ASSERT_TRUE(WaitForScreen(xvfb_.Display(), Shot(), kAppearMs, showsLogo, &shot))
      << "no logo after the splash; last shot " << Keep(shot, "last.bmp");
  EXPECT_EQ(EndBySigterm(saver, "during the logo between scenes"), "exited 0")
      << "see " << rig_.File("saver.log");
}

struct DialogCase {
  const char* name;
  int x, y;             // the button that opens it, in the settings dialog's client area (pixels)
  const char* caption;  // the start of the dialog's caption
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class SettingsDialogs : public OnScreen, public testing::WithParamInterface<DialogCase> {
 protected:
  // The screen position of a point of the settings dialog's client area,
  // which fills the bottom of its window inside an even frame.
  bool ScreenPoint(int x, int y, int* sx, int* sy) {
    std::string said;
    if (Ask({"xdotool", "search", "--onlyvisible", "--name", kSaverCaption, "getwindowgeometry", "--shell"},
            {{"DISPLAY", xvfb_.Display()}}, rig_.File("geometry.txt"), &said) != 0)
      return false;
    auto value = [&](const std::string& name) {
      const size_t at = said.find(name + "=");
      return at == std::string::npos ? -1 : std::atoi(said.c_str() + at + name.size() + 1);
    };
    constexpr int kClientW = 5085 / 15, kClientH = 6300 / 15;
    const int border = (value("WIDTH") - kClientW) / 2;
    *sx = value("X") + border + x;
    *sy = value("Y") + value("HEIGHT") - kClientH - border + y;
    return value("WIDTH") > 0;
  }
  bool Shown(const std::string& caption) {
    return RunToEnd({"xdotool", "search", "--onlyvisible", "--name", "^" + caption},
                    {{"DISPLAY", xvfb_.Display()}}, kHelperMs) == 0;
  }
};

// One SIGTERM ends settings mode, also with a dialog open over the settings
// dialog: the program, not only the dialog.
TEST_P(SettingsDialogs, OneSigtermEndsSettingsModeWithTheDialogOpen) {
  const DialogCase& c = GetParam();
  std::string why;
  if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  if (!Open(1024, 768, "PWProtected=1\nPassword=246755\n", &why)) GTEST_SKIP() << why;
  Child settings;
  ASSERT_TRUE(rig_.Start(&settings, xvfb_.Display(), "/c", "settings.log"));
  int x = 0, y = 0;
  ASSERT_TRUE(WaitFor(kAppearMs, [&] { return ScreenPoint(c.x, c.y, &x, &y); })) << "no settings dialog";
  ASSERT_EQ(RunToEnd({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
                     {{"DISPLAY", xvfb_.Display()}}, kHelperMs),
            0);
  gdi::Image shot;
  ASSERT_TRUE(WaitFor(kAppearMs, [&] { return Shown(c.caption); }))
      << c.caption << " never opened; " << (GrabScreen(xvfb_.Display(), Shot(), &shot) ? Keep(shot, "last.bmp") : "");
  EXPECT_EQ(EndBySigterm(settings, std::string("with ") + c.name + " open over the settings"), "exited 0")
      << "see " << rig_.File("settings.log");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingsDialogs,
                         testing::Values(DialogCase{"AboutBox", 288, 394, "About"},
                                         DialogCase{"OrderForm", 210, 112, "Reward the Author"},
                                         DialogCase{"ChangePassword", 248, 158, "Change Password"}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// Without a display the program says so and ends at once; an invisible
// video driver is taken only when asked for by name.
TEST(NoDisplay, EndsWithStatusTwoUnlessAnInvisibleDriverIsNamed) {
  SaverRig rig;
  std::string fault;
  ASSERT_TRUE(rig.Prepare(TestName(), "", &fault)) << fault;
  Environment env = rig.Env();
  env["DISPLAY"] = "";
  env["WAYLAND_DISPLAY"] = "";
  env["SDL_VIDEODRIVER"] = "";
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RunToEnd({KV_SAVER_BINARY, "/s"}, env, 10000, rig.File("nodisplay.log")), 2);
  std::printf("no display: exit after %lld ms\n", ElapsedMs(started));
  std::ifstream log(rig.File("nodisplay.log"));
  const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("cannot open the display"), std::string::npos) << said;

  env["SDL_VIDEODRIVER"] = "offscreen";
  Child saver;
  ASSERT_TRUE(saver.Start({KV_SAVER_BINARY, "/s"}, env));
  int status = 0;
  EXPECT_FALSE(saver.Wait(3000, &status)) << DescribeStatus(true, status);
  saver.Signal(SIGTERM);
  EXPECT_EQ(DescribeStatus(saver.Wait(kEndMs, &status), status), "exited 0");
}

TEST_F(SaverRun, SecondSaverEndsAtOnceAndLeavesTheFirstRunning) {
  std::string why;
  if (!Open(1024, 768, "", &why)) GTEST_SKIP() << why;
  Child first;
  ASSERT_TRUE(rig_.Start(&first, xvfb_.Display(), "/s", "first.log"));
  gdi::Image shot;
  ASSERT_TRUE(WaitCovered(&shot)) << "last shot " << Keep(shot, "last.bmp");

  Child second;
  ASSERT_TRUE(rig_.Start(&second, xvfb_.Display(), "/s", "second.log"));
  int status = 0;
  const bool ended = second.Wait(kEndMs, &status);
  EXPECT_EQ(DescribeStatus(ended, status), "exited 0") << "see " << rig_.File("second.log");
  EXPECT_TRUE(first.Running()) << "see " << rig_.File("first.log");
  ASSERT_TRUE(GrabScreen(xvfb_.Display(), Shot(), &shot));
  EXPECT_TRUE(Covered(shot)) << "the first saver no longer covers the screen: " << Keep(shot, "after.bmp");
  first.Signal(SIGTERM);
  EXPECT_EQ(DescribeStatus(first.Wait(kEndMs, &status), status), "exited 0");
}

// Settings mode: the dialog in a window of its own; the desktop stays around it.
TEST_F(SaverRun, SettingsModeShowsTheDialogInAWindow) {
  std::string why;
  if (!Open(1024, 768, "", &why)) GTEST_SKIP() << why;
  std::vector<gdi::Image> ref;
  ASSERT_TRUE(rig_.Reference("/c", 1024, 768, {1500, 1800, 2100}, &ref, &why)) << why;
  const Box dialog = NonBlack(ref[0]);
  ASSERT_GT(dialog.w, 100);
  ASSERT_LT(dialog.w, 1024);
  const Box torch = TorchArea(ref);
  gdi::Image desktop;
  ASSERT_TRUE(GrabScreen(xvfb_.Display(), Shot(), &desktop));

  Child settings;
  ASSERT_TRUE(rig_.Start(&settings, xvfb_.Display(), "/c", "settings.log"));
  auto shows = [&](const gdi::Image& s) {
    if (s.width != desktop.width || s.height != desktop.height) return false;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const bool inDialog = dialog.Contains(x, y);
        const gdi::Pixel want = inDialog ? ref[0].At(x, y) : desktop.At(x, y);
        if (s.At(x, y) != want && !(inDialog && torch.Contains(x, y))) return false;
      }
    }
    return true;
  };
  gdi::Image shot;
  EXPECT_TRUE(WaitForScreen(xvfb_.Display(), Shot(), kAppearMs, shows, &shot))
      << "the dialog never showed as in the headless run; last shot " << Keep(shot, "last.bmp");
  settings.Signal(SIGTERM);
  int status = 0;
  EXPECT_TRUE(settings.Wait(kEndMs, &status)) << "settings mode did not end on SIGTERM";
}

}  // namespace
}  // namespace kv::e2e
