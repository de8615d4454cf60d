// The real backend's input grab on a private X display, with a full-screen
// window and a small focused one over it (the saver window and the splash):
// while held, the pointer moves on over every window of the program, no
// other client can take keyboard or pointer, and the grab stays put; let go,
// other clients can grab again.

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
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gdi/image.h"
#include "tests/e2e/backend_on_xvfb.h"

namespace kv::backend {
namespace {

constexpr uint32_t kDeadlineMs = 20000;
constexpr uint32_t kSettleMs = 500;

class SdlGrab : public e2e::BackendOnXvfb {
 protected:
  void SetUp() override {
    StartDisplay();
    if (IsSkipped()) return;
    ASSERT_EQ(Tool({"xdotool", "mousemove", "160", "120"}), 0);  // where the small window comes
    backend_ = CreateSdlBackend();
    WindowView splash;
    splash.hwnd = 2;
    splash.image = &small_;
    splash.x = 110;
    splash.y = 90;
    splash.topmost = true;
    WindowView screen;
    screen.hwnd = 1;
    screen.image = &whole_;
    screen.fullscreen = true;
    backend_->SetWindows({splash, screen}, 2);
    other_ = XOpenDisplay(xvfb_.Display().c_str());
    ASSERT_NE(other_, nullptr);
    // Counts the crossings SDL reads: each one makes it let go of the grab.
    WatchX([this](const XEvent& x) {
      if (x.type == EnterNotify || x.type == LeaveNotify) ++crossings_;
    });
  }
  void TearDown() override {
    BackendOnXvfb::TearDown();
    if (other_ != nullptr) XCloseDisplay(other_);
  }

  // Runs the backend's input loop until an event matches or ms pass.
  bool Until(const std::function<bool(const InputEvent&)>& wanted, uint32_t ms) {
    const uint32_t start = backend_->Milliseconds();
    while (backend_->Milliseconds() - start < ms) {
      backend_->WaitForInput(50);
      InputEvent event;
      while (backend_->PollInput(&event)) {
        if (wanted(event)) return true;
      }
    }
    return false;
  }
  // Only waits, which end in time also when SDL's queue never empties (a
  // grab let go and taken again without end); input found stays queued.
  void Idle(uint32_t ms) {
    const uint32_t start = backend_->Milliseconds();
    while (backend_->Milliseconds() - start < ms) backend_->WaitForInput(50);
  }
  // The next move lands where the pointer was sent, with no stop at the
  // edge of a window that keeps it inside.
  bool MovedTo(int x, int y) {
    InputEvent move;
    if (!Until([&](const InputEvent& e) { return (move = e).kind == InputEvent::Kind::MouseMove; }, kDeadlineMs))
      return false;
    EXPECT_EQ(move.x, x);
    EXPECT_EQ(move.y, y);
    return move.x == x && move.y == y;
  }
  // Whether another client gets the pointer, and the keyboard.
  bool OtherGetsPointer() {
    const Window root = DefaultRootWindow(other_);
    const int result = XGrabPointer(other_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                    None, CurrentTime);
    if (result == GrabSuccess) XUngrabPointer(other_, CurrentTime);
    XSync(other_, False);
    return result == GrabSuccess;
  }
  bool OtherGetsKeyboard() {
    const int result = XGrabKeyboard(other_, DefaultRootWindow(other_), False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(other_, CurrentTime);
    XSync(other_, False);
    return result == GrabSuccess;
  }

  gdi::Image whole_{320, 240, 0x000000};
  gdi::Image small_{100, 60, 0x808080};
  Display* other_ = nullptr;
  int crossings_ = 0;
};

TEST_F(SdlGrab, HoldsInputWhileThePointerMovesOverEveryWindow) {
  backend_->SetInputGrab(true);
  Idle(kSettleMs);
  EXPECT_FALSE(OtherGetsPointer());
  EXPECT_FALSE(OtherGetsKeyboard());
  // Held and left alone, the grab stays: SDL reads no crossings, which it
  // would answer by letting go, to be grabbed again, and so on.
  crossings_ = 0;
  Idle(kSettleMs);
  EXPECT_EQ(crossings_, 0) << "the grab is let go and taken again without end";

  // Out of the small window over the full-screen one, and back.
  ASSERT_EQ(Tool({"xdotool", "mousemove", "300", "200"}), 0);
  EXPECT_TRUE(MovedTo(300, 200)) << "the pointer is kept inside the focused window";
  ASSERT_EQ(Tool({"xdotool", "mousemove", "150", "110"}), 0);
  EXPECT_TRUE(MovedTo(150, 110));
  ASSERT_EQ(Tool({"xdotool", "key", "a"}), 0);
  EXPECT_TRUE(Until([](const InputEvent& e) { return e.kind == InputEvent::Kind::KeyDown && e.vk == 'A'; },
                    kDeadlineMs));
  EXPECT_FALSE(OtherGetsPointer());
  EXPECT_FALSE(OtherGetsKeyboard());

  backend_->SetInputGrab(false);
  Idle(kSettleMs);
  EXPECT_TRUE(OtherGetsPointer());
  EXPECT_TRUE(OtherGetsKeyboard());
}

// SDL lets go of every grab of its connection when its own capture of a
// pressed button ends (its hint against capturing does not bind when the
// environment names it), and when the input focus leaves its windows: the
// grab is taken again after each.
TEST_F(SdlGrab, StaysHeldAfterClicksAndFocusChanges) {
  // The environment names the hint, so SDL captures pressed buttons.
  struct Capturing {
    Capturing() { ::setenv("SDL_MOUSE_AUTO_CAPTURE", "1", 1); }
    ~Capturing() { ::unsetenv("SDL_MOUSE_AUTO_CAPTURE"); }
  };
  auto capturing = std::make_unique<Capturing>();
  backend_->SetInputGrab(true);
  Idle(kSettleMs);
  ASSERT_FALSE(OtherGetsPointer());
  for (const char* button : {"1", "3"}) {
    ASSERT_EQ(Tool({"xdotool", "click", button}), 0);
    EXPECT_TRUE(Until([](const InputEvent& e) { return e.kind == InputEvent::Kind::MouseUp; }, kDeadlineMs));
    Idle(kSettleMs);
    EXPECT_FALSE(OtherGetsPointer()) << "after a click of button " << button;
    EXPECT_FALSE(OtherGetsKeyboard()) << "after a click of button " << button;
  }
  capturing.reset();
  // Another client moves the focus: to the root window, then back to one of
  // ours. The pointer rests over the full-screen window, the grab's own, so
  // that letting go makes no crossings, which would tell of it too.
  ASSERT_EQ(Tool({"xdotool", "mousemove", "300", "200"}), 0);
  ASSERT_TRUE(MovedTo(300, 200));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(1), &info));
  for (Window to : {DefaultRootWindow(other_), info.info.x11.window}) {
    XSetInputFocus(other_, to, RevertToParent, CurrentTime);
    XSync(other_, False);
    Idle(kSettleMs);
    EXPECT_FALSE(OtherGetsPointer()) << "after the focus went to window " << to;
    EXPECT_FALSE(OtherGetsKeyboard()) << "after the focus went to window " << to;
  }
}

}  // namespace
}  // namespace kv::backend
