/*
 * Tests how the headless backend is set up from environment variables. ParseScreenSize checks WxH
 * text. ReadHeadlessConfig fills a HeadlessConfig through an EnvLookup callback and gathers one
 * error per bad variable. CreateHeadlessBackend also loads the script and opens the audio file.
 * CreateBackendFromEnvironment reads the real environment, picks a backend by SAVER_BACKEND, and
 * ends a bad run by throwing rt::ProgramEnd with status 2.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/headless/headless_config.h"
#include "platform/runtime/errors.h"

namespace kv::backend {
namespace {

TEST(HeadlessConfig, ScreenSizes) {
  struct Case {
    const char* text;
    bool ok;
    int w = 0, h = 0;
  };
  // Each side must be 1 to 16384, written as digits joined by a lowercase x, with no minus sign,
  // spaces, trailing text or overflowing number.
  const Case cases[] = {
      {"1024x768", true, 1024, 768}, {"1x1", true, 1, 1}, {"16384x16384", true, 16384, 16384},
      {"", false}, {"x", false}, {"1024", false}, {"1024x", false}, {"x768", false},
      {"0x768", false}, {"16385x10", false}, {"-1x5", false}, {"10X10", false},
      {"10x10x", false}, {" 10x10", false}, {"10x10 ", false}, {"99999999999999999999x1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Outputs start at -1 and are only checked on success, so what a failed parse leaves behind is
    // not tested.
    int w = -1, h = -1;
    EXPECT_EQ(ParseScreenSize(c.text, &w, &h), c.ok);
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

// An environment made of a map, for the readers under test.
struct FakeEnv {
  std::map<std::string, std::string> vars;
  EnvLookup Lookup() const {
    // The lookup keeps this and returns pointers into the map, so it is only good while the
    // FakeEnv lives; a temporary FakeEnv{} passed straight into a call lasts to the end of that
    // statement.
    return [this](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

TEST(HeadlessConfig, DefaultsAndValues) {
  HeadlessConfig config;
  std::vector<std::string> errors;
  ASSERT_TRUE(ReadHeadlessConfig(FakeEnv{}.Lookup(), &config, &errors));
  // With no variables set: 1024 by 768, no message box delay and a clock starting at 0.
  EXPECT_EQ(config.width, 1024);
  EXPECT_EQ(config.height, 768);
  EXPECT_EQ(config.messageBoxMs, 0u);
  EXPECT_EQ(config.clockStart, 0u);

  // 4294967295, the largest 32-bit value, is taken as a clock start; one more is refused further
  // down.
  FakeEnv env{{{"SAVER_SCREEN", "800x600"}, {"SAVER_MSGBOX_MS", "1500"},
               {"SAVER_CLOCK_START", "4294967295"}, {"SAVER_SCRIPT", "s.txt"}}};
  ASSERT_TRUE(ReadHeadlessConfig(env.Lookup(), &config, &errors));
  EXPECT_EQ(config.width, 800);
  EXPECT_EQ(config.height, 600);
  EXPECT_EQ(config.messageBoxMs, 1500u);
  EXPECT_EQ(config.clockStart, 4294967295u);
  EXPECT_EQ(config.scriptPath, "s.txt");
}

TEST(HeadlessConfig, SeveralMonitorsThePrimaryFirstAtTheOrigin) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<backend::Monitor> monitors;
  };
  // Each monitor is WxH+X+Y, with - for a negative offset. The primary may omit its offset but
  // must sit at 0,0, and every other monitor needs both offsets. Expected monitors read x, y,
  // width, height.
  const Case cases[] = {
      {"1920x1080,1280x720+1920+0", true, {{0, 0, 1920, 1080}, {1920, 0, 1280, 720}}},
      {"800x600+0+0,640x480-640+100,10x10+0+600", true,
       {{0, 0, 800, 600}, {-640, 100, 640, 480}, {0, 600, 10, 10}}},
      {"800x600+10+0,640x480+800+0", false, {}},  // the primary is at the origin
      {"800x600,640x480", false, {}},             // the others need their place
      {"800x600,", false, {}},
      {"800x600,640x480+800", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeEnv env{{{"SAVER_SCREEN", c.text}}};
    HeadlessConfig config;
    std::vector<std::string> errors;
    EXPECT_EQ(ReadHeadlessConfig(env.Lookup(), &config, &errors), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(config.monitors, c.monitors);
    // The screen is the primary.
    EXPECT_EQ(config.width, c.monitors[0].width);
    EXPECT_EQ(config.height, c.monitors[0].height);
  }
}

TEST(HeadlessConfig, EveryBadValueIsNamed) {
  // All three values are bad, and each is reported in this order, starting with its name and
  // value; rfind at position 0 tests for that prefix.
  FakeEnv env{{{"SAVER_SCREEN", "big"}, {"SAVER_MSGBOX_MS", "-1"}, {"SAVER_CLOCK_START", "4294967296"}}};
  HeadlessConfig config;
  std::vector<std::string> errors;
  EXPECT_FALSE(ReadHeadlessConfig(env.Lookup(), &config, &errors));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("SAVER_SCREEN=big:", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("SAVER_MSGBOX_MS=-1:", 0), 0u) << errors[1];
  EXPECT_EQ(errors[2].rfind("SAVER_CLOCK_START=4294967296:", 0), 0u) << errors[2];
}

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + "headless_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(HeadlessConfig, BackendIsBuiltFromTheEnvironment) {
  const std::string script = WriteFile("good.txt", "# a run\n100 key 27\n");
  FakeEnv env{{{"SAVER_SCREEN", "320x200"}, {"SAVER_SCRIPT", script},
               {"SAVER_CLOCK_START", "4294967290"}, {"SAVER_MSGBOX_MS", "30"}}};
  std::vector<std::string> errors;
  std::unique_ptr<HeadlessBackend> b = CreateHeadlessBackend(env.Lookup(), &errors);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(b->ScreenWidth(), 320);
  EXPECT_EQ(b->ScreenHeight(), 200);
  // The clock starts 6 ms before the 32-bit millisecond count wraps.
  EXPECT_EQ(b->Milliseconds(), 4294967290u);
  EXPECT_EQ(b->PendingInput(), 2u);
  EXPECT_EQ(b->Deadline(), 100u + kTimeLimitMs);
  testing::internal::CaptureStderr();
  // The box writes to stderr, which is captured and dropped to keep the test log quiet.
  b->MessageBoxOpened(1, 0, "t", "x");
  testing::internal::GetCapturedStderr();
  b->Sleep(30);  // the box's answer is due after the delay, before the script's key
  InputEvent e;
  ASSERT_TRUE(b->PollInput(&e));
  EXPECT_EQ(e.vk, kEnterKey);
}

TEST(HeadlessConfig, UnusableScriptsAndOutputsAreRefused) {
  const std::string bad = WriteFile("bad.txt", "100 key 1\n\n90 key 2\n");
  struct Case {
    std::map<std::string, std::string> vars;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{{"SAVER_SCRIPT", bad}}, bad + ":3: time 90 goes back before 100"},
      {{{"SAVER_SCRIPT", testing::TempDir() + "missing.txt"}}, "cannot read the file"},
      {{{"SAVER_SCRIPT", testing::TempDir()}}, "cannot read the file"},  // a directory
      {{{"SAVER_AUDIO_OUT", testing::TempDir() + "no/such/dir/out.wav"}}, "cannot create the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> errors;
    EXPECT_EQ(CreateHeadlessBackend(FakeEnv{c.vars}.Lookup(), &errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

// Sets environment variables for one test and restores them after.
class ScopedEnv {
 public:
  // A nullptr value unsets the variable. The old value is copied into a string before setenv can
  // change it. Names are kept only as pointers, so they must outlive the object.
  ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (auto [name, value] : vars) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      value ? setenv(name, value, 1) : unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Returns the status carried by a thrown rt::ProgramEnd, or -1 if the call returns normally;
// stderr is captured around it either way.
int StatusOfCreate(std::string* err) {
  testing::internal::CaptureStderr();
  int status = -1;
  try {
    CreateBackendFromEnvironment();
  } catch (const rt::ProgramEnd& end) {
    status = end.exitCode;
  }
  *err = testing::internal::GetCapturedStderr();
  return status;
}

TEST(BackendFactory, BadSettingsEndTheRunWithStatus2) {
  std::string err;
  {
    // SAVER_SCRIPT is unset so that a value in the outer environment cannot change the result.
    ScopedEnv env{{"SAVER_BACKEND", "headless"}, {"SAVER_SCREEN", "0x0"}, {"SAVER_SCRIPT", nullptr}};
    EXPECT_EQ(StatusOfCreate(&err), 2);
    EXPECT_NE(err.find("SAVER_SCREEN=0x0"), std::string::npos) << err;
  }
  {
    ScopedEnv env{{"SAVER_BACKEND", "bogus"}};
    EXPECT_EQ(StatusOfCreate(&err), 2);
    EXPECT_NE(err.find("SAVER_BACKEND=bogus"), std::string::npos) << err;
  }
}

TEST(BackendFactory, HeadlessIsSelectedByName) {
  // Every other headless setting is unset, leaving only the given screen size to act.
  ScopedEnv env{{"SAVER_BACKEND", "headless"}, {"SAVER_SCREEN", "640x480"}, {"SAVER_SCRIPT", nullptr},
                {"SAVER_AUDIO_OUT", nullptr}, {"SAVER_CLOCK_START", nullptr}, {"SAVER_MSGBOX_MS", nullptr}};
  std::unique_ptr<Backend> b = CreateBackendFromEnvironment();
  ASSERT_NE(dynamic_cast<HeadlessBackend*>(b.get()), nullptr);
  EXPECT_EQ(b->ScreenWidth(), 640);
}

}  // namespace
}  // namespace kv::backend
