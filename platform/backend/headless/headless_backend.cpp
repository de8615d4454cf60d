/*
 * Runs the program on a virtual clock: now_ moves only through AdvanceTo, which fires the shots
 * and monitor changes due by the target, renders sound up to it, and refuses to pass the deadline.
 * Scripted input waits in a map ordered by time, then by order of queueing. PollInput hands out
 * the first due event, tracks the pointer, buttons and keys, and queues the typed text behind a
 * key press. SetWindows keeps the latest window list, which shots, hit tests, bounds and desktop
 * composition all read.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/backend/headless/compose.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"

namespace kv::backend {
namespace {

bool IsMouse(InputEvent::Kind kind) {
  return kind == InputEvent::Kind::MouseMove || kind == InputEvent::Kind::MouseDown ||
         kind == InputEvent::Kind::MouseUp;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string MessageBoxLine(int style, const std::string& title, const std::string& text) {
  return "msgbox " + std::to_string(style) + " " + Escaped(title) + ": " + Escaped(text);
}

// The pointer starts at the screen's centre, 512, 384 on the default 1024 x 768 screen, and
// FillFromPointer uses it until a mouse event moves it.
HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(width), height_(height), pointerX_(width / 2), pointerY_(height / 2) {}

HeadlessBackend::~HeadlessBackend() = default;

// --- time -----------------------------------------------------------------------

uint32_t HeadlessBackend::Milliseconds() {
  // Once the limit has been hit, reads no longer count as busy polling, so reading the clock after
  // that never throws.
  if (!timeLimitHit_) BusyTick();
  // The 32-bit addition wraps: after SetClock(4294967000) at time 0, the clock reads 0 again 296
  // ms later.
  return static_cast<uint32_t>(clockStart_ + now_);
}

void HeadlessBackend::Sleep(uint32_t ms) {
  if (timeLimit_ && timeLimitHit_) EndByTimeLimit();
  // A zero sleep idles for a millisecond, as on the real backend.
  uint64_t target = now_ + (ms == 0 ? 1 : ms);
  // Only a session close (window 0, not aimed at a point) queued before the target cuts the sleep
  // short. The map is in time order, so the scan stops at the target. Example: at now 100,
  // Sleep(50) with such a close at 120 ends at 120; with one already due at 90, it ends at 101.
  for (const auto& [key, e] : inputs_) {
    if (key.first >= target) break;
    if (e.input.kind == InputEvent::Kind::Close && e.input.window == 0 && !e.closeAtPoint) {
      target = std::max(now_ + 1, key.first);
      break;
    }
  }
  AdvanceTo(target);
}

void HeadlessBackend::WaitForInput(uint32_t maxMs) {
  if (timeLimit_ && timeLimitHit_) EndByTimeLimit();
  // Typed text still waiting is input that is due, so the wait returns at once.
  if (!typed_.empty()) return;
  uint64_t target = now_ + maxMs;
  // An input that is already overdue is clamped to now_, which makes this a zero wait.
  if (!inputs_.empty()) target = std::min(target, std::max(now_, inputs_.begin()->first.first));
  if (target == now_) {
    // Input already due returns at once; a zero wait is a busy poll.
    if (inputs_.empty() || inputs_.begin()->first.first > now_) BusyTick();
    return;
  }
  AdvanceTo(target);
}

void HeadlessBackend::SetClock(uint32_t start) {
  // Unsigned wrap-around makes Milliseconds() read start right now: (start - now) + now comes back
  // to start.
  clockStart_ = start - static_cast<uint32_t>(now_);
}

void HeadlessBackend::BusyTick() {
  // With the default 100 reads per millisecond, the 100th read without time moving advances 1 ms;
  // AdvanceTo resets the count.
  if (++busyReads_ >= busyReadsPerMs_) AdvanceTo(now_ + 1);
}

void HeadlessBackend::AdvanceTo(uint64_t target) {
  // Time goes exactly up to the deadline first, so shots and sound due by then still happen; then
  // the run ends, and nothing past the deadline is run.
  if (timeLimit_ && target > Deadline()) {
    if (Deadline() > now_) AdvanceTo(Deadline());
    EndByTimeLimit();
  }
  // Shots and monitor changes due within this step fire before now_ reaches the target.
  RunTimedUpTo(target);
  audio_.AdvanceTo(target);
  now_ = target;
  busyReads_ = 0;
}

void HeadlessBackend::EndByTimeLimit() {
  // The message is written once; later throws stay silent.
  if (!timeLimitHit_) std::fputs("headless: time limit\n", stderr);
  timeLimitHit_ = true;
  throw rt::ProgramEnd{3};
}

// --- the queue -----------------------------------------------------------------

std::vector<ScriptError> HeadlessBackend::ParseScript(std::string_view text) {
  // The qualified name calls the free parser, not this member.
  Script script = backend::ParseScript(text);
  if (script.errors.empty()) Queue(script.events);
  return script.errors;
}

void HeadlessBackend::Queue(const std::vector<ScriptEvent>& events) {
  for (const ScriptEvent& e : events) Enqueue(e);
}

void HeadlessBackend::Schedule(uint64_t ms, const InputEvent& event) {
  ScriptEvent e;
  e.ms = ms;
  e.input = event;
  Enqueue(std::move(e));
}

void HeadlessBackend::ScheduleShot(uint64_t ms, const std::string& file) {
  ScriptEvent e;
  e.ms = ms;
  e.action = ScriptEvent::Action::Shot;
  e.file = file;
  Enqueue(std::move(e));
}

void HeadlessBackend::Enqueue(ScriptEvent event) {
  // Every queued event, whether input, shot or monitor change, pushes the deadline out to 60 s
  // past its time.
  lastEvent_ = std::max(lastEvent_, event.ms);
  auto& queue = event.action == ScriptEvent::Action::Input ? inputs_ : timed_;
  // A scheduled monitor change makes every later shot a desktop composition.
  if (event.action == ScriptEvent::Action::Monitor) desktopShots_ = true;
  // sequence_ breaks ties, so events at the same millisecond come out in the order they were
  // queued.
  queue.emplace(Key{event.ms, sequence_++}, std::move(event));
}

bool HeadlessBackend::PollInput(InputEvent* event) {
  // Text from the key delivered last comes out before any further scripted input.
  if (!typed_.empty()) {
    *event = std::move(typed_.front());
    typed_.erase(typed_.begin());
    return true;
  }
  if (inputs_.empty() || inputs_.begin()->first.first > now_) {
    // A yield that finds nothing is a busy poll like a clock read.
    if (!timeLimitHit_) BusyTick();
    return false;
  }
  auto first = inputs_.begin();
  ScriptEvent e = std::move(first->second);
  inputs_.erase(first);
  if (e.closeAtPoint) {
    // The window is looked up at delivery, not at queueing. With no window at that point the event
    // is dropped and the next one is tried.
    e.input.window = WindowAtPoint(e.input.x, e.input.y);
    // Nothing there to close: the window manager sends nothing.
    if (e.input.window == 0) return PollInput(event);
  }
  if (e.fromPointer) FillFromPointer(&e.input);
  // Each mouse event updates the tracked pointer and buttons, so a later event filled from the
  // pointer starts where this one left off.
  if (IsMouse(e.input.kind)) {
    pointerX_ = e.input.x;
    pointerY_ = e.input.y;
    buttonsHeld_ = e.input.buttons;
  }
  if (e.input.kind == InputEvent::Kind::KeyDown) {
    InputEvent text;
    text.kind = InputEvent::Kind::Text;
    // The keyboard model returns the characters the key types, empty for keys that type nothing.
    text.text = keyboard_.Down(e.input.vk);
    if (!text.text.empty()) typed_.push_back(std::move(text));
  } else if (e.input.kind == InputEvent::Kind::KeyUp) {
    keyboard_.Up(e.input.vk);
  }
  *event = std::move(e.input);
  return true;
}

int32_t HeadlessBackend::WindowAtPoint(int x, int y) const {
  // windows_ is topmost first, so the first hit is the topmost window; entries without an image
  // are skipped.
  for (const WindowView& v : windows_) {
    if (v.image == nullptr) continue;
    int left, top, w, h;
    Bounds(v, &left, &top, &w, &h);
    if (x >= left && y >= top && x < left + w && y < top + h) return v.hwnd;
  }
  return 0;
}

void HeadlessBackend::FillFromPointer(InputEvent* event) {
  // A move keeps its scripted position; button events take the pointer's. Example: with buttons 1
  // held, a MouseDown of 2 gives 3, and a later MouseUp of 1 gives 2.
  if (event->kind != InputEvent::Kind::MouseMove) {
    event->x = pointerX_;
    event->y = pointerY_;
  }
  int held = buttonsHeld_;
  if (event->kind == InputEvent::Kind::MouseDown) held |= event->button;
  if (event->kind == InputEvent::Kind::MouseUp) held &= ~event->button;
  event->buttons = held;
}

// --- screen ------------------------------------------------------------------------

void HeadlessBackend::SetWindows(const std::vector<WindowView>& topFirst, int32_t focus) {
  windows_ = topFirst;
  focus_ = focus;
  // The presentation model, when on, gets the same list, so it sees windows come and go.
  if (presented_) presented_->SetWindows(topFirst);
}

void HeadlessBackend::WindowChanged(int32_t hwnd, int x, int y, int w, int h) {
  if (presented_) presented_->Changed(hwnd, x, y, w, h);
}

void HeadlessBackend::Present() {
  if (!presented_) return;
  const bool changed = presented_->Present();
  if (onPresent_) onPresent_(changed);
}

void HeadlessBackend::ModelPresentation(std::function<void(bool)> onPresent, bool lending) {
  // A new model starts from the current window list and drops what was presented before.
  presented_ = std::make_unique<PresentModel>();
  presented_->SetLending(lending);
  presented_->SetWindows(windows_);
  onPresent_ = std::move(onPresent);
}

gdi::Image HeadlessBackend::ComposeScreen() const {
  return backend::ComposeScreen(width_, height_, windows_);
}

gdi::Image HeadlessBackend::PresentedScreen() const {
  return presented_ ? presented_->Screen(width_, height_) : gdi::Image(width_, height_, 0);
}

void HeadlessBackend::ComposeScreenInto(gdi::Image& screen) const {
  backend::ComposeScreenInto(screen, width_, height_, windows_);
}

void HeadlessBackend::PresentedScreenInto(gdi::Image& screen) const {
  if (presented_) {
    presented_->ScreenInto(screen, width_, height_);
  } else {
    // An empty window list yields a black screen of the right size, reusing the caller's pixels
    // when the size fits.
    backend::ComposeScreenInto(screen, width_, height_, {});
  }
}

std::vector<WindowInfo> HeadlessBackend::Windows() const {
  std::vector<WindowInfo> list;
  for (size_t z = 0; z < windows_.size(); ++z) {
    const WindowView& w = windows_[z];
    WindowInfo info;
    info.hwnd = w.hwnd;
    info.caption = w.caption;
    info.x = w.x;
    info.y = w.y;
    info.width = w.image ? w.image->width : 0;
    info.height = w.image ? w.image->height : 0;
    info.z = static_cast<int>(z);
    info.focused = w.hwnd == focus_;
    info.topmost = w.topmost;
    info.fullscreen = w.fullscreen;
    list.push_back(std::move(info));
  }
  return list;
}

const gdi::Image* HeadlessBackend::WindowImage(int32_t hwnd) const {
  for (const WindowView& w : windows_) {
    if (w.hwnd == hwnd) return w.image;
  }
  return nullptr;
}

void HeadlessBackend::RunTimedUpTo(uint64_t ms) {
  while (!timed_.empty() && timed_.begin()->first.first <= ms) {
    const ScriptEvent e = std::move(timed_.begin()->second);
    timed_.erase(timed_.begin());
    if (e.action == ScriptEvent::Action::Monitor) {
      ChangeMonitor(e);
      continue;
    }
    // Once more than one monitor has been set, or any monitor change scheduled, shots show the
    // whole desktop, even after a return to one monitor.
    const gdi::Image shot = desktopShots_ ? ComposeDesktop() : ComposeScreen();
    // A shot that cannot be written is reported but not counted, and the run goes on.
    if (gdi::SaveBmp24(shot, e.file)) {
      ++shotsWritten_;
    } else {
      std::fprintf(stderr, "headless: cannot write shot %s\n", e.file.c_str());
    }
  }
}

// --- monitors --------------------------------------------------------------------------

void HeadlessBackend::SetMonitors(const std::vector<Monitor>& monitors) {
  monitors_ = monitors;
  if (monitors_.size() > 1) desktopShots_ = true;
}

void HeadlessBackend::ScheduleMonitor(uint64_t ms, int n, const Monitor& place) {
  ScriptEvent e;
  e.ms = ms;
  e.action = ScriptEvent::Action::Monitor;
  e.monitor = n;
  e.place = place;
  Enqueue(std::move(e));
}

void HeadlessBackend::Monitors(std::vector<Monitor>* out) {
  // Monitor changes due by now are applied before the list is read, so a change takes effect at
  // its time even without a sleep.
  RunTimedUpTo(now_);
  if (monitors_.empty()) {
    out->assign(1, Monitor{0, 0, width_, height_});
  } else {
    *out = monitors_;
  }
}

void HeadlessBackend::ChangeMonitor(const ScriptEvent& change) {
  // An unset list starts as the primary at the screen's size. Example: with no monitors set, a
  // change of monitor 3 is appended as the second monitor.
  if (monitors_.empty()) monitors_.push_back({0, 0, width_, height_});
  const size_t n = static_cast<size_t>(change.monitor);
  if (change.off) {
    // Switching off ignores the primary (0) and any number past the last.
    if (n > 0 && n < monitors_.size()) monitors_.erase(monitors_.begin() + static_cast<long>(n));
  } else if (n < monitors_.size()) {
    monitors_[n] = change.place;
  } else {
    monitors_.push_back(change.place);
  }
}

void HeadlessBackend::Bounds(const WindowView& v, int* x, int* y, int* w, int* h) const {
  *x = v.fullscreen ? 0 : v.x;
  *y = v.fullscreen ? 0 : v.y;
  *w = v.fullscreen ? width_ : v.image->width;
  *h = v.fullscreen ? height_ : v.image->height;
}

namespace {

constexpr gdi::Pixel kDesktop = 0xFFFFFF;
constexpr gdi::Pixel kNoMonitor = 0x808080;

// The rectangle around every monitor.
void Around(const std::vector<Monitor>& monitors, int* left, int* top, int* right, int* bottom) {
  *left = *top = INT32_MAX;
  *right = *bottom = INT32_MIN;
  for (const Monitor& m : monitors) {
    *left = std::min(*left, m.x);
    *top = std::min(*top, m.y);
    *right = std::max(*right, m.x + m.width);
    *bottom = std::max(*bottom, m.y + m.height);
  }
}

}  // namespace

gdi::Image HeadlessBackend::ComposeDesktop(int* leftOut, int* topOut) const {
  const std::vector<Monitor> monitors =
      monitors_.empty() ? std::vector<Monitor>{{0, 0, width_, height_}} : monitors_;
  int left, top, right, bottom;
  Around(monitors, &left, &top, &right, &bottom);
  // Example: the primary at 0, 0, 1024 x 768 plus a monitor at -800, 0, 800 x 600 gives left -800
  // and a 1824 x 768 image, with the primary starting at column 800.
  gdi::Image desktop(right - left, bottom - top, kNoMonitor);
  for (const Monitor& m : monitors) gdi::FillRect(desktop, {m.x - left, m.y - top, m.width, m.height}, kDesktop);
  std::vector<WindowView> shifted;
  for (const WindowView& v : windows_) {
    if (v.image == nullptr) continue;
    WindowView s = v;
    // The full-screen window covers the screen whatever its image's size.
    s.x = (v.fullscreen ? 0 : v.x) - left;
    s.y = (v.fullscreen ? 0 : v.y) - top;
    shifted.push_back(s);
  }
  // Windows are painted bottom-up, but only over monitor pixels, so parts of windows that lie on
  // no monitor stay grey.
  for (auto it = shifted.rbegin(); it != shifted.rend(); ++it) {
    const gdi::Image& image = *it->image;
    for (int y = std::max(0, it->y); y < std::min(desktop.height, it->y + image.height); ++y) {
      for (int x = std::max(0, it->x); x < std::min(desktop.width, it->x + image.width); ++x) {
        if (desktop.Row(y)[x] != kNoMonitor) desktop.Row(y)[x] = image.Row(y - it->y)[x - it->x];
      }
    }
  }
  if (leftOut != nullptr) *leftOut = left;
  if (topOut != nullptr) *topOut = top;
  return desktop;
}

int64_t HeadlessBackend::UncoveredPixels() const {
  const std::vector<Monitor> monitors =
      monitors_.empty() ? std::vector<Monitor>{{0, 0, width_, height_}} : monitors_;
  int left, top, right, bottom;
  Around(monitors, &left, &top, &right, &bottom);
  const int w = right - left, h = bottom - top;
  std::vector<uint8_t> shown(static_cast<size_t>(w) * h, 0);  // 1 on a monitor, 2 covered
  // A pixel changes only from the given state, so monitors overlapping each other or windows
  // overlapping each other count once, and pixels on no monitor never become covered.
  auto mark = [&](int x0, int y0, int rw, int rh, uint8_t from, uint8_t to) {
    for (int y = std::max(0, y0 - top); y < std::min(h, y0 - top + rh); ++y) {
      for (int x = std::max(0, x0 - left); x < std::min(w, x0 - left + rw); ++x) {
        uint8_t& p = shown[static_cast<size_t>(y) * w + x];
        if (p == from) p = to;
      }
    }
  };
  for (const Monitor& m : monitors) mark(m.x, m.y, m.width, m.height, 0, 1);
  for (const WindowView& v : windows_) {
    if (v.image == nullptr) continue;
    int x, y, vw, vh;
    Bounds(v, &x, &y, &vw, &vh);
    mark(x, y, vw, vh, 1, 2);
  }
  // Pixels left at 1 lie on a monitor that no window covers.
  return std::count(shown.begin(), shown.end(), uint8_t{1});
}

// --- message boxes ---------------------------------------------------------------------

void HeadlessBackend::MessageBoxOpened(int32_t hwnd, int style, const std::string& title,
                                       const std::string& text) {
  const std::string line = MessageBoxLine(style, title, text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  // openedAt records the virtual time, so tests can check when each box appeared.
  messageBoxes_.push_back({hwnd, style, title, text, now_});
  // The box is modal and has the focus, so the Enter reaches it.
  InputEvent key;
  key.vk = kEnterKey;
  key.kind = InputEvent::Kind::KeyDown;
  // Both key events fall at the same time, and queueing order puts the KeyDown first. Each also
  // pushes the deadline out.
  Schedule(now_ + messageBoxDelay_, key);
  key.kind = InputEvent::Kind::KeyUp;
  Schedule(now_ + messageBoxDelay_, key);
}

}  // namespace kv::backend
