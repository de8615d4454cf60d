#include "platform/backend/sdl/shm_present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace kv::backend {

struct ShmPresenter::X {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  bool attached = false;
  std::shared_ptr<void> memory;  // the segment's mapping in this process

  X() { segment.shmaddr = reinterpret_cast<char*>(-1); }
  X(const X&) = delete;
  X& operator=(const X&) = delete;
  ~X() {
    if (attached) XShmDetach(display, &segment);
    if (image != nullptr) XDestroyImage(image);  // the structure only: the memory is the segment's
    if (gc != nullptr) XFreeGC(display, gc);
    if (display != nullptr) XFlush(display);
  }
};

namespace {

bool gAttachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  gAttachFailed = true;
  return 0;
}

// The server may share memory with this client only: it says so by
// failing the attach, which Xlib would otherwise report by ending the program.
bool Attach(ShmPresenter::X* x) {
  XSync(x->display, False);
  gAttachFailed = false;
  XErrorHandler before = XSetErrorHandler(NoteAttachError);
  const bool sent = XShmAttach(x->display, &x->segment) != 0;
  XSync(x->display, False);
  XSetErrorHandler(before);
  x->attached = sent && !gAttachFailed;
  return x->attached;
}

// Has the server taken request number `request`? Any event or reply read
// since tells, as the server handles requests in order.
bool Processed(Display* display, unsigned long request) {
  return static_cast<long>(LastKnownRequestProcessed(display) - request) >= 0;
}

}  // namespace

std::unique_ptr<ShmPresenter> ShmPresenter::Create(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (width <= 0 || height <= 0 || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  auto x = std::make_unique<X>();
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  if (XShmQueryExtension(x->display) != True) return nullptr;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x->display, x->window, &attributes) == 0) return nullptr;
  const Visual* visual = attributes.visual;
  if (visual == nullptr || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF)
    return nullptr;
  x->image = XShmCreateImage(x->display, attributes.visual, static_cast<unsigned>(attributes.depth),
                             ZPixmap, nullptr, &x->segment, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
  if (x->image == nullptr || x->image->bits_per_pixel != 32 || x->image->byte_order != LSBFirst ||
      x->image->bytes_per_line != width * 4)
    return nullptr;
  const size_t bytes = static_cast<size_t>(x->image->bytes_per_line) * static_cast<size_t>(height);
  x->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (x->segment.shmid < 0) return nullptr;
  x->segment.shmaddr = static_cast<char*>(shmat(x->segment.shmid, nullptr, 0));
  x->segment.readOnly = False;
  const bool mapped = x->segment.shmaddr != reinterpret_cast<char*>(-1);
  if (mapped) x->memory = std::shared_ptr<void>(x->segment.shmaddr, [](void* at) { shmdt(at); });
  const bool attached = mapped && Attach(x.get());
  // Gone with the last attachment, also when this process ends unexpectedly.
  shmctl(x->segment.shmid, IPC_RMID, nullptr);
  if (!attached) return nullptr;
  x->image->data = x->segment.shmaddr;
  XGCValues values;
  values.graphics_exposures = False;
  x->gc = XCreateGC(x->display, x->window, GCGraphicsExposures, &values);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(x->segment.shmaddr, width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGB888);
  if (x->gc == nullptr || surface == nullptr) {
    if (surface != nullptr) SDL_FreeSurface(surface);
    return nullptr;
  }
  auto presenter = std::unique_ptr<ShmPresenter>(new ShmPresenter(std::move(x)));
  presenter->surface_ = surface;
  return presenter;
}

ShmPresenter::ShmPresenter(std::unique_ptr<X> x) : x_(std::move(x)) {}

std::shared_ptr<const void> ShmPresenter::Memory() const { return x_->memory; }

ShmPresenter::~ShmPresenter() {
  SDL_FreeSurface(surface_);
  // The detach follows the puts: the server has read them before it lets
  // go. This process's mapping goes with the last image living in it.
}

void ShmPresenter::Put(const std::vector<SDL_Rect>& rects) {
  if (rects.empty()) return;
  for (size_t i = 0; i < rects.size(); ++i) {
    const SDL_Rect& r = rects[i];
    // Only the last put asks for a completion: the server takes them in order.
    XShmPutImage(x_->display, x_->window, x_->gc, x_->image, r.x, r.y, r.x, r.y,
                 static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), i + 1 == rects.size());
  }
  lastPut_ = NextRequest(x_->display) - 1;
  reading_ = true;
  XFlush(x_->display);
}

void ShmPresenter::Settle() {
  if (!reading_) return;
  reading_ = false;
  Display* display = x_->display;
  if (Processed(display, lastPut_)) return;
  // Usually the completion is in: read what has come, without waiting.
  XEventsQueued(display, QueuedAfterReading);
  if (Processed(display, lastPut_)) return;
  XSync(display, False);
}

}  // namespace kv::backend
