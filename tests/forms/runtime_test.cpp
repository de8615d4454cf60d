// Event loop, timers, modal loops, loading and unloading, error dispatch.

#include <string>
#include <vector>

#include "tests/forms/forms_fixture.h"

namespace kv::test {
namespace {

using forms::Form;
using forms::FormSlot;

std::vector<std::string> gLog;

class TimerForm : public Form {
 public:
  TimerForm() : tick(*this) {
    tick.SetInterval(100);
    tick.onTimer = [this] { ++ticks; };
  }
  forms::Timer tick;
  int ticks = 0;
};

TEST_F(FormsTest, TimerFiresOncePerIntervalWhenTheProgramYields) {
  FormSlot<TimerForm> f;
  f.Load();
  backend.now += 99;
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 0);
  backend.now += 1;
  forms::DoEvents();
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 1);
  backend.now += 350;  // missed ticks are not made up
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 2);
}

TEST_F(FormsTest, EnablingARunningTimerKeepsItsCountDisablingStopsIt) {
  FormSlot<TimerForm> f;
  f.Load();
  backend.now += 60;
  f->tick.SetEnabled(true);  // already running: the count goes on
  backend.now += 40;
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 1);

  f->tick.SetEnabled(false);
  backend.now += 500;
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 1);
  f->tick.SetEnabled(true);  // a stopped timer starts a fresh count
  backend.now += 99;
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 1);
  backend.now += 1;
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 2);
}

TEST_F(FormsTest, TimerCountSurvivesTheClockWrapping) {
  forms::Shutdown();
  backend.now = 0xFFFFFFF0u;
  forms::Init(&backend);
  FormSlot<TimerForm> f;
  f.Load();
  backend.now += 100;  // wraps past zero
  forms::DoEvents();
  EXPECT_EQ(f->ticks, 1);
}

// A handler that yields: a timer due meanwhile fires inside it.
class YieldForm : public Form {
 public:
  YieldForm() : button(*this), tick(*this) {
    button.onClick = [this] {
      gLog.push_back("click begins");
      backend->now += 200;
      forms::DoEvents();
      gLog.push_back("click ends");
    };
    tick.SetInterval(150);
    tick.onTimer = [] { gLog.push_back("tick"); };
  }
  forms::CommandButton button;
  forms::Timer tick;
  FakeBackend* backend = nullptr;
};

TEST_F(FormsTest, NestedDoEventsRunsATimerInsideTheYieldingHandler) {
  gLog.clear();
  FormSlot<YieldForm> f;
  f->backend = &backend;
  f->button.Press();
  EXPECT_EQ(gLog, (std::vector<std::string>{"click begins", "tick", "click ends"}));
}

TEST_F(FormsTest, ATimerNeverFiresInsideItsOwnHandler) {
  FormSlot<TimerForm> f;
  int depth = 0, maxDepth = 0;
  f->tick.onTimer = [&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    backend.now += 500;
    forms::DoEvents();
    --depth;
  };
  backend.now += 100;
  forms::DoEvents();
  EXPECT_EQ(maxDepth, 1);
}

class Dialog : public Form {
 public:
  Dialog() : ok(*this), tick(*this) {
    SetCaption("Dialog");
    Move(1500, 1500, 3000, 2000);
    ok.Move(100, 100, 1000, 400);
    ok.onClick = [this] { Unload(); };
    tick.SetInterval(1000);
    tick.onTimer = [this] { ++ticks; };
  }
  void OnUnload(int&) override { gLog.push_back("dialog unloaded"); }
  forms::CommandButton ok;
  forms::Timer tick;
  int ticks = 0;
};

class MainForm : public Form {
 public:
  MainForm() : open(*this), other(*this), tick(*this) {
    SetCaption("Main");
    Move(0, 0, 6000, 4500);
    open.Move(120, 120, 1200, 400);
    other.Move(2400, 2400, 1200, 400);
    other.onClick = [this] { ++otherClicks; };
    tick.SetInterval(250);
    tick.onTimer = [this] { ++ticks; };
  }
  void OnActivate() override { ++activations; }
  forms::CommandButton open;
  forms::CommandButton other;
  forms::Timer tick;
  int ticks = 0, otherClicks = 0, activations = 0;
};

TEST_F(FormsTest, ModalShowBlocksOtherWindowsKeepsTimersAndReturnsOnUnload) {
  gLog.clear();
  FormSlot<MainForm> main;
  FormSlot<Dialog> dialog;
  main->Show();
  Pump();
  // Meanwhile: a click on the main window is ignored, time passes, then OK.
  int otherX = ScreenX(*main, 170), otherY = ScreenY(*main, 170);
  main->open.onClick = [&] {
    backend.Click(otherX, otherY, backend.now + 10);
    dialog->Show(forms::kModal);
    gLog.push_back("show returned");
  };
  dialog.Load();
  backend.Click(ScreenX(*dialog, 10), ScreenY(*dialog, 10), backend.now + 2000);
  main->open.Press();

  EXPECT_EQ(gLog, (std::vector<std::string>{"dialog unloaded", "show returned"}));
  EXPECT_EQ(main->otherClicks, 0);
  EXPECT_GE(main->ticks, 7);
  EXPECT_FALSE(dialog.IsLoaded());
  EXPECT_EQ(forms::ActiveForm(), &*main);
  EXPECT_EQ(backend.focus, main->hWnd());
  EXPECT_EQ(main->activations, 2);  // first show, then back from the dialog
}

TEST_F(FormsTest, ModalShowAlsoReturnsWhenTheFormHides) {
  FormSlot<Dialog> dialog;
  dialog->ok.onClick = [&] { dialog->Hide(); };
  backend.Key(forms::kVkSpace, backend.now + 5);
  dialog->Show(forms::kModal);
  EXPECT_TRUE(dialog.IsLoaded());
  EXPECT_FALSE(dialog->Visible());
}

// The show returns in the yield in which the window closed, not after the
// idle wait that would follow it (here up to a second, for a slow timer).
TEST_F(FormsTest, ModalShowReturnsAtOnceWhenTheWindowCloses) {
  FormSlot<MainForm> main;
  main->tick.SetInterval(1000);
  main->Show();
  Pump();
  for (const bool byTimer : {false, true}) {
    SCOPED_TRACE(byTimer ? "closed by its own timer" : "closed by a key");
    FormSlot<Dialog> dialog;
    dialog->tick.SetInterval(250);
    dialog->tick.SetEnabled(byTimer);
    dialog->tick.onTimer = [&] { dialog->Unload(); };
    const uint32_t start = backend.now;
    if (!byTimer) backend.Key(forms::kVkSpace, start + 250);
    dialog->Show(forms::kModal);
    EXPECT_EQ(backend.now - start, 250u);
  }
}

class LoadCounter : public Form {
 public:
  LoadCounter() : lbl(*this) { ++constructed; }
  void OnLoad() override { ++loads; }
  forms::Label lbl;
  static inline int constructed = 0;
  static inline int loads = 0;
};

TEST_F(FormsTest, FormSlotLoadsOnFirstTouchAndAfreshAfterUnload) {
  LoadCounter::constructed = LoadCounter::loads = 0;
  FormSlot<LoadCounter> slot;
  EXPECT_FALSE(slot.IsLoaded());
  slot.Unload();  // not loaded: nothing happens
  EXPECT_EQ(LoadCounter::loads, 0);

  slot->lbl.SetVisible(false);  // touching a control loads the form first
  EXPECT_TRUE(slot.IsLoaded());
  EXPECT_EQ(LoadCounter::loads, 1);
  slot->lbl.SetCaption("x");
  EXPECT_EQ(LoadCounter::constructed, 1);

  int32_t first = slot->hWnd();
  slot.Unload();
  EXPECT_FALSE(slot.IsLoaded());
  EXPECT_FALSE(os::IsWindow(first));
  EXPECT_TRUE(slot->lbl.Visible());  // a fresh form with design values
  EXPECT_EQ(LoadCounter::loads, 2);
  EXPECT_NE(slot->hWnd(), first);
}

class QueryForm : public Form {
 public:
  void OnQueryUnload(int& cancel, int mode) override {
    modes.push_back(mode);
    cancel = refuse ? 1 : 0;
  }
  bool refuse = true;
  std::vector<int> modes;
};

TEST_F(FormsTest, QueryUnloadCanCancelAndSeesWhoAsked) {
  FormSlot<QueryForm> f;
  f->Show();
  f->Unload();
  EXPECT_TRUE(f.IsLoaded());
  backend.Close();  // the session is ending
  Pump();
  backend.Close(f->hWnd());  // the window manager asks
  Pump();
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f->modes, (std::vector<int>{forms::kUnloadFormCode, forms::kUnloadAppWindows,
                                        forms::kUnloadControlMenu}));
  f->refuse = false;
  backend.Close(f->hWnd());
  Pump();
  EXPECT_FALSE(f.IsLoaded());
}

// With no saver window to take it, the session's close goes to every window
// shown, not only the active one; hidden ones stay loaded.
TEST_F(FormsTest, TheSessionsCloseClosesEveryWindowShown) {
  FormSlot<QueryForm> below, above, hidden;
  for (auto* slot : {&below, &above, &hidden}) (*slot)->refuse = false;
  below->SetCaption("below");
  above->SetCaption("above");
  (void)hidden->hWnd();
  below->Show();
  above->Show();
  backend.Close();
  Pump();
  EXPECT_FALSE(below.IsLoaded());
  EXPECT_FALSE(above.IsLoaded());
  EXPECT_TRUE(hidden.IsLoaded());
}

TEST_F(FormsTest, ACloseRequestGoesToTheFullscreenWindowFirst) {
  FormSlot<QueryForm> saver;
  FormSlot<Dialog> dialog;
  saver->refuse = false;
  saver->SetBorderStyle(forms::kBorderNone);
  saver->SetWindowState(forms::kWindowMaximized);
  saver->Show();
  dialog->Show();  // active, above the saver
  backend.Close();
  Pump();
  EXPECT_FALSE(saver.IsLoaded());
  EXPECT_TRUE(dialog.IsLoaded());
}

// Unloading from inside the form's own handler, which then goes on using
// the form: the object must outlive the handler.
class SelfUnloader : public Form {
 public:
  SelfUnloader() : button(*this) {
    button.Move(0, 0, 1000, 400);
    button.onClick = [this] {
      Unload();
      forms::DoEvents();  // a safe point: the form is busy and must survive
      button.SetCaption("still here");
      seen = button.Caption();
    };
  }
  ~SelfUnloader() override { ++destroyed; }
  forms::CommandButton button;
  static inline std::string seen;
  static inline int destroyed = 0;
};

TEST_F(FormsTest, UnloadingAFormFromItsOwnHandlerIsSafe) {
  SelfUnloader::destroyed = 0;
  SelfUnloader::seen.clear();
  FormSlot<SelfUnloader> f;
  f->Show();
  Pump();
  backend.Click(ScreenX(*f, 5), ScreenY(*f, 5));
  Pump();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(SelfUnloader::seen, "still here");
  EXPECT_EQ(SelfUnloader::destroyed, 1);  // destroyed after the handler returned
  EXPECT_TRUE(backend.windows.empty());
}

TEST_F(FormsTest, UnloadStopsTheFormsTimersAndDropsItsWindow) {
  FormSlot<TimerForm> f;
  f->SetCaption("Timed");
  f->Show();
  Pump();
  ASSERT_NE(backend.View(f->hWnd()), nullptr);
  int32_t hwnd = f->hWnd();
  f->Unload();
  EXPECT_EQ(backend.View(hwnd), nullptr);
  EXPECT_EQ(os::FindWindowA(nullptr, "Timed"), 0);
}

class Failing : public Form {
 public:
  Failing() : tick(*this), button(*this) {
    tick.SetInterval(10);
    tick.onTimer = [] { rt::Raise(rt::kErrDivisionByZero); };
    button.onClick = [] { rt::EndProgram(7); };
  }
  forms::Timer tick;
  forms::CommandButton button;
};

TEST_F(FormsTest, AFailureInAHandlerReachesTheUnhandledReportPastOuterScopes) {
  FormSlot<Failing> f;
  f.Load();
  bool outerHandlerRan = false;
  rt::Handled(
      [&](const rt::RuntimeError&) {
        outerHandlerRan = true;
        return rt::Resume::Next;
      },
      [&] {
        backend.now += 10;
        forms::DoEvents();
      });
  EXPECT_FALSE(outerHandlerRan);
  EXPECT_EQ(unhandled, (std::vector<int32_t>{rt::kErrDivisionByZero}));
}

TEST_F(FormsTest, ProgramEndPassesThroughEveryLoop) {
  FormSlot<Failing> f;
  f->tick.SetEnabled(false);
  backend.Key(forms::kVkSpace, backend.now + 3);
  try {
    f->Show(forms::kModal);
    FAIL() << "the modal loop swallowed the end of the program";
  } catch (const rt::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 7);
  }
}

TEST_F(FormsTest, DoEventsPresentsAndSleepPresentsBeforeSleeping) {
  int before = backend.presents;
  forms::DoEvents();
  EXPECT_GT(backend.presents, before);
  before = backend.presents;
  uint32_t t = backend.now;
  os::Sleep(40);
  EXPECT_EQ(backend.presents, before + 1);
  EXPECT_EQ(backend.now, t + 40);
}

// A loop of yields and zero sleeps waits for what can end it: a timer or
// input, never past either, and without handling the input itself.
TEST_F(FormsTest, ZeroSleepIdlesUntilTheNextTimerOrInput) {
  struct Case {
    const char* name;
    int timerMs;  // 0: no timer
    int inputInMs;  // -1: no input
    uint32_t idled;
    int backendSleeps;
  };
  const Case cases[] = {
      {"timer first", 30, 40, 30, 0},
      {"input first", 30, 7, 7, 0},
      {"neither within the longest idle", 200, -1, 50, 0},
      {"no timer at all", 0, -1, 50, 0},
      // The wait ends at once: the sleep still gives the machine a moment.
      {"input already queued", 30, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormSlot<TimerForm> f;
    f.Load();
    f->tick.SetInterval(c.timerMs > 0 ? c.timerMs : 100);
    f->tick.SetEnabled(c.timerMs > 0);
    const uint32_t start = backend.now;
    if (c.inputInMs >= 0) backend.Key(forms::kVkSpace, start + c.inputInMs);
    const size_t queued = backend.Pending();
    backend.sleeps = 0;
    os::Sleep(0);
    EXPECT_EQ(backend.now - start, c.idled);
    EXPECT_EQ(backend.sleeps, c.backendSleeps);
    EXPECT_EQ(backend.Pending(), queued);
    EXPECT_EQ(f->ticks, 0);
    f.Unload();
    backend.now = start + 100;
    Pump();
    ASSERT_EQ(backend.Pending(), 0u);
  }
}

}  // namespace
}  // namespace kv::test
