#pragma once
// A private Xorg server with the dummy video driver and two monitors side
// by side on one screen: the primary 1920 x 1080 at 0, 0 (output DUMMY0)
// and 1280 x 720 at 1920, 0 (DUMMY1). The server picks a free display
// number itself (-displayfd), so parallel runs never collide, and is ended
// by its pid.

#include <string>
#include <vector>

#include "tests/e2e/child.h"

namespace kv::e2e {

inline constexpr int kPrimaryW = 1920, kPrimaryH = 1080;
inline constexpr int kSecondX = 1920, kSecondW = 1280, kSecondH = 720;

class Xorg {
 public:
  Xorg() = default;
  Xorg(const Xorg&) = delete;
  Xorg& operator=(const Xorg&) = delete;
  // Lets the server end by itself first, so it leaves no lock behind.
  ~Xorg();

  // False (with *why) when Xorg, its dummy driver or xrandr is missing, or
  // the server does not come up with both monitors.
  bool Start(const std::string& dir, std::string* why);
  const std::string& Display() const { return display_; }
  // Runs xrandr with args on the server; true when it succeeds.
  bool Xrandr(const std::vector<std::string>& args) const;

 private:
  Child server_;
  std::string display_;
};

}  // namespace kv::e2e
