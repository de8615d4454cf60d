/*
 * Checks that ParseScript turns script text into timed ScriptEvents, or into errors that carry
 * their line numbers. Each good line must produce exactly the listed events, and each bad line
 * exactly one error whose message contains a given phrase. Other tests cover monitor and shot
 * lines, and lines that are skipped. They also check that times may not go back, and how
 * FormatScriptError and the token quoting in messages render errors.
 */
#include "platform/backend/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv::backend {
namespace {

using Kind = InputEvent::Kind;

// One expected event, described by the fields that matter for its kind.
struct Expect {
  // Fields after kind have defaults, so a case lists only up to the last field its kind uses, and
  // unused fields are expected to stay zero or empty.
  uint64_t ms;
  Kind kind;
  int vk = 0;
  std::string text = {};
  int x = 0, y = 0, button = 0;
};

// One script line and, in order, the events it must expand to; "key" and "click" each give a down
// event followed by an up event at the same time.
struct GoodCase {
  std::string line;
  std::vector<Expect> events;
};

TEST(ScriptParse, GoodLinesGiveTheirEvents) {
  const std::vector<GoodCase> cases = {
      {"100 key 27", {{100, Kind::KeyDown, 27}, {100, Kind::KeyUp, 27}}},
      {"0 keydown 0", {{0, Kind::KeyDown, 0}}},
      {"5 keyup 255", {{5, Kind::KeyUp, 255}}},
      {"  60\tkey\t13\r", {{60, Kind::KeyDown, 13}, {60, Kind::KeyUp, 13}}},
      {"10 type hello world", {{10, Kind::Text, 0, "hello world"}}},
      {"10 type  lead\tand tab ", {{10, Kind::Text, 0, " lead\tand tab "}}},
      {"10 type \xC3\xA9\xE2\x82\xAC", {{10, Kind::Text, 0, "\xC3\xA9\xE2\x82\xAC"}}},
      {"20 move 10 -5", {{20, Kind::MouseMove, 0, "", 10, -5}}},
      {"20 move -32768 32767", {{20, Kind::MouseMove, 0, "", -32768, 32767}}},
      {"30 click", {{30, Kind::MouseDown, 0, "", 0, 0, 1}, {30, Kind::MouseUp, 0, "", 0, 0, 1}}},
      {"30 click right", {{30, Kind::MouseDown, 0, "", 0, 0, 2}, {30, Kind::MouseUp, 0, "", 0, 0, 2}}},
      {"30 click middle", {{30, Kind::MouseDown, 0, "", 0, 0, 4}, {30, Kind::MouseUp, 0, "", 0, 0, 4}}},
      {"40 close", {{40, Kind::Close}}},
      {"1000000000000 close", {{1000000000000ull, Kind::Close}}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.line);
    const Script s = ParseScript(c.line);
    // The streamed message is evaluated only when the assertion fails, which is when errors is
    // non-empty, so indexing [0] is in range.
    ASSERT_TRUE(s.errors.empty()) << s.errors[0].message;
    ASSERT_EQ(s.events.size(), c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i) {
      const ScriptEvent& got = s.events[i];
      const Expect& want = c.events[i];
      // Every case here is an input line, so none may come back as a monitor or shot action.
      EXPECT_EQ(got.action, ScriptEvent::Action::Input);
      EXPECT_EQ(got.ms, want.ms);
      EXPECT_EQ(got.input.kind, want.kind);
      EXPECT_EQ(got.input.vk, want.vk);
      EXPECT_EQ(got.input.text, want.text);
      EXPECT_EQ(got.input.button, want.button);
      // Only move lines give coordinates, so x and y are compared just for MouseMove.
      if (want.kind == Kind::MouseMove) {
        EXPECT_EQ(got.input.x, want.x);
        EXPECT_EQ(got.input.y, want.y);
      }
    }
  }
}

TEST(ScriptParse, MonitorLinesNameOneMonitorAndItsPlaceOrOff) {
  // The place is WxH followed by signed X and Y offsets, and a minus sign gives a negative offset,
  // as in 640x480-640-10.
  const Script s = ParseScript("5 monitor 2 1280x720+1920+0\n6 monitor 3 640x480-640-10\n7 monitor 2 off\n");
  ASSERT_TRUE(s.errors.empty());
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].action, ScriptEvent::Action::Monitor);
  // "monitor 2" is stored as 1: script numbers count from one and the event's field counts from
  // zero.
  EXPECT_EQ(s.events[0].monitor, 1);
  // The expected Monitor is built as x, y, width, height, so 1280x720+1920+0 gives {1920, 0, 1280,
  // 720}.
  EXPECT_EQ(s.events[0].place, (backend::Monitor{1920, 0, 1280, 720}));
  EXPECT_EQ(s.events[1].place, (backend::Monitor{-640, -10, 640, 480}));
  EXPECT_TRUE(s.events[2].off);
  EXPECT_EQ(s.events[2].ms, 7u);
}

TEST(ScriptParse, ShotTakesTheRestOfTheLineAsItsFile) {
  // Trailing spaces and the CR are trimmed from the file name, but the space inside it is kept.
  const Script s = ParseScript("50 shot out dir/a.bmp  \r\n");
  ASSERT_TRUE(s.errors.empty());
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].action, ScriptEvent::Action::Shot);
  EXPECT_EQ(s.events[0].ms, 50u);
  EXPECT_EQ(s.events[0].file, "out dir/a.bmp");
}

TEST(ScriptParse, BlankAndCommentLinesAreIgnored) {
  // Empty, whitespace-only and CR-only lines are skipped, as are lines starting with '#' even
  // after indentation; only "7 key 1" counts, giving down and up.
  const Script s = ParseScript("\n   \n\t\r\n# 5 key 1\n   # indented\n7 key 1\n#\n");
  EXPECT_TRUE(s.errors.empty());
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].ms, 7u);
}

struct BadCase {
  std::string line;
  // Compared with find, so a case only needs the telling part of the message.
  std::string message;  // a part of the expected message
};

// Ranges pinned here: times up to 1000000000000, key codes 0..255 and coordinates -32768..32767.
// close takes either no coordinates or exactly two. Monitor 1 is the primary and cannot be
// switched off.
TEST(ScriptParse, BadLinesAreReportedWithTheirReason) {
  const std::vector<BadCase> cases = {
      {"abc key 1", "bad time 'abc'"},
      {"-5 key 1", "bad time '-5'"},
      {"1.5 key 1", "bad time"},
      {"99999999999999999999999 key 1", "is too large"},
      {"1000000000001 key 1", "time 1000000000001 is too large"},
      {"10", "missing event"},
      {"10 jump 3", "unknown event 'jump'"},
      {"10 KEY 1", "unknown event 'KEY'"},
      {"10 key", "key needs a key code"},
      {"10 keydown", "keydown needs a key code"},
      {"10 key x", "bad key code 'x'"},
      {"10 key -1", "bad key code '-1'"},
      {"10 keyup 256", "key code 256 is outside 0..255"},
      {"10 key 99999999999999999999999", "is outside 0..255"},
      {"10 key 1 2", "unexpected '2' after key"},
      {"10 type", "type needs text"},
      {"10 type ", "type needs text"},
      {"10 type \xFF", "not valid UTF-8"},
      {"10 type \xC0\xAF", "not valid UTF-8"},        // overlong '/'
      {"10 type \xED\xA0\x80", "not valid UTF-8"},    // a surrogate
      {"10 type \xE2\x82", "not valid UTF-8"},        // cut short
      {std::string("10 type a\0b", 11), "control character"},
      {"10 move 1", "move needs x and y"},
      {"10 move", "move needs x and y"},
      {"10 move 1 y", "bad coordinate 'y'"},
      {"10 move 40000 0", "coordinate 40000 is outside -32768..32767"},
      {"10 move 0 -32769", "is outside"},
      {"10 move 1 2 3", "unexpected '3' after move"},
      {"10 click up", "unknown button 'up'"},
      {"10 click left twice", "unexpected 'twice' after click"},
      {"10 close now", "unexpected 'now' after close"},
      {"10 close 5", "close needs x and y"},
      {"10 close 5 6 7", "unexpected '7' after close"},
      {"10 shot", "shot needs a file name"},
      {"10 shot   ", "shot needs a file name"},
      {"10 shot a\x1b.bmp", "control character"},
      {"10 monitor", "monitor needs a number"},
      {"10 monitor 0 10x10+0+0", "bad monitor number '0'"},
      {"10 monitor 17 10x10+0+0", "bad monitor number '17'"},
      {"10 monitor 1 off", "the primary monitor cannot go"},
      {"10 monitor 2 10x10", "bad monitor place '10x10'"},
      {"10 monitor 2 10x10+5", "bad monitor place"},
      {"10 monitor 2 0x10+0+0", "bad monitor place"},
      {"10 monitor 2 10x10+0+40000", "bad monitor place"},
      {"10 monitor 2", "bad monitor place ''"},
      {"10 monitor 2 off now", "unexpected 'now' after monitor"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.line);
    const Script s = ParseScript(c.line);
    // Parsing stops at the first problem on a line, so exactly one error is reported for it.
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 1);
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos) << s.errors[0].message;
  }
}

TEST(ScriptParse, ErrorsCarryTheirLineNumbers) {
  const Script s = ParseScript(
      "# start\n"        // 1
      "100 key 1\n"      // 2
      "\n"               // 3
      "50 key 2\n"       // 4: goes back
      "120 bogus\n"      // 5: a bad line does not move the time on
      "110 key 3\r\n"    // 6: fine, 110 >= 100
      "105 close");      // 7: goes back before 110
  ASSERT_EQ(s.errors.size(), 3u);
  EXPECT_EQ(s.errors[0].line, 4);
  EXPECT_EQ(s.errors[0].message, "time 50 goes back before 100");
  EXPECT_EQ(s.errors[1].line, 5);
  EXPECT_EQ(s.errors[2].line, 7);
  // The formatted error is the file name, the line number and the message, joined by colons.
  EXPECT_EQ(FormatScriptError("run.txt", s.errors[1]), "run.txt:5: unknown event 'bogus'");
}

TEST(ScriptParse, MessagesShowOnlyPrintableShortTokens) {
  // The unknown event token is two non-printable bytes and then 100 letters.
  const Script s = ParseScript(std::string("10 \x01\xFF") + std::string(100, 'z'));
  ASSERT_EQ(s.errors.size(), 1u);
  const std::string& m = s.errors[0].message;
  // Non-printable bytes appear as '?' inside the quotes, and the long token is cut and ends in
  // "...", keeping the whole message under 80 characters.
  EXPECT_NE(m.find("'??zzz"), std::string::npos) << m;
  EXPECT_NE(m.find("...'"), std::string::npos) << m;
  EXPECT_LT(m.size(), 80u);
}

}  // namespace
}  // namespace kv::backend
