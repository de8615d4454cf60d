// A second saver started while a window with the saver's caption exists
// ends at once, reads no setting and leaves the first one alone.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/reports.h"
#include "platform/forms/forms.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

class Captioned : public forms::Form {
 public:
  Captioned() { SetCaption(kSaverCaption); }
};

// Runs the saver binary headless; returns its exit status and its stderr.
int RunSaver(const std::string& args, std::string* errors) {
  const std::string command = std::string("SAVER_BACKEND=headless '") + KV_SAVER_BINARY + "' " +
                              args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) *errors += buf.data();
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstanceTest, SecondSaverEndsAtOnceWithoutReadingSettings) {
  Harness h;  // no Path recorded: reading the settings would show a message
  h.Start();
  forms::FormSlot<Captioned> first;
  first.Load();
  std::string errors;
  EXPECT_EQ(RunSaver("/s", &errors), 0);
  EXPECT_EQ(errors.find("msgbox"), std::string::npos) << errors;
  EXPECT_TRUE(first.IsLoaded());

  first.Unload();
  forms::DoEvents();
  errors.clear();
  EXPECT_NE(RunSaver("/s", &errors), 0);  // now it starts, and finds no Path
  EXPECT_NE(errors.find("msgbox 4112"), std::string::npos) << errors;
}

}  // namespace
}  // namespace kv::test
