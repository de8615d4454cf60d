// The real backend's wait for input on a private X display: it wakes for
// keys and for SIGTERM, and it never has SDL post its wake-up messages to a
// window, which could be one the program destroys the next moment.

#include <gtest/gtest.h>
// After the test framework: X's headers define names such as None.
#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gdi/image.h"
#include "tests/e2e/backend_on_xvfb.h"

namespace kv::backend {
namespace {

constexpr uint32_t kWaitMs = 20000;
constexpr int kLateMs = 300;  // long enough for the wait to be asleep

class SdlWait : public e2e::BackendOnXvfb {
 protected:
  void SetUp() override {
    StartDisplay();
    if (IsSkipped()) return;
    backend_ = CreateSdlBackend();
    WindowView view;
    view.hwnd = 7;
    view.image = &image_;
    view.caption = "wait test";
    backend_->SetWindows({view}, 7);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
    wakeupAtom_ = XInternAtom(info.info.x11.display, "_SDL_WAKEUP", False);
    WatchX([this](const XEvent& x) {
      if (x.type == ClientMessage && x.xclient.message_type == wakeupAtom_) ++wakeups_;
    });
  }

  // Waits for input that comes late, from another thread once the wait
  // sleeps; false when the wait ended without any.
  bool WaitWhile(const std::function<void()>& late, InputEvent* event) {
    std::thread later([&] {
      ::usleep(kLateMs * 1000);
      late();
    });
    backend_->WaitForInput(kWaitMs);
    later.join();
    return backend_->PollInput(event);
  }
  int Key(const char* name) const { return Tool({"xdotool", "key", name}); }

  gdi::Image image_{64, 48, 0x204060};
  Atom wakeupAtom_ = 0;
  std::atomic<int> wakeups_{0};
};

TEST_F(SdlWait, KeysWakeItWithoutWakeUpMessages) {
  for (int round = 0; round < 3; ++round) {
    InputEvent event;
    ASSERT_TRUE(WaitWhile([&] { EXPECT_EQ(Key("a"), 0); }, &event)) << "round " << round;
    EXPECT_EQ(event.kind, InputEvent::Kind::KeyDown) << "round " << round;
    EXPECT_EQ(event.vk, 'A');
    // The key's character and its release, before the next round: each is
    // there, so no wait may sleep on to its limit.
    while (event.kind != InputEvent::Kind::KeyUp) {
      const uint32_t start = backend_->Milliseconds();
      backend_->WaitForInput(kWaitMs);
      ASSERT_LT(backend_->Milliseconds() - start, kWaitMs) << "round " << round << ": slept with input queued";
      ASSERT_TRUE(backend_->PollInput(&event)) << "round " << round;
    }
  }
  EXPECT_EQ(wakeups_.load(), 0) << "SDL posted wake-up messages to the program's window";
}

// A poll that hands out an event leaves SDL's end-of-pump mark queued; a
// close that a sleep takes in after it comes with the very next poll, not
// one yield later.
TEST_F(SdlWait, ACloseTakenInAfterAPollComesWithTheNextPoll) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  key.key.keysym.sym = SDLK_a;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  InputEvent event;
  ASSERT_TRUE(backend_->PollInput(&event));
  EXPECT_EQ(event.kind, InputEvent::Kind::KeyDown);
  ::kill(::getpid(), SIGTERM);  // held back until the sleep lets it in
  const uint32_t start = backend_->Milliseconds();
  backend_->Sleep(kWaitMs);
  EXPECT_LT(backend_->Milliseconds() - start, kWaitMs) << "the signal did not end the sleep";
  ASSERT_TRUE(backend_->PollInput(&event)) << "the close waits behind the end mark";
  EXPECT_EQ(event.kind, InputEvent::Kind::Close);
  EXPECT_EQ(event.window, 0);
}

TEST_F(SdlWait, SigtermWakesItAsACloseRequest) {
  InputEvent event;
  ASSERT_TRUE(WaitWhile([] { ::kill(::getpid(), SIGTERM); }, &event));
  EXPECT_EQ(event.kind, InputEvent::Kind::Close);
  EXPECT_EQ(event.window, 0);
}

// A sleep holds no input, but the session's close request ends it: when it
// comes during the sleep, and at once when it came before and is queued.
// It stays queued for the next poll; after that sleeps are whole again.
TEST_F(SdlWait, SigtermCutsSleepsShortUntilItIsTaken) {
  const auto slept = [&](uint32_t ms) {
    const uint32_t start = backend_->Milliseconds();
    backend_->Sleep(ms);
    return backend_->Milliseconds() - start;
  };
  // SDL may first hand out the end mark of an earlier pump as no event.
  const auto polled = [&](InputEvent* event) {
    for (int i = 0; i < 3; ++i) {
      if (backend_->PollInput(event)) return true;
    }
    return false;
  };
  std::thread later([] {
    ::usleep(kLateMs * 1000);
    ::kill(::getpid(), SIGTERM);
  });
  EXPECT_LT(slept(kWaitMs), kWaitMs) << "the signal did not end the sleep";
  later.join();
  EXPECT_LT(slept(kWaitMs), kWaitMs) << "slept with the close queued";
  InputEvent event;
  ASSERT_TRUE(polled(&event));
  EXPECT_EQ(event.kind, InputEvent::Kind::Close);
  EXPECT_EQ(event.window, 0);
  EXPECT_GE(slept(kLateMs), static_cast<uint32_t>(kLateMs));

  ::kill(::getpid(), SIGTERM);  // while the program works: noted, not lost
  EXPECT_LT(slept(kWaitMs), kWaitMs) << "a close that came before the sleep did not end it";
  ASSERT_TRUE(polled(&event));
  EXPECT_EQ(event.kind, InputEvent::Kind::Close);
}

}  // namespace
}  // namespace kv::backend
