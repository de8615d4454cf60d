// Asks a window of $DISPLAY to close as a window manager's close button does
// (a WM_DELETE_WINDOW message): the topmost shown top-level window at the
// screen point given, passing over any that covers the whole screen.
// Exit 0 when the request was sent, 1 when no such window is there, 2 when
// there is no display or the arguments are wrong. With --probe it only looks.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Contains(const XWindowAttributes& a, int x, int y) {
  return x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height;
}

}  // namespace

int main(int argc, char** argv) {
  const bool probe = argc == 4 && std::string(argv[3]) == "--probe";
  if (argc != 3 && !probe) {
    std::fputs("usage: wm_close X Y [--probe]\n", stderr);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes screen;
  XGetWindowAttributes(display, root, &screen);
  Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, root, &rootReturn, &parent, &children, &count);
  Window target = 0;
  // Children come bottom first: the last one that fits is the topmost.
  for (unsigned int i = count; i-- > 0 && target == 0;) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    if (a.width >= screen.width && a.height >= screen.height) continue;
    if (Contains(a, x, y)) target = children[i];
  }
  if (children != nullptr) XFree(children);
  if (target == 0 || probe) {
    XCloseDisplay(display);
    return target == 0 ? 1 : 0;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, target, False, NoEventMask, &e);
  XSync(display, False);
  XCloseDisplay(display);
  std::printf("closed 0x%lx\n", target);
  return 0;
}
