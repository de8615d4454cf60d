// Tries to grab keyboard and pointer of $DISPLAY as another client would:
// exit 0 when both grabs succeed, 1 when some other client holds one, 2
// when there is no display.

#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window root = DefaultRootWindow(display);
  const int keys = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                   None, None, CurrentTime);
  std::printf("keyboard %d pointer %d\n", keys, pointer);
  XCloseDisplay(display);
  return keys == GrabSuccess && pointer == GrabSuccess ? 0 : 1;
}
