/*
 * Starts a private Xvfb server for a test and learns its display number from the server itself.
 * StartServer adds -displayfd with the write end of a pipe and starts the server through Child. It
 * then reads digits from the pipe until a newline, end of file or a timeout, and returns them as
 * ":N". If no digits arrive it kills the server. Xvfb::Start first checks that Xvfb is on PATH,
 * then builds the argument list with one "-screen" per requested screen, and keeps the display
 * string for Display().
 */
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

// Each PATH entry is tried as dir + "/" + program with an executable check; an unset PATH falls
// back to "/usr/bin:/bin".
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string StartServer(Child* server, std::vector<std::string> argv, bool quietOutput, int timeoutMs) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  // The option goes right after the program name, so the fd number Xvfb writes to is the pipe's
  // write end.
  argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(fds[1])});
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool started = server->Start(argv, {}, quietOutput ? quiet : -1, quiet, {fds[1]});
  ::close(fds[1]);
  if (quiet >= 0) ::close(quiet);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // timeoutMs bounds each wait for one more byte, not the whole read, so a slow trickle of digits
  // can take longer in total.
  while (started && ::poll(&p, 1, timeoutMs) > 0) {
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  // Empty on a pipe or start failure, a timeout before any digit, or a server that closed the pipe
  // without writing.
  if (number.empty()) {
    server->Kill();
    return {};
  }
  return ":" + number;
}

bool Xvfb::Start(int width, int height, std::string* why, int screens) {
  if (!OnPath("Xvfb")) {
    *why = "Xvfb is not installed";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // No -br: the root keeps its pattern, so uncovered parts of the screen show.
  std::vector<std::string> argv{"Xvfb"};
  // For screens 2 with 1024 x 768 this adds "-screen 0 1024x768x24 -screen 1 1024x768x24"; screens
  // 0 or less adds none.
  for (int i = 0; i < screens; ++i) argv.insert(argv.end(), {"-screen", std::to_string(i), screen});
  argv.insert(argv.end(), {"-nolisten", "tcp", "-noreset"});
  display_ = StartServer(&server_, argv, false, kStartMs);
  if (display_.empty()) {
    *why = "Xvfb did not report a display";
    return false;
  }
  return true;
}

}  // namespace kv::e2e
