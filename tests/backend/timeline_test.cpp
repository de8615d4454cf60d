#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/runtime/errors.h"

namespace kv::backend {
namespace {

using Kind = InputEvent::Kind;

std::vector<InputEvent> Drain(HeadlessBackend& b) {
  std::vector<InputEvent> events;
  InputEvent e;
  while (b.PollInput(&e)) events.push_back(e);
  return events;
}

// Runs f and returns the exit status it ended the program with, -1 if none.
template <class F>
int EndStatus(F&& f) {
  try {
    f();
  } catch (const rt::ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

TEST(HeadlessTimeline, InputIsDueAtItsTimeAndWaitsToBePolled) {
  HeadlessBackend b;
  ASSERT_TRUE(b.ParseScript("100 key 65\n200 type hi\n").empty());
  EXPECT_TRUE(Drain(b).empty());
  b.Sleep(99);
  EXPECT_TRUE(Drain(b).empty());
  // Both fall due during one long sleep; they queue until the program polls.
  b.Sleep(500);
  EXPECT_EQ(b.PendingInput(), 3u);
  const std::vector<InputEvent> events = Drain(b);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, Kind::KeyDown);
  EXPECT_EQ(events[0].vk, 65);
  // The key's character follows its down, as the OS sends it.
  EXPECT_EQ(events[1].kind, Kind::Text);
  EXPECT_EQ(events[1].text, "a");
  EXPECT_EQ(events[2].kind, Kind::KeyUp);
  EXPECT_EQ(events[3].kind, Kind::Text);
  EXPECT_EQ(events[3].text, "hi");
}

// What keys type on the modelled US keyboard, each character right after its key's down.
TEST(HeadlessTimeline, KeysTypeTheirCharactersAsTheRealKeyboardDoes) {
  struct Case {
    const char* script;
    const char* typed;
  } cases[] = {
      {"0 key 65\n0 key 90\n0 key 32\n0 key 49\n", "az 1"},
      {"0 keydown 16\n0 key 65\n0 key 49\n0 key 186\n0 keyup 16\n0 key 66\n", "A!:b"},
      {"0 key 20\n0 key 65\n0 keydown 16\n0 key 66\n0 keyup 16\n0 key 20\n0 key 67\n", "Abc"},
      {"0 keydown 17\n0 key 65\n0 keyup 17\n0 key 65\n", "a"},  // Ctrl+A types nothing
      {"0 key 96\n0 key 105\n0 key 106\n0 key 107\n0 key 109\n0 key 110\n0 key 111\n", "09*+-./"},
      {"0 key 13\n0 key 9\n0 key 8\n0 key 27\n0 key 37\n0 key 112\n0 key 175\n", ""},
      {"0 keydown 65\n0 keydown 65\n0 keyup 65\n", "aa"},  // auto-repeat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessBackend b;
    ASSERT_TRUE(b.ParseScript(c.script).empty());
    std::string typed;
    Kind previous = Kind::KeyUp;
    for (const InputEvent& e : Drain(b)) {
      if (e.kind != Kind::Text) {
        previous = e.kind;
        continue;
      }
      EXPECT_EQ(previous, Kind::KeyDown);
      typed += e.text;
    }
    EXPECT_EQ(typed, c.typed);
  }
}

TEST(HeadlessTimeline, WaitForInputStopsAtTheNextEventOrItsMaximum) {
  HeadlessBackend b;
  ASSERT_TRUE(b.ParseScript("250 close\n").empty());
  b.WaitForInput(100);
  EXPECT_EQ(b.Now(), 100u);
  b.WaitForInput(1000);
  EXPECT_EQ(b.Now(), 250u);
  b.WaitForInput(1000);  // the close is due: no waiting
  EXPECT_EQ(b.Now(), 250u);
  const std::vector<InputEvent> events = Drain(b);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Close);
  EXPECT_EQ(events[0].window, 0);
}

// The window manager's close goes to the window shown at the point when it
// is delivered, the topmost one first; where there is none, nothing comes.
TEST(HeadlessTimeline, CloseAtAPointNamesTheWindowThere) {
  HeadlessBackend b(200, 100);
  const gdi::Image dialog(50, 40), screen(200, 100);
  WindowView top;
  top.hwnd = 7;
  top.x = 100;
  top.y = 20;
  top.image = &dialog;
  WindowView saver;
  saver.hwnd = 9;
  saver.image = &screen;
  saver.fullscreen = true;
  ASSERT_TRUE(b.ParseScript("10 close 120 30\n10 close 99 30\n10 close 149 59\n20 close 5 5\n").empty());
  b.SetWindows({top, saver}, 7);
  b.Sleep(10);
  std::vector<int32_t> closed;
  for (const InputEvent& e : Drain(b)) closed.push_back(e.kind == Kind::Close ? e.window : -1);
  EXPECT_EQ(closed, (std::vector<int32_t>{7, 9, 7}));
  b.SetWindows({}, 0);
  b.Sleep(10);
  EXPECT_TRUE(Drain(b).empty());
}

TEST(HeadlessTimeline, ScheduledEventsKeepTheirOrderWithinOneMillisecond) {
  HeadlessBackend b;
  InputEvent e;
  for (int vk : {3, 1, 2}) {
    e.vk = vk;
    b.Schedule(10, e);
  }
  e.vk = 9;
  b.Schedule(5, e);
  b.Sleep(10);
  std::vector<int> order;
  for (const InputEvent& got : Drain(b)) order.push_back(got.vk);
  EXPECT_EQ(order, (std::vector<int>{9, 3, 1, 2}));
}

TEST(HeadlessTimeline, ScriptedMouseEventsFollowThePointer) {
  HeadlessBackend b(640, 480);
  ASSERT_TRUE(b.ParseScript("0 click right\n10 move 5 7\n10 click\n").empty());
  b.Sleep(10);
  const std::vector<InputEvent> e = Drain(b);
  ASSERT_EQ(e.size(), 5u);
  // The pointer starts in the middle of the screen.
  EXPECT_EQ(e[0].kind, Kind::MouseDown);
  EXPECT_EQ(e[0].x, 320);
  EXPECT_EQ(e[0].y, 240);
  EXPECT_EQ(e[0].button, 2);
  EXPECT_EQ(e[0].buttons, 2);
  EXPECT_EQ(e[1].kind, Kind::MouseUp);
  EXPECT_EQ(e[1].buttons, 0);
  EXPECT_EQ(e[2].kind, Kind::MouseMove);
  EXPECT_EQ(e[3].kind, Kind::MouseDown);
  EXPECT_EQ(e[3].x, 5);
  EXPECT_EQ(e[3].y, 7);
  EXPECT_EQ(e[3].buttons, 1);
  EXPECT_EQ(e[4].buttons, 0);
}

TEST(HeadlessTimeline, ClockWrapsAroundFromAnyStart) {
  HeadlessBackend b;
  b.SetClock(0xFFFFFFF0u);
  EXPECT_EQ(b.Milliseconds(), 0xFFFFFFF0u);
  b.Sleep(20);
  EXPECT_EQ(b.Milliseconds(), 4u);
  EXPECT_EQ(b.Now(), 20u);  // script time is unaffected
  b.SetClock(0x7FFFFFFFu);
  b.Sleep(1);
  EXPECT_EQ(b.Milliseconds(), 0x80000000u);
}

TEST(HeadlessTimeline, BusyPollingStillMovesTime) {
  HeadlessBackend b;
  for (int i = 0; i < kBusyReadsPerMs * 3; ++i) b.Milliseconds();
  EXPECT_EQ(b.Now(), 3u);
  // A sleep starts the count afresh; a poll that finds no input counts as a read.
  for (int i = 0; i < kBusyReadsPerMs / 2; ++i) b.Milliseconds();
  b.Sleep(10);
  for (int i = 0; i < kBusyReadsPerMs - 2; ++i) b.Milliseconds();
  InputEvent e;
  EXPECT_FALSE(b.PollInput(&e));
  EXPECT_EQ(b.Now(), 13u);
  EXPECT_FALSE(b.PollInput(&e));
  EXPECT_EQ(b.Now(), 14u);
}

// A zero sleep idles for a whole millisecond, as the real backend does, so a
// loop of yields and Sleep(0) waits out a 15-second splash in 15000 turns.
TEST(HeadlessTimeline, ZeroSleepIdlesForAMillisecond) {
  HeadlessBackend b;
  for (int i = 0; i < kBusyReadsPerMs - 1; ++i) b.Milliseconds();
  b.Sleep(0);
  EXPECT_EQ(b.Now(), 1u);
  b.Milliseconds();  // the count started afresh
  EXPECT_EQ(b.Now(), 1u);
  for (int i = 0; i < 15000; ++i) b.Sleep(0);
  EXPECT_EQ(b.Now(), 15001u);
}

TEST(HeadlessTimeline, TimeLimitEndsTheRunSixtySecondsAfterTheLastEvent) {
  HeadlessBackend b;
  ASSERT_TRUE(b.ParseScript("1000 key 1\n").empty());
  testing::internal::CaptureStderr();
  b.Sleep(61000);  // exactly at the limit: still running
  const int status = EndStatus([&] { b.Sleep(1); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 3);
  EXPECT_EQ(err, "headless: time limit\n");
  EXPECT_EQ(b.Now(), 61000u);
  // A program that carries on is ended again.
  EXPECT_EQ(EndStatus([&] { b.WaitForInput(5); }), 3);
}

TEST(HeadlessTimeline, TimeLimitAlsoEndsABusyPollingProgram) {
  HeadlessBackend b;
  testing::internal::CaptureStderr();
  const int status = EndStatus([&] {
    for (;;) b.Milliseconds();
  });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 3);
  EXPECT_EQ(b.Now(), kTimeLimitMs);
}

TEST(HeadlessTimeline, TimeLimitCanBeSwitchedOff) {
  HeadlessBackend b;
  b.SetTimeLimitEnabled(false);
  EXPECT_EQ(EndStatus([&] { b.Sleep(10u * 60 * 60 * 1000); }), -1);
  EXPECT_EQ(b.Now(), 36000000u);
}

TEST(HeadlessMessageBox, OneLineOnStderrAndAnEnterAfterTheDelay) {
  HeadlessBackend b;
  b.SetMessageBoxDelay(250);
  b.Sleep(40);
  testing::internal::CaptureStderr();
  b.MessageBoxOpened(7, 4112, "The Title", "A general error\rhas\noccurred");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "msgbox 4112 The Title: A general error\\rhas\\noccurred\n");
  ASSERT_EQ(b.MessageBoxes().size(), 1u);
  EXPECT_EQ(b.MessageBoxes()[0].style, 4112);
  EXPECT_EQ(b.MessageBoxes()[0].title, "The Title");
  EXPECT_EQ(b.MessageBoxes()[0].text, "A general error\rhas\noccurred");

  b.WaitForInput(1000);
  EXPECT_EQ(b.Now(), 290u);
  const std::vector<InputEvent> e = Drain(b);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, Kind::KeyDown);
  EXPECT_EQ(e[0].vk, 13);
  EXPECT_EQ(e[1].kind, Kind::KeyUp);
  EXPECT_EQ(e[1].vk, 13);
}

TEST(HeadlessMessageBox, TitleLineBreaksAreShownToo) {
  EXPECT_EQ(MessageBoxLine(0, "a\rb", ""), "msgbox 0 a\\rb: ");
}

TEST(HeadlessState, CursorAndGrabAreRecorded) {
  HeadlessBackend b;
  EXPECT_TRUE(b.CursorVisible());
  EXPECT_FALSE(b.InputGrabbed());
  b.SetCursorVisible(false);
  b.SetInputGrab(true);
  EXPECT_FALSE(b.CursorVisible());
  EXPECT_TRUE(b.InputGrabbed());
}

}  // namespace
}  // namespace kv::backend
