#pragma once
// One end-to-end run's world: its own folder with the installed set, the
// settings file, a private runtime folder (the single-instance locks live
// there, so parallel tests never see each other's saver), and the program
// started headless (for reference pictures) or on a real display.

#include <string>
#include <vector>

#include "platform/gdi/image.h"
#include "tests/e2e/child.h"

namespace kv::e2e {

class SaverRig {
 public:
  // Installs the set into a fresh folder named after the test; the
  // settings hold the recorded path and the given further lines.
  bool Prepare(const std::string& name, const std::string& settings, std::string* why);

  std::string File(const std::string& name) const { return dir_ + "/" + name; }
  Environment Env() const;

  // Runs the program headless on a width x height screen and returns the
  // composed screen at each of the given virtual times.
  bool Reference(const std::string& mode, int width, int height, const std::vector<int>& ms,
                 std::vector<gdi::Image>* shots, std::string* why) const;
  // Starts the program on display with the real backend; output goes to log.
  bool Start(Child* child, const std::string& display, const std::string& mode,
             const std::string& log) const;

 private:
  std::string dir_;
};

}  // namespace kv::e2e
