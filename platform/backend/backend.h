#pragma once
// The one seam between the forms runtime and the outside world. The forms
// runtime owns every window, draws each one whole (frame, caption and client
// area) into its own image, hit-tests and routes input; a backend only keeps
// time, delivers raw input and shows the window images.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/image.h"

namespace kv::ds {
class AudioDevice;
}

namespace kv::backend {

// Raw input as the OS delivers it, in screen pixels.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, Close };
  Kind kind = Kind::KeyDown;
  int vk = 0;             // KeyDown/KeyUp: virtual-key code; key repeat is a KeyDown again
  std::string text;       // Text: UTF-8 characters typed
  int x = 0, y = 0;       // mouse: pointer position on the screen, pixels
  int button = 0;         // MouseDown/MouseUp: 1 left, 2 right, 4 middle
  int buttons = 0;        // mouse: buttons held after this event (same bits)
  int32_t window = 0;     // Close: the window asked to close (0: the saver window, else the active one)
};

// A monitor showing part of the screen, in the coordinates of windows and
// input: the primary monitor's top-left as the program started is 0, 0, so
// a monitor left of it or above it has negative coordinates.
struct Monitor {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Monitor&) const = default;
};

// A visible top-level window as the forms runtime shows it.
struct WindowView {
  int32_t hwnd = 0;
  std::string caption;
  int x = 0, y = 0;            // outer top-left on the screen, pixels
  const gdi::Image* image = nullptr;  // the whole window, frame included
  // The same image, when the backend may move its pixels into memory that
  // it shows the window from (gdi::Image::Borrow): null keeps them put.
  gdi::Image* lendable = nullptr;
  bool topmost = false;
  bool fullscreen = false;     // the borderless saver window covering the screen
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Milliseconds since the program started, a 32-bit counter that wraps.
  virtual uint32_t Milliseconds() = 0;
  // Sleeps without handling input: input keeps queueing meanwhile. The
  // session's close request (a Close of window 0) cuts it short: a sleep
  // ends when one arrives, and lasts a millisecond while one is queued.
  virtual void Sleep(uint32_t ms) = 0;
  // Idle wait of a message loop: returns when input is due or after maxMs.
  virtual void WaitForInput(uint32_t maxMs) = 0;
  // Next input event that is due now, if any.
  virtual bool PollInput(InputEvent* event) = 0;

  // The primary monitor's size as the program started; it never changes.
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // The monitors as they are now, the primary first; asked at every yield,
  // so it must be cheap. One monitor of the screen's size unless overridden.
  virtual void Monitors(std::vector<Monitor>* out) {
    out->assign(1, Monitor{0, 0, ScreenWidth(), ScreenHeight()});
  }

  // The visible top-level windows, topmost first, and the one with the focus.
  virtual void SetWindows(const std::vector<WindowView>& topFirst, int32_t focus) = 0;
  // Part of a window's image changed (rectangle in the window's image pixels).
  virtual void WindowChanged(int32_t hwnd, int x, int y, int w, int h) = 0;
  // Shows what changed; called at every yield and before every sleep.
  virtual void Present() = 0;
  // A message box window opened (style code, title, text with CR line breaks).
  virtual void MessageBoxOpened(int32_t hwnd, int style, const std::string& title,
                                const std::string& text) = 0;

  virtual void SetCursorVisible(bool visible) = 0;
  // The saver-running flag: the real backend grabs keyboard and pointer while set.
  virtual void SetInputGrab(bool grab) = 0;

  // Sound output for the control library; may be null (no device).
  virtual ds::AudioDevice* Audio() = 0;

  // Windows are looked up by caption among the processes of one namespace:
  // those on the same display. Empty: one namespace for all.
  virtual std::string LockNamespace() const { return {}; }

  // The program's icon, for every window shown from now on and those shown.
  virtual void SetIcon(const gdi::Image& /*icon*/) {}
};

// SAVER_BACKEND=headless selects the headless backend; otherwise the real one.
std::unique_ptr<Backend> CreateBackendFromEnvironment();

}  // namespace kv::backend
