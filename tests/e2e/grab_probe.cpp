// Tries to grab keyboard and pointer of $DISPLAY as another client would.
// Exit 0 when neither is held by another client, 1 when both are, 3 when
// only one is, 2 when there is no display.
//
// --careful, while a saver may be taking its grab: the pointer first, and
// the keyboard only when the pointer is held. The saver grabs the keyboard
// before the pointer and tries the keyboard once only, so a probe holding
// the keyboard at that moment would make the saver lose it; a pointer grab
// it retries. Exit 0 then means the pointer is free (keyboard not tried).

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

bool Free(int result) { return result == GrabSuccess; }

int GrabKeyboard(Display* display, Window root) {
  const int result = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (Free(result)) XUngrabKeyboard(display, CurrentTime);
  return result;
}

int GrabPointer(Display* display, Window root) {
  const int result = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
  if (Free(result)) XUngrabPointer(display, CurrentTime);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const bool careful = argc > 1 && std::strcmp(argv[1], "--careful") == 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window root = DefaultRootWindow(display);
  const int pointer = GrabPointer(display, root);
  XSync(display, False);
  if (careful && Free(pointer)) {
    std::printf("pointer free, keyboard not tried\n");
    XCloseDisplay(display);
    return 0;
  }
  const int keys = GrabKeyboard(display, root);
  std::printf("keyboard %s pointer %s\n", Free(keys) ? "free" : "held", Free(pointer) ? "free" : "held");
  XCloseDisplay(display);
  if (Free(keys) && Free(pointer)) return 0;
  return !Free(keys) && !Free(pointer) ? 1 : 3;
}
