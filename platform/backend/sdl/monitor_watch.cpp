/*
 * Keeps a list of monitor rectangles, with the primary first. The constructor opens its own X
 * connection from DISPLAY before SDL starts. Start chooses between the server's RandR monitor list
 * and SDL's displays, and on X asks for change notices on the root window. Refresh empties those
 * notices and reads the list again only when some came, then reports whether the list now differs.
 */
#include "platform/backend/sdl/monitor_watch.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <cstring>

namespace kv::backend {

MonitorWatch::MonitorWatch() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') return;
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  // SDL's view through the server's monitor list spans every screen and
  // puts screen 0 first, and its windows go to the first display holding
  // their place. Without that list it knows the named screen only.
  if (DefaultScreen(display_) != 0) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}

MonitorWatch::~MonitorWatch() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool MonitorWatch::Start(const char* driver) {
  // Any other driver, a missing connection, or a RandR older than 1.5 (which has no monitor list)
  // falls back to SDL's displays.
  x11_ = display_ != nullptr && driver != nullptr && std::strcmp(driver, "x11") == 0;
  int errorBase = 0, major = 0, minor = 0;
  if (x11_ && (!XRRQueryExtension(display_, &eventBase_, &errorBase) ||
               !XRRQueryVersion(display_, &major, &minor) || major < 1 || (major == 1 && minor < 5)))
    x11_ = false;
  if (!x11_) {
    ReadSdl();
    return !monitors_.empty();
  }
  XRRSelectInput(display_, DefaultRootWindow(display_),
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  Read();
  return !monitors_.empty();
}

void MonitorWatch::Read() {
  int count = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display_, DefaultRootWindow(display_), True, &count);
  monitors_.clear();
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = list[i];
    // Monitors with no area are skipped. A primary goes to the front, and the rest keep the
    // server's order.
    if (m.width <= 0 || m.height <= 0) continue;
    const Monitor monitor{m.x, m.y, m.width, m.height};
    if (m.primary) {
      monitors_.insert(monitors_.begin(), monitor);
    } else {
      monitors_.push_back(monitor);
    }
  }
  if (list != nullptr) XRRFreeMonitors(list);
}

void MonitorWatch::ReadSdl() {
  monitors_.clear();
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && r.w > 0 && r.h > 0) monitors_.push_back({r.x, r.y, r.w, r.h});
  }
}

bool MonitorWatch::Refresh() {
  const std::vector<Monitor> before = monitors_;
  if (!x11_) {
    ReadSdl();
    return monitors_ != before;
  }
  bool changed = false;
  // Every pending event counts as a change, whatever its kind. The events are only used up here,
  // and the list is read once afterwards.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    XRRUpdateConfiguration(&event);
    changed = true;
  }
  if (!changed) return false;
  Read();
  return monitors_ != before;
}

}  // namespace kv::backend
