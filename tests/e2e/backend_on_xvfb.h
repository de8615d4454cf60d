// The real backend on a private X display with xdotool beside it, and a watch
// on the X events SDL reads: the fixture of the backend's own X tests.
#pragma once

#include <gtest/gtest.h>
// After the test framework: X's headers define names such as None.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "tests/e2e/child.h"
#include "tests/e2e/xvfb.h"

namespace kv::e2e {

class BackendOnXvfb : public testing::Test {
 protected:
  static constexpr int kToolMs = 10000;

  // Skips the test when xdotool or Xvfb is missing; callers check IsSkipped().
  void StartDisplay() {
    std::string why;
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    if (!xvfb_.Start(320, 240, &why)) GTEST_SKIP() << why;
    ::setenv("DISPLAY", xvfb_.Display().c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
  }
  // Hands every X event SDL reads to seen, until the test ends.
  void WatchX(std::function<void(const XEvent&)> seen) {
    seen_ = std::move(seen);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(&BackendOnXvfb::Watch, this);
    watching_ = true;
  }
  void TearDown() override {
    if (watching_) SDL_DelEventWatch(&BackendOnXvfb::Watch, this);
    backend_.reset();
  }
  int Tool(const std::vector<std::string>& argv) const {
    return RunToEnd(argv, {{"DISPLAY", xvfb_.Display()}}, kToolMs);
  }

  Xvfb xvfb_;
  std::unique_ptr<backend::Backend> backend_;

 private:
  static int Watch(void* self, SDL_Event* event) {
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
      static_cast<BackendOnXvfb*>(self)->seen_(event->syswm.msg->msg.x11.event);
    }
    return 0;
  }

  std::function<void(const XEvent&)> seen_;
  bool watching_ = false;
};

}  // namespace kv::e2e
