#include "platform/forms/os.h"

#include <algorithm>
#include <cstring>

#include "platform/forms/runtime_state.h"

namespace kv::os {

using forms::detail::Access;
using forms::detail::Rt;

namespace {
// What a lookup gives for a window that lives in another process.
constexpr int32_t kForeignWindow = 0x7FFF0000;
// The longest a zero sleep idles when no timer falls due sooner: a loop that
// waits on the clock alone still sees it move in steps this short.
constexpr uint32_t kZeroSleepMaxMs = 50;
}  // namespace

int ShowCursor(bool show) {
  auto& rt = Rt();
  rt.cursorCount += show ? 1 : -1;
  rt.Backend().SetCursorVisible(rt.cursorCount >= 0);
  return rt.cursorCount;
}

int32_t FindWindowA(const char* className, const std::string& caption) {
  if (className != nullptr) return 0;
  auto& rt = Rt();
  if (forms::Form* f = rt.FindByCaption(caption)) return f->hWnd();
  return rt.locks.HeldElsewhere(caption) ? kForeignWindow : 0;
}

bool IsWindow(int32_t hwnd) {
  auto* rt = forms::detail::Current();
  return rt != nullptr && rt->FindByHwnd(hwnd) != nullptr;
}

int32_t SetWindowPos(int32_t hwnd, int32_t insertAfter, int, int, int, int, uint32_t) {
  auto& rt = Rt();
  forms::Form* f = rt.FindByHwnd(hwnd);
  if (f == nullptr) return 0;
  if (insertAfter == HWND_TOPMOST) {
    Access::TopmostFlag(*f) = true;
    rt.BringToFront(f);
    rt.Flush();
  }
  return 1;
}

int32_t SystemParametersInfoA(uint32_t action, uint32_t value, void* param, uint32_t) {
  if (action != SPI_SETSCREENSAVERRUNNING) return 0;
  auto& rt = Rt();
  int32_t previous = rt.saverRunning ? 1 : 0;
  if (param != nullptr) std::memcpy(param, &previous, sizeof previous);
  rt.saverRunning = value != 0;
  rt.Backend().SetInputGrab(rt.saverRunning);
  return 1;
}

bool ScreenSaverRunning() { return Rt().saverRunning; }

int32_t GetVersionExA(OSVERSIONINFO& info) {
  if (info.dwOSVersionInfoSize != 148) return 0;
  info.dwMajorVersion = 4;
  info.dwMinorVersion = 0;
  info.dwBuildNumber = 950;
  info.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
  return 1;
}

// A zero sleep gives up the time slice, which on an idle machine returns at
// once: a loop of yields and zero sleeps would spin. Nothing the program can
// see changes before input arrives or a timer falls due, so the sleep idles
// until the first of them; the input stays queued for the next yield. When
// the wait ends at once (input already queued), it idles as a sleep of 0.
void Sleep(uint32_t ms) {
  auto& rt = Rt();
  rt.Present();
  backend::Backend& backend = rt.Backend();
  if (ms == 0) {
    const uint32_t start = backend.Milliseconds();
    backend.WaitForInput(std::min(rt.MsUntilNextTimer(), kZeroSleepMaxMs));
    if (backend.Milliseconds() != start) return;
  }
  backend.Sleep(ms);
}

uint32_t timeGetTime() { return Rt().Backend().Milliseconds(); }
uint32_t GetTickCount() { return Rt().Backend().Milliseconds(); }

}  // namespace kv::os
