// Message boxes and the OS calls: pointer count, caption lookups within and
// across processes, the saver flag, version, starting programs.

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/forms/caption_locks.h"
#include "tests/forms/forms_fixture.h"

namespace kv::test {
namespace {

// Form whose timer ticks every 100 ms. The message box tests replace onTimer so they can act while
// a modal box waits, because timers still fire during that wait.
class Ticker : public forms::Form {
 public:
  Ticker() : tick(*this) {
    tick.SetInterval(100);
    tick.onTimer = [this] { ++ticks; };
  }
  forms::Timer tick;
  int ticks = 0;
};

TEST_F(FormsTest, MessageBoxIsRecordedFindableWhileOpenAndReturnsAfterEnter) {
  forms::FormSlot<Ticker> t;
  t.Load();
  // With answering off, the fake backend leaves the box open. MsgBox then returns only after the
  // Return key that the timer sends.
  backend.answerBoxes = false;
  int32_t foundWhileOpen = 0;
  std::string shownCaption;
  // This replaces the constructor's handler, so it has to keep counting itself: the third tick is
  // the trigger.
  t->tick.onTimer = [&] {
    ++t->ticks;
    if (t->ticks == 3) {
      // The third tick comes about 300 ms in, while the box is open, so the box's title alone
      // finds its window.
      foundWhileOpen = os::FindWindowA(nullptr, "The Title");
      backend.Key(forms::kVkReturn);
    }
  };
  int result = forms::MsgBox("Line one\rLine two", forms::kMsgCritical | forms::kMsgSystemModal,
                             "The Title");
  EXPECT_EQ(result, forms::kMsgResultOk);
  ASSERT_EQ(backend.boxes.size(), 1u);
  // The recorded style is the raw number the backend received for the two flags OR-ed together.
  EXPECT_EQ(backend.boxes[0].style, 4112);
  EXPECT_EQ(backend.boxes[0].title, "The Title");
  EXPECT_EQ(backend.boxes[0].text, "Line one\rLine two");
  EXPECT_EQ(foundWhileOpen, backend.boxes[0].hwnd);  // timers ran while it was open
  // Once the box has closed, its title no longer resolves and no window is left.
  EXPECT_EQ(os::FindWindowA(nullptr, "The Title"), 0);
  EXPECT_TRUE(backend.windows.empty());
}

// Whatever its style, a box stays above every other window of the program:
// over a topmost one, and over one made topmost while the box is open.
TEST_F(FormsTest, MessageBoxIsAboveEveryWindowAndClosesOnEsc) {
  for (const int style : {0, forms::kMsgSystemModal}) {
    SCOPED_TRACE(style);
    backend.answerBoxes = false;
    // Each round uses fresh slots and unloads both at its end, so the second round starts with no
    // windows.
    forms::FormSlot<Ticker> t, u;
    t->Show();
    u->Show();
    // t is made topmost before the box opens, so the box has to outrank a window that is already
    // topmost.
    os::SetWindowPos(t->hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0, 3);
    std::vector<int32_t> fronts;
    t->tick.onTimer = [&] {
      // backend.windows is in stacking order with the front window first, so each tick records
      // which window is on top.
      fronts.push_back(backend.windows.front().hwnd);
      EXPECT_TRUE(backend.windows.front().topmost);
      // The first tick makes u topmost while the box is open. The second tick checks the front
      // again, then Escape closes the box.
      if (fronts.size() == 1) os::SetWindowPos(u->hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0, 3);
      if (fronts.size() == 2) backend.Key(forms::kVkEscape);
    };
    // boxes keeps growing across rounds, so this round's box is found by comparing with this
    // count.
    const size_t before = backend.boxes.size();
    forms::MsgBox("x", style, "T");
    ASSERT_EQ(backend.boxes.size(), before + 1);
    EXPECT_EQ(fronts, (std::vector<int32_t>(2, backend.boxes.back().hwnd)));
    t.Unload();
    u.Unload();
  }
}

// ShowCursor keeps a counter that starts at 0 and returns its new value. The backend cursor shows
// only at 0 or above: false takes it to -1 and -2, and true climbs back through -1 to 0 (shown)
// and on to 1.
TEST_F(FormsTest, ShowCursorCountsAndTellsTheBackend) {
  EXPECT_EQ(os::ShowCursor(false), -1);
  EXPECT_FALSE(backend.cursorVisible);
  EXPECT_EQ(os::ShowCursor(false), -2);
  EXPECT_EQ(os::ShowCursor(true), -1);
  EXPECT_FALSE(backend.cursorVisible);
  EXPECT_EQ(os::ShowCursor(true), 0);
  EXPECT_TRUE(backend.cursorVisible);
  EXPECT_EQ(os::ShowCursor(true), 1);
}

TEST_F(FormsTest, SaverFlagVersionAndTopmost) {
  int32_t previous = 7;
  // previous starts at 7 so the test proves the old flag value (0) is written through the pointer.
  // Setting the flag also makes the backend grab input.
  EXPECT_EQ(os::SystemParametersInfoA(os::SPI_SETSCREENSAVERRUNNING, 1, &previous, 0), 1);
  EXPECT_EQ(previous, 0);
  EXPECT_TRUE(backend.inputGrab);
  // Clearing the flag reports the old value 1 and releases the grab.
  EXPECT_EQ(os::SystemParametersInfoA(os::SPI_SETSCREENSAVERRUNNING, 0, &previous, 0), 1);
  EXPECT_EQ(previous, 1);
  EXPECT_FALSE(backend.inputGrab);
  EXPECT_EQ(os::SystemParametersInfoA(20, 1, nullptr, 0), 0);

  os::OSVERSIONINFO info;
  EXPECT_EQ(os::GetVersionExA(info), 0);  // size not set
  // The call succeeds and fills the platform and major version only once the size field has been
  // set.
  info.dwOSVersionInfoSize = 148;
  EXPECT_EQ(os::GetVersionExA(info), 1);
  EXPECT_EQ(info.dwPlatformId, os::VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_EQ(info.dwMajorVersion, 4u);

  forms::FormSlot<Ticker> a, b;
  a->Show();
  b->Show();
  EXPECT_EQ(os::SetWindowPos(a->hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0, 3), 1);
  b->Show();  // a plain window stays below a topmost one
  forms::DoEvents();
  ASSERT_EQ(backend.windows.size(), 2u);
  EXPECT_EQ(backend.windows[0].hwnd, a->hWnd());
  EXPECT_TRUE(backend.windows[0].topmost);
  // An unknown handle makes SetWindowPos fail with 0.
  EXPECT_EQ(os::SetWindowPos(12345, os::HWND_TOPMOST, 0, 0, 0, 0, 3), 0);
}

// --- caption lookups across processes ---------------------------------------

class CaptionTest : public FormsTest {
 protected:
  // Each test gets its own temporary directory for caption lock files. It is set before the base
  // SetUp starts the runtime, so lookups never see another run's locks.
  void SetUp() override {
    char dir[] = "/tmp/forms-locks-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    lockDir = dir;
    forms::detail::CaptionLocks::SetDirectoryForTesting(lockDir);
    FormsTest::SetUp();
  }
  void TearDown() override {
    // The base teardown runs first, so the runtime has dropped its locks before the directory is
    // reset and deleted.
    FormsTest::TearDown();
    forms::detail::CaptionLocks::SetDirectoryForTesting("");
    std::system(("rm -rf " + lockDir).c_str());
  }
  std::string lockDir;
};

// The caption is set at construction, so loading the form without showing it is enough to make it
// findable.
class Captioned : public forms::Form {
 public:
  Captioned() { SetCaption("DLW Test Window"); }
};

// Runs body in a child process with a fresh runtime; the child writes one
// byte to `out` when it is ready, then waits until `hold` is closed. The
// parent's pipe ends are closed in the child, or `hold` would never end.
pid_t Child(int out, int hold, std::vector<int> closeInChild, const std::function<char()>& body) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  for (int fd : closeInChild) close(fd);
  // fork copies the parent's runtime. The child shuts that copy down and starts a new runtime on
  // its own backend.
  forms::Shutdown();
  FakeBackend childBackend;
  forms::Init(&childBackend);
  char result = body();
  (void)!write(out, &result, 1);
  char c;
  (void)!read(hold, &c, 1);
  // _exit skips atexit handlers and static destructors, so the child never runs the test
  // framework's exit work.
  _exit(0);
}

TEST_F(CaptionTest, WindowOfAnotherProcessIsFoundUntilItUnloads) {
  forms::Shutdown();  // no lock files of ours may leak into the child
  int ready[2], hold[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(hold), 0);
  // The slot is static so the form stays loaded after the lambda returns, while the child waits on
  // hold.
  pid_t pid = Child(ready[1], hold[0], {ready[0], hold[1]}, [] {
    static forms::FormSlot<Captioned> w;
    w.Load();  // loaded, never shown
    return 'y';
  });
  // ready[1] is closed here so that a dead child shows as end-of-file. hold[0] is closed because
  // only the child reads from it.
  close(ready[1]);
  close(hold[0]);
  // The runtime restarts only after fork, so the child never inherits it.
  forms::Init(&backend);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_NE(os::FindWindowA(nullptr, "DLW Test Window"), 0);
  EXPECT_EQ(os::FindWindowA(nullptr, "Some Other Caption"), 0);
  // Closing hold lets the child exit. waitpid ensures it has exited before the last lookup.
  close(hold[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The window's process is gone: nothing holds the caption any more.
  EXPECT_EQ(os::FindWindowA(nullptr, "DLW Test Window"), 0);
  close(ready[0]);
}

TEST_F(CaptionTest, TwoProcessesLookingUpAtOnceGiveExactlyOneWinner) {
  forms::Shutdown();
  int results[2], go[2], hold[2];
  ASSERT_EQ(pipe(results), 0);
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(hold), 0);
  // Both children block on go until its last write end closes. Each reports 'w' if its lookup
  // returned 0 and 'l' otherwise.
  auto lookup = [&] {
    char c;
    (void)!read(go[0], &c, 1);  // both start when the pipe closes
    return os::FindWindowA(nullptr, "Race Caption") == 0 ? 'w' : 'l';
  };
  // Both children close these ends, so no child keeps go or hold open for itself or for its
  // sibling.
  std::vector<int> parentEnds{results[0], go[1], hold[1]};
  pid_t a = Child(results[1], hold[0], parentEnds, lookup);
  pid_t b = Child(results[1], hold[0], parentEnds, lookup);
  close(results[1]);
  close(hold[0]);
  close(go[0]);
  // Closing the parent's write end of go releases both children at the same moment.
  close(go[1]);
  char r[2] = {0, 0};
  // Both children write one byte to the same pipe, so two reads collect both answers.
  ASSERT_EQ(read(results[0], &r[0], 1), 1);
  ASSERT_EQ(read(results[0], &r[1], 1), 1);
  // The children are released only after both have answered, so each stays alive while the other
  // looks up.
  close(hold[1]);
  waitpid(a, nullptr, 0);
  waitpid(b, nullptr, 0);
  close(results[0]);
  EXPECT_EQ((r[0] == 'w') + (r[1] == 'w'), 1) << r[0] << r[1];
  forms::Init(&backend);
}

// A caption is seen only within its namespace (its display, or the headless
// runs): a test run never keeps a saver on a real display from starting.
TEST_F(CaptionTest, CaptionsAreSeenOnlyWithinTheirNamespace) {
  forms::detail::CaptionLocks display0, otherDisplay, headless, sameDisplay;
  display0.SetNamespace("x11 :0");
  otherDisplay.SetNamespace("x11 :1");
  headless.SetNamespace("headless");
  sameDisplay.SetNamespace("x11 :0");
  display0.Hold("DLW Test Window");
  EXPECT_FALSE(otherDisplay.HeldElsewhere("DLW Test Window"));
  EXPECT_FALSE(headless.HeldElsewhere("DLW Test Window"));
  // Only the set with the identical namespace string sees the hold.
  EXPECT_TRUE(sameDisplay.HeldElsewhere("DLW Test Window"));
}

TEST_F(CaptionTest, LockFileNamesAreHexNeverTheCaption) {
  // Each byte becomes two lowercase hex digits: 'A' gives 41, 'b' gives 62 and '/' gives 2f. A
  // slash in a caption therefore never reaches the path.
  EXPECT_EQ(forms::detail::CaptionLocks::FileName("Ab/"), "41622f");
  std::string longCaption(300, 'x');
  std::string name = forms::detail::CaptionLocks::FileName(longCaption);
  // 300 characters would make 600 hex digits. The name still has to stay under 255 characters and
  // differ from the name of a caption one character longer.
  EXPECT_LT(name.size(), 255u);
  EXPECT_NE(name, forms::detail::CaptionLocks::FileName(longCaption + "y"));
}

// --- Shell ---------------------------------------------------------------------

TEST(SplitCommandLine, ClassicRules) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"write.exe \"C:\\Program Files\\x\\readme.wri\"", {"write.exe", "C:\\Program Files\\x\\readme.wri"}},
      {"  a\tb  ", {"a", "b"}},
      {"\"\" x", {"", "x"}},
      {"a\\\\\"b c\" d", {"a\\b c", "d"}},
      {"a\\\"b", {"a\"b"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"a\\b\\\\c", {"a\\b\\\\c"}},
      {"", {}},
  };
  // Whitespace separates arguments and quotes group them. Backslashes are literal unless a quote
  // follows: 2n backslashes give n and the quote toggles grouping, while 2n+1 give n and a literal
  // quote. A doubled quote inside quotes is one literal quote, and an empty line gives no
  // arguments.
  for (const auto& c : cases) EXPECT_EQ(os::SplitCommandLine(c.line), c.args) << c.line;
}

// Polls up to 500 times, 10 ms apart, for the file to exist with content. It returns the text, or
// an empty string after about five seconds.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    if (in && !s.str().empty()) return s.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

TEST_F(FormsTest, ShellStartsTheMappedProgramWithItsArgumentVector) {
  std::string out = "/tmp/forms-shell-" + std::to_string(getpid()) + ".txt";
  std::remove(out.c_str());
  os::SetProgramMapper([](const std::string& name) {
    return name == "write.exe" ? std::string(KV_ARGV_HELPER) : name;
  });
  // The quoted argument arrives as one argument with its space intact, and $HOME;x arrives
  // unchanged, so no shell interprets the line.
  double pid = os::Shell("write.exe " + out + " \"/install dir/readme.wri\" plain $HOME;x", 1);
  EXPECT_GT(pid, 0);
  // The helper writes every argument after the output path on its own line.
  EXPECT_EQ(WaitForFile(out), "/install dir/readme.wri\nplain\n$HOME;x\n");
  os::SetProgramMapper(nullptr);
  std::remove(out.c_str());
}

// The SDL backend holds SIGTERM and SIGINT back outside its waits; a
// program started meanwhile takes them, and keeps any other mask it had.
TEST_F(FormsTest, ShellStartsProgramsThatTakeTheCloseSignals) {
  std::string out = "/tmp/forms-shell-mask-" + std::to_string(getpid()) + ".txt";
  std::remove(out.c_str());
  os::SetProgramMapper([](const std::string& name) {
    return name == "write.exe" ? std::string(KV_ARGV_HELPER) : name;
  });
  sigset_t held, before;
  sigemptyset(&held);
  for (int sig : {SIGTERM, SIGINT, SIGUSR1}) sigaddset(&held, sig);
  // Only the calling thread's mask changes, and only around the Shell call; the old mask is
  // restored right after.
  pthread_sigmask(SIG_BLOCK, &held, &before);
  os::Shell("write.exe " + out + " --blocked", 1);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  const std::string written = WaitForFile(out);
  ASSERT_FALSE(written.empty());
  // With --blocked the helper writes its blocked mask in hex, where signal n is bit n-1.
  const unsigned long long blocked = std::stoull(written, nullptr, 16);
  const auto bit = [](int sig) { return 1ull << (sig - 1); };
  EXPECT_EQ(blocked & (bit(SIGTERM) | bit(SIGINT)), 0u) << written;
  // SIGUSR1 is still blocked, so Shell clears only the two close signals.
  EXPECT_NE(blocked & bit(SIGUSR1), 0u) << written;
  os::SetProgramMapper(nullptr);
  std::remove(out.c_str());
}

TEST_F(FormsTest, ShellRaises53WhenTheProgramCannotStart) {
  // Returns the runtime error number, or 0 if Shell started something without raising.
  auto errorOf = [](const std::string& line) {
    try {
      os::Shell(line, 1);
    } catch (const rt::RuntimeError& e) {
      return e.Number();
    }
    return 0;
  };
  EXPECT_EQ(errorOf("no-such-program-kv-forms arg"), 53);
  EXPECT_EQ(errorOf("   "), 53);
  // A mapper that turns every name into an empty string must also make Shell fail.
  os::SetProgramMapper([](const std::string&) { return std::string(); });
  EXPECT_EQ(errorOf("write.exe x"), 53);
  os::SetProgramMapper(nullptr);
}

}  // namespace
}  // namespace kv::test
