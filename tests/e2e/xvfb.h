#pragma once
// A private X server for one test: Xvfb picks a free display number itself
// (-displayfd), so parallel runs never collide, and is ended by its pid.

#include <string>
#include <vector>

#include "tests/e2e/child.h"

namespace kv::e2e {

class Xvfb {
 public:
  // False (with *why) when the server is missing or does not come up.
  // With screens 2 the display has a second X screen of the same size.
  bool Start(int width, int height, std::string* why, int screens = 1);
  const std::string& Display() const { return display_; }

 private:
  Child server_;
  std::string display_;
};

// Starts the X server of argv with -displayfd after its name, so that it
// picks a free display number itself; that display (":N"), or empty when
// it reports none within timeoutMs (it is killed then).
std::string StartServer(Child* server, std::vector<std::string> argv, bool quietOutput, int timeoutMs);

// True when a program is found on PATH.
bool OnPath(const std::string& program);

}  // namespace kv::e2e
