#include "tests/e2e/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace kv::e2e {
namespace {
constexpr int kStartMs = 10000;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool Xvfb::Start(int width, int height, std::string* why, int screens) {
  if (!OnPath("Xvfb")) {
    *why = "Xvfb is not installed";
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *why = "no pipe";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // No -br: the root keeps its pattern, so uncovered parts of the screen show.
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1])};
  for (int i = 0; i < screens; ++i) argv.insert(argv.end(), {"-screen", std::to_string(i), screen});
  argv.insert(argv.end(), {"-nolisten", "tcp", "-noreset"});
  const bool started = server_.Start(argv, {}, -1, quiet, {fds[1]});
  ::close(fds[1]);
  if (quiet >= 0) ::close(quiet);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (started && ::poll(&p, 1, kStartMs) > 0) {
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) {
    *why = "Xvfb did not report a display";
    server_.Kill();
    return false;
  }
  display_ = ":" + number;
  return true;
}

}  // namespace kv::e2e
