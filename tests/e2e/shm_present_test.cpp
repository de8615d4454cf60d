// The full-screen window on X is shown from memory shared with the server:
// the screen holds what the image held at each present, a present never
// waits for the server, and a drawing after a present waits until the
// server has read what the present put there. The server is stopped
// (SIGSTOP) to make it slow at will.

#include <gtest/gtest.h>
// After the test framework: X's headers define names such as None.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gdi/image.h"
#include "tests/e2e/backend_on_xvfb.h"

namespace kv::backend {
namespace {

constexpr int kW = 320, kH = 240;
constexpr int32_t kSaver = 3;
constexpr int kStoppedMs = 500;  // how long the server stays stopped

class ShmPresent : public e2e::BackendOnXvfb {
 protected:
  void SetUp() override {
    StartDisplay();
    if (IsSkipped()) return;
    backend_ = CreateSdlBackend();
    ASSERT_EQ(backend_->ScreenWidth(), kW);
    WindowView view;
    view.hwnd = kSaver;
    view.caption = "shm test";
    view.image = &image_;
    view.lendable = &image_;
    view.fullscreen = true;
    backend_->SetWindows({view}, kSaver);
    backend_->Present();
    other_ = XOpenDisplay(xvfb_.Display().c_str());
    ASSERT_NE(other_, nullptr);
    // The server's pid: the other end of a local connection.
    ucred peer{};
    socklen_t size = sizeof peer;
    ASSERT_EQ(getsockopt(ConnectionNumber(other_), SOL_SOCKET, SO_PEERCRED, &peer, &size), 0);
    serverPid_ = peer.pid;
    ASSERT_GT(serverPid_, 0);
  }
  void TearDown() override {
    if (serverPid_ > 0) ::kill(serverPid_, SIGCONT);
    if (other_ != nullptr) XCloseDisplay(other_);
    BackendOnXvfb::TearDown();
  }

  // The screen's pixel, as another client sees it once the server has
  // handled every request so far of the backend's connection.
  gdi::Pixel Screen(int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(SDL_GetWindowFromID(1), &info);
    XSync(info.info.x11.display, False);
    XImage* shot = XGetImage(other_, DefaultRootWindow(other_), x, y, 1, 1, AllPlanes, ZPixmap);
    const gdi::Pixel p = static_cast<gdi::Pixel>(XGetPixel(shot, 0, 0)) & 0xFFFFFF;
    XDestroyImage(shot);
    return p;
  }
  void Paint(int x, int y, gdi::Pixel colour) {
    for (int row = y; row < y + 10; ++row)
      for (int col = x; col < x + 10; ++col) image_.At(col, row) = colour;
    backend_->WindowChanged(kSaver, x, y, 10, 10);
  }
  // Runs what while the server is stopped; true when it returned before
  // the server went on.
  bool ReturnsWhileStopped(const std::function<void()>& what) {
    std::atomic<bool> resumed{false};
    ::kill(serverPid_, SIGSTOP);
    std::thread waker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(kStoppedMs));
      resumed = true;
      ::kill(serverPid_, SIGCONT);
    });
    what();
    const bool early = !resumed;
    waker.join();
    return early;
  }

  gdi::Image image_{kW, kH, 0x102030};
  Display* other_ = nullptr;
  pid_t serverPid_ = 0;
};

TEST_F(ShmPresent, TheScreenHoldsWhatEachPresentShowed) {
  EXPECT_EQ(Screen(0, 0), 0x102030u);
  EXPECT_EQ(Screen(kW - 1, kH - 1), 0x102030u);
  for (const gdi::Pixel colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
    Paint(100, 50, colour);
    Paint(300, 230, colour ^ 0xFFFFFF);
    backend_->Present();
    EXPECT_EQ(Screen(105, 55), colour);
    EXPECT_EQ(Screen(309, 239), colour ^ 0xFFFFFF);
    EXPECT_EQ(Screen(99, 55), 0x102030u) << "outside what changed";
  }
}

TEST_F(ShmPresent, TheImageKeepsItsMemoryWithoutACopyWhenTheWindowGoes) {
  Paint(20, 20, 0x13579B);
  backend_->Present();
  const gdi::Image& reader = image_;
  const gdi::Pixel* before = reader.Data();
  backend_->SetWindows({}, 0);
  backend_->Present();
  EXPECT_EQ(reader.Data(), before) << "the image was copied";
  EXPECT_EQ(reader.At(25, 25), 0x13579Bu);
  EXPECT_EQ(reader.At(0, 0), 0x102030u);
  image_.At(0, 0) = 0x2468AC;  // still its memory to draw on
  EXPECT_EQ(reader.At(0, 0), 0x2468ACu);
}

TEST_F(ShmPresent, APresentDoesNotWaitForTheServer) {
  Paint(10, 10, 0xABCDEF);
  EXPECT_TRUE(ReturnsWhileStopped([&] { backend_->Present(); }));
  EXPECT_EQ(Screen(15, 15), 0xABCDEFu);
}

TEST_F(ShmPresent, DrawingAfterAPresentWaitsUntilTheServerHasReadIt) {
  Paint(10, 10, 0x445566);
  EXPECT_FALSE(ReturnsWhileStopped([&] {
    backend_->Present();
    // The server has not read the present yet: this must wait for it.
    image_.At(12, 12) = 0x778899;
  })) << "the drawing did not wait for the stopped server";
  EXPECT_EQ(Screen(12, 12), 0x445566u) << "the server read what was drawn after the present";
  backend_->WindowChanged(kSaver, 12, 12, 1, 1);
  backend_->Present();
  EXPECT_EQ(Screen(12, 12), 0x778899u);
}

}  // namespace
}  // namespace kv::backend
