#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <deque>
#include <memory>

#include "platform/backend/sdl/event_wait.h"
#include "platform/backend/sdl/input_grab.h"
#include "platform/backend/sdl/monitor_watch.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/window_stack.h"
#include "platform/runtime/errors.h"

namespace kv::backend {
namespace {

constexpr uint32_t kGrabRetryMs = 50;
// A monitor switched on while the program idles in a wait is covered by then.
constexpr uint32_t kMonitorCheckMs = 250;

bool IsSdlPointer(uint32_t type) {
  return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP;
}

// The primary monitor as the program starts: where its windows' 0, 0 lies
// in SDL's coordinates, and the size of the screen it draws for.
struct Primary {
  int x = 0, y = 0, width = 0, height = 0;
};

std::string DisplayNamespace() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  const char* variable = name == "wayland" ? "WAYLAND_DISPLAY" : name == "x11" ? "DISPLAY" : nullptr;
  const char* value = variable != nullptr ? std::getenv(variable) : nullptr;
  return LockNamespaceOf(name, value != nullptr ? value : "");
}

class SdlBackend final : public Backend {
 public:
  SdlBackend(const Primary& primary, std::unique_ptr<MonitorWatch> monitors,
             std::unique_ptr<CloseSignalsHeld> signals);
  ~SdlBackend() override;

  uint32_t Milliseconds() override { return SDL_GetTicks(); }
  void Sleep(uint32_t ms) override;
  void WaitForInput(uint32_t maxMs) override;
  bool PollInput(InputEvent* event) override;
  int ScreenWidth() override { return width_; }
  int ScreenHeight() override { return height_; }
  void Monitors(std::vector<Monitor>* out) override;
  void SetWindows(const std::vector<WindowView>& topFirst, int32_t focus) override;
  void WindowChanged(int32_t hwnd, int x, int y, int w, int h) override {
    windows_.Changed(hwnd, x, y, w, h);
  }
  void Present() override { windows_.Present(); }
  // The runtime draws the box as one of its windows; nothing more to show.
  void MessageBoxOpened(int32_t, int, const std::string&, const std::string&) override {}
  void SetCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
  void SetInputGrab(bool grab) override;
  ds::AudioDevice* Audio() override { return &audio_; }
  std::string LockNamespace() const override { return lockNamespace_; }
  void SetIcon(const gdi::Image& icon) override { windows_.SetIcon(icon); }

 private:
  // Handles what is no input (expose); true with *out when it is input.
  bool Take(const SDL_Event& event, InputEvent* out);
  void UpdateGrab();
  // The session asked the program to end, and no poll has taken it yet.
  bool SessionCloseQueued();

  // Declared first, so SDL is shut down after every window and device is gone.
  struct Session {
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { SDL_Quit(); }
  } session_;
  // Let go just before SDL shuts down: a signal still held reaches its
  // handler, not the default action.
  std::unique_ptr<CloseSignalsHeld> signals_;
  int width_, height_;
  int originX_, originY_;
  std::unique_ptr<MonitorWatch> monitors_;
  bool monitorsRead_ = false;
  uint32_t monitorsReadAt_ = 0;
  WindowStack windows_;
  InputTranslator input_;
  std::deque<InputEvent> pending_;
  EventWait wait_;
  InputGrab grab_;
  bool grabWanted_ = false;
  SdlAudio audio_;
  std::string lockNamespace_ = DisplayNamespace();
};

SdlBackend::SdlBackend(const Primary& primary, std::unique_ptr<MonitorWatch> monitors,
                       std::unique_ptr<CloseSignalsHeld> signals)
    : signals_(std::move(signals)),
      width_(primary.width),
      height_(primary.height),
      originX_(primary.x),
      originY_(primary.y),
      monitors_(std::move(monitors)),
      input_([this](uint32_t id, WindowPlace* place) { return windows_.Place(id, place); }) {
  windows_.SetOrigin(originX_, originY_);
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  input_.SetPointer(x - originX_, y - originY_);
}

void SdlBackend::Monitors(std::vector<Monitor>* out) {
  // The runtime asks at every present, several times a frame, and each read
  // of the monitors' connection is a system call: a change is taken within
  // kMonitorCheckMs, as in a wait.
  const uint32_t now = SDL_GetTicks();
  if (!monitorsRead_ || now - monitorsReadAt_ >= kMonitorCheckMs) {
    monitors_->Refresh();
    monitorsRead_ = true;
    monitorsReadAt_ = now;
  }
  out->clear();
  for (const Monitor& m : monitors_->Now()) out->push_back({m.x - originX_, m.y - originY_, m.width, m.height});
  if (out->empty()) out->push_back({0, 0, width_, height_});
}

SdlBackend::~SdlBackend() {
  audio_.Stop();
  grab_.Hold(nullptr, nullptr);
}

bool SdlBackend::Take(const SDL_Event& event, InputEvent* out) {
  if (event.type == SDL_WINDOWEVENT) {
    const uint8_t what = event.window.event;
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED) {
      windows_.Exposed(event.window.windowID);
      windows_.Present();
    }
    if (what == SDL_WINDOWEVENT_FOCUS_GAINED) UpdateGrab();
  }
  if (event.type == SDL_SYSWMEVENT) {
    ServerPointer p;
    if (!grab_.TakeServerEvent(&p) || !p.pointer || !grab_.PointerFromServer()) return false;
    return input_.Pointer(p.kind, p.x - originX_, p.y - originY_, p.button, p.buttons, out);
  }
  if (grab_.PointerFromServer() && IsSdlPointer(event.type)) return false;
  return input_.Translate(event, out);
}

// Giving up the rest of a time slice returns at once on an idle Linux
// machine, so a loop of yields and Sleep(0) would spin a core: a zero sleep
// idles for a millisecond instead. SIGTERM and SIGINT get in only while it
// waits, so one that comes meanwhile ends the wait.
void SdlBackend::Sleep(uint32_t ms) {
  const uint32_t length = ms == 0 ? 1 : ms;
  const uint32_t start = SDL_GetTicks();
  for (uint32_t slept = 0; slept < length; slept = SDL_GetTicks() - start) {
    if (SessionCloseQueued()) {
      if (slept == 0) SDL_Delay(1);
      return;
    }
    signals_->WaitReadable(-1, length - slept);
  }
}

bool SdlBackend::SessionCloseQueued() {
  for (const InputEvent& e : pending_) {
    if (e.kind == InputEvent::Kind::Close && e.window == 0) return true;
  }
  // The session's request is a close signal (the window manager's close
  // names a window): SDL turns one into its quit event when it pumps, and
  // one gets in only while a wait lets it.
  signals_->PumpIfOneCame();
  SDL_Event quit;
  return SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

bool SdlBackend::PollInput(InputEvent* event) {
  if (!pending_.empty()) {
    *event = std::move(pending_.front());
    pending_.pop_front();
    return true;
  }
  SDL_Event e;
  for (;;) {
    const bool got = SDL_PollEvent(&e) != 0;
    grab_.Renew();
    if (!got) return false;
    if (Take(e, event)) return true;
  }
}

void SdlBackend::WaitForInput(uint32_t maxMs) {
  if (!pending_.empty()) return;
  const uint32_t start = SDL_GetTicks();
  for (uint32_t waited = 0; waited < maxMs; waited = SDL_GetTicks() - start) {
    // A grab another client holds is tried again soon.
    const uint32_t step =
        std::min(maxMs - waited, grab_.Missing() ? kGrabRetryMs : kMonitorCheckMs);
    SDL_Event e;
    const bool got = wait_.Next(*signals_, step, windows_.Any(), &e);
    grab_.Renew();
    // The runtime covers the monitors that changed.
    if (!got && monitors_->Refresh()) return;
    if (!got) continue;
    InputEvent input;
    if (Take(e, &input)) {
      pending_.push_back(std::move(input));
      return;
    }
  }
}

void SdlBackend::SetWindows(const std::vector<WindowView>& topFirst, int32_t focus) {
  // Let go of a grab before its window can go.
  if (grab_.Window() != nullptr) {
    bool stays = false;
    for (const WindowView& v : topFirst) stays = stays || windows_.WindowOf(v.hwnd) == grab_.Window();
    if (!stays) grab_.Hold(nullptr, nullptr);
  }
  windows_.Set(topFirst, focus, width_, height_);
  UpdateGrab();
}

void SdlBackend::SetInputGrab(bool grab) {
  grabWanted_ = grab;
  UpdateGrab();
}

// Grabbed once the saver window is up.
void SdlBackend::UpdateGrab() {
  SDL_Window* screen = grabWanted_ ? windows_.Fullscreen() : nullptr;
  grab_.Hold(screen, windows_.Focused() != nullptr ? windows_.Focused() : screen);
}

[[noreturn]] void NoDisplay(const std::string& why) {
  std::fprintf(stderr, "backend: cannot open the display: %s\n", why.c_str());
  std::fputs("backend: SAVER_BACKEND=headless runs without one\n", stderr);
  throw rt::ProgramEnd{2};
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// SDL_VIDEODRIVER names the drivers to try, separated by commas.
bool DriverAskedFor(const std::string& driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked == nullptr) return false;
  const std::string list = asked;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver.c_str()) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool Invisible(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// A display to open: an X or Wayland one, or a driver asked for by name
// (a console's, or an invisible one for tests).
bool DisplayNamed() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

// The primary's size as SDL's display 0 has it.
bool DesktopSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    *width = mode.w;
    *height = mode.h;
    return true;
  }
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return false;
  *width = bounds.w;
  *height = bounds.h;
  return true;
}

}  // namespace

std::string LockNamespaceOf(const std::string& driver, std::string display) {
  if (driver == "x11") {
    const size_t colon = display.rfind(':');
    const size_t dot = colon == std::string::npos ? colon : display.find('.', colon);
    if (dot != std::string::npos) display.erase(dot);
  }
  return driver + " " + display;
}

std::unique_ptr<Backend> CreateSdlBackend() {
  // A close signal while SDL starts becomes SDL's quit event, not the end
  // of the process.
  auto signals = std::make_unique<CloseSignalsHeld>();
  // The software surface path; the accelerated one presents through a CPU
  // OpenGL renderer when there is no GPU, at many times the cost.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The saver window must stay up when a prompt over it takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Closing a window is the program's decision, not SDL's.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!DisplayNamed()) NoDisplay("no display is set (DISPLAY and WAYLAND_DISPLAY are empty)");
  auto monitors = std::make_unique<MonitorWatch>();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) NoDisplay(SDL_GetError());
  // SDL falls back to drivers that show nothing; a saver nobody can see
  // would hold the single-instance lock for nothing.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && Invisible(driver) &&
                                                        !DriverAskedFor(driver)) {
    SDL_Quit();
    NoDisplay(std::string("only the invisible video driver '") + driver + "' is available");
  }
  Primary primary;
  if (monitors->Start(SDL_GetCurrentVideoDriver())) {
    const Monitor& first = monitors->Now().front();
    primary = {first.x, first.y, first.width, first.height};
  } else if (!DesktopSize(&primary.width, &primary.height)) {
    std::fprintf(stderr, "backend: cannot read the display size: %s\n", SDL_GetError());
    SDL_Quit();
    throw rt::ProgramEnd{2};
  }
  return std::make_unique<SdlBackend>(primary, std::move(monitors), std::move(signals));
}

}  // namespace kv::backend
