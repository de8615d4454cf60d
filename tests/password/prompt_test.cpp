// The password prompt and the wrong-password notice, through the running saver.

#include <gtest/gtest.h>

#include "engine/frm_scrn_savr.h"
#include "engine/reports.h"
#include "password/frm_enter_pass.h"
#include "password/frm_wrong_pass.h"
#include "password/pass_result.h"
#include "tests/password/saver_run.h"

namespace kv::test {
namespace {

// How the prompt is left at 27000 on top of the case's script; with None, the script's own keys or
// timing decide.
enum class Press { None, Ok, Cancel, CloseWindow };

// One way out of the prompt: the stored password, the input, the expected giPassResult, and
// whether the saver ends by input (that is, saves the volume).
struct PromptCase {
  const char* name;
  const char* stored;  // the password set
  const char* script;  // after the key at kRunning has opened the prompt
  Press press;         // at 27000
  int16_t result;
  bool ends;
};

// Letter case counts: "SECRET" against "secret" is PassWrong. With no password set, only an empty
// entry passes. In the time-out case, keystrokes at 26000, 30000 and 34900 keep the prompt up past
// 34950, which the test below checks.
const PromptCase kPromptCases[] = {
    {"Enter, right password", "secret", "26000 type secret\n27000 key 13\n", Press::None,
     PassCorrect, true},
    {"OK clicked, right password", "secret", "26000 type secret\n", Press::Ok, PassCorrect, true},
    {"OK clicked, wrong password", "secret", "26000 type secrex\n", Press::Ok, PassWrong, false},
    {"right password in capitals", "secret", "26000 type SECRET\n27000 key 13\n", Press::None,
     PassWrong, false},
    {"Cancel clicked", "secret", "26000 type secret\n", Press::Cancel, PassCancelled, false},
    {"Esc", "secret", "26000 type secret\n27000 key 27\n", Press::None, PassCancelled, false},
    {"closed by the system", "secret", "26000 type secret\n", Press::CloseWindow, PassCancelled,
     false},
    {"time-out while typing", "secret", "26000 type se\n30000 type cr\n34900 type e\n",
     Press::None, PassCancelled, false},
    {"no password set, empty entry", "", "27000 key 13\n", Press::None, PassCorrect, true},
    {"no password set, any text", "", "26000 type x\n27000 key 13\n", Press::None, PassWrong,
     false},
};

// An empty form that stands for another program's window shown topmost over the saver.
class AnotherWindow : public forms::Form {};

// Turns a Press into a timed action. The controls are looked up only when the action fires,
// because the prompt exists only after the key at 25000. The captured run and p must outlive
// run.h.Run.
void Schedule(SaverRun& run, Press press) {
  auto& p = run.h.Prog();
  switch (press) {
    case Press::None: break;
    case Press::Ok:
      // ClickAt queues a move to the button's centre at 27001 and a click at 27002.
      run.ClickAt(27000, [&p]() -> forms::Control& { return p.frmEnterPass.Peek()->cmdOK; });
      break;
    case Press::Cancel:
      run.ClickAt(27000, [&p]() -> forms::Control& { return p.frmEnterPass.Peek()->cmdCancel; });
      break;
    case Press::CloseWindow:
      // The Close event needs the prompt's hWnd, so it is built at 27000 and delivered one
      // millisecond later.
      run.h.At(27000, [&run, &p] {
        backend::InputEvent close;
        close.kind = backend::InputEvent::Kind::Close;
        close.window = p.frmEnterPass.Peek()->hWnd();
        run.h.Backend().Schedule(27001, close);
      });
      break;
  }
}

TEST(PromptTest, ResultsOfEveryWayOut) {
  for (const PromptCase& c : kPromptCases) {
    SCOPED_TRACE(c.name);
    SaverRun run;
    run.Protect(c.stored);
    // The key at 25000 (kRunning) opens the prompt. The close at 60000 stops the runs that never
    // end by input.
    run.Script("25000 key 65\n" + std::string(c.script) + "60000 close\n");
    Schedule(run, c.press);
    auto& p = run.h.Prog();
    // Each flag starts at the value that fails if its probe never runs, except promptUpLate, which
    // has to stay false in most cases.
    bool promptUp = false, promptUpLate = false, notice = false, saverOnTop = false;
    bool pointerHidden = false;
    // Another program's topmost window comes up over the saver meanwhile.
    forms::FormSlot<AnotherWindow> another;
    run.h.At(25500, [&] {
      promptUp = p.frmEnterPass.IsLoaded();
      another->Show();
      // Making another window topmost lets the 36000 probe check that the saver takes the top back
      // after leaving the prompt.
      os::SetWindowPos(another->hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0,
                       os::SWP_NOMOVE | os::SWP_NOSIZE);
    });
    // Only the time-out case is still prompting here, since its last keystroke came at 34900.
    run.h.At(34950, [&] { promptUpLate = p.frmEnterPass.IsLoaded(); });
    run.h.At(36000, [&] {
      notice = p.frmWrongPass.IsLoaded();
      const auto windows = run.h.Backend().Windows();
      // The saver must be the first listed window and topmost, ahead of AnotherWindow.
      saverOnTop = !windows.empty() && windows[0].caption == kSaverCaption && windows[0].topmost;
      pointerHidden = !run.h.Backend().CursorVisible();
    });
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_TRUE(promptUp);
    EXPECT_EQ(run.h.State().giPassResult, c.result);
    EXPECT_EQ(run.EndedByInput(), c.ends);
    // A correct entry ends within a second of the Enter or click at 27000; the remaining checks
    // apply only to runs that go on.
    if (c.ends) {
      EXPECT_LT(run.h.Backend().Now(), 28000u);
      continue;
    }
    EXPECT_EQ(promptUpLate, std::string(c.name) == "time-out while typing");
    EXPECT_FALSE(p.frmEnterPass.IsLoaded());
    // The wrong-password notice stays up to 10 s; otherwise the saver goes on
    // at once, on top, without a pointer.
    EXPECT_EQ(notice, c.result == PassWrong);
    // After PassWrong the notice opened near 27000 is still up at 36000, so top and pointer are
    // checked only for PassCancelled.
    if (c.result == PassCancelled) {
      EXPECT_TRUE(saverOnTop);
      EXPECT_TRUE(pointerHidden);
    }
  }
}

TEST(PromptTest, FocusGoesToTheBoxOnlyOnTheFirstActivation) {
  SaverRun run;
  run.Protect("secret");
  // The delayed message box at 26500 takes the activation away from the prompt and then gives it
  // back.
  run.h.Backend().SetMessageBoxDelay(500);
  run.Script("25000 key 65\n26000 key 9\n40000 close\n");
  auto& p = run.h.Prog();
  bool firstInBox = false, tabbed = false, keptAfterReturn = false;
  run.h.At(25500, [&] { firstInBox = p.frmEnterPass.Peek()->txtPassword.HasFocus(); });
  run.h.At(26500, [&] {
    // Tab at 26000 moved the focus from the password box to Cancel; it must still be there after
    // the prompt is activated again.
    tabbed = p.frmEnterPass.Peek()->cmdCancel.HasFocus();
    // Another window takes the focus for a moment and gives it back.
    forms::MsgBox("elsewhere", 0, "Another window");
    keptAfterReturn = p.frmEnterPass.Peek()->cmdCancel.HasFocus();
  });
  EXPECT_EQ(run.h.Run("/s"), 0);
  EXPECT_TRUE(firstInBox);
  EXPECT_TRUE(tabbed);
  EXPECT_TRUE(keptAfterReturn);
}

TEST(NoticeTest, EnterClosesItAndTheTimeOutDoesToo) {
  struct Case {
    const char* script;
    uint64_t closedBy;
  } cases[] = {{"29000 key 13\n", 29100}, {"", 37100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closedBy);
    SaverRun run;
    run.Protect("secret");
    run.Script("25000 key 65\n26000 type wrong\n27000 key 13\n" + std::string(c.script) +
               "50000 close\n");
    auto& p = run.h.Prog();
    // upAfter starts true so that a probe that never fires fails the test.
    bool upBefore = false, upAfter = true;
    run.h.At(c.closedBy - 200, [&] { upBefore = p.frmWrongPass.IsLoaded(); });
    run.h.At(c.closedBy, [&] { upAfter = p.frmWrongPass.IsLoaded(); });
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_TRUE(upBefore);
    EXPECT_FALSE(upAfter);
    EXPECT_FALSE(run.EndedByInput());
  }
}

// A key held down on the notice must not end the saver once the notice has
// gone, until it is released; the first mouse event after it is ignored too.
// The same on the saver window and on the splash, each with its own KeyUp.
TEST(NoticeTest, KeyHeldOnTheNoticeAndTheNextMouseEventAreIgnored) {
  struct Case {
    const char* where;
    // The splash case starts at 3000, while the splash is still up; each script offset below is
    // added to at.
    uint64_t at;  // the first key
  } cases[] = {{"saver window", kRunning}, {"splash", 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SaverRun run;
    run.Protect("secret");
    std::string script;
    for (const auto& [ms, verb] : std::initializer_list<std::pair<uint64_t, const char*>>{
             {0, "key 65"}, {1000, "type wrong"}, {2000, "key 13"},
             {3000, "keydown 66"},  // on the notice
             {3500, "keydown 13"},  // Enter closes the notice; B is still down
             {4000, "keydown 66"},  // auto-repeat of B on the window below
             {4500, "move 400 300"}, {4600, "move 200 150"},  // ignored, then a new origin
             {5000, "keyup 66"}, {5500, "keydown 67"}})
      script += std::to_string(c.at + ms) + " " + verb + "\n";
    run.Script(script + "50000 close\n");
    auto& p = run.h.Prog();
    bool ignoring = false, onSplash = false, promptAfterRepeat = true, promptAfterMoves = true;
    bool promptAfterNewKey = false;
    // At +3400 the notice is up and B is held, so keys must be flagged as ignored.
    run.h.At(c.at + 3400, [&] {
      ignoring = run.h.State().gbIgnoreKeys != 0 && p.frmWrongPass.IsLoaded();
    });
    // The B repeat at +4000 must open neither the prompt nor the notice again.
    run.h.At(c.at + 4100, [&] {
      promptAfterRepeat = p.frmEnterPass.IsLoaded() || p.frmWrongPass.IsLoaded();
      onSplash = p.frmAboutBox.IsLoaded();
    });
    run.h.At(c.at + 4800, [&] { promptAfterMoves = p.frmEnterPass.IsLoaded(); });
    // After B is released at +5000, the new key C at +5500 opens the prompt as usual.
    run.h.At(c.at + 5700, [&] { promptAfterNewKey = p.frmEnterPass.IsLoaded(); });
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_TRUE(ignoring);
    EXPECT_EQ(onSplash, std::string(c.where) == "splash");
    EXPECT_FALSE(promptAfterRepeat);
    EXPECT_FALSE(promptAfterMoves);
    EXPECT_TRUE(promptAfterNewKey);
  }
}

TEST(ProtectionTest, KeyboardIsGrabbedWhileAProtectedSaverRuns) {
  struct Case {
    bool protect;
    bool grabbed;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SaverRun run;
    if (c.protect) run.Protect("secret");
    run.Script("25000 key 65\n26000 type secret\n27000 key 13\n");
    // Starts at the opposite of the expected value, so a probe that never fires fails.
    bool grabbed = !c.grabbed;
    // At 24000 the saver runs and no key has come yet, so the grab shows protection alone.
    run.h.At(24000, [&] { grabbed = run.h.Backend().InputGrabbed(); });
    EXPECT_EQ(run.h.Run("/s"), 0);
    EXPECT_EQ(grabbed, c.grabbed);
    // In both cases the grab is released once the saver has ended.
    EXPECT_FALSE(run.h.Backend().InputGrabbed());
    EXPECT_TRUE(run.EndedByInput());
  }
}

}  // namespace
}  // namespace kv::test
