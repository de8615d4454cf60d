/*
 * Creates the DirectDraw-like objects: DirectDrawCreate yields a DDObject only while a screen
 * target exists, and that object makes surfaces and clippers. Every surface goes through
 * MakeSurface, which registers it before returning it. Sizes are checked before any pixels are
 * allocated, and failures raise result codes rather than returning them.
 */
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/surface_registry.h"
#include "platform/runtime/errors.h"

namespace kv::dd {
namespace {

std::shared_ptr<DDSurface> MakeSurface(DDSurface::Key key, bool primary, int w, int h) {
  auto surface = std::make_shared<DDSurface>(key, primary, w, h);
  detail::RegisterSurface(surface);
  return surface;
}

// Non-positive sides are invalid parameters; a side such as 20000, over kMaxSurfaceSide, reports
// out of memory instead of allocating.
void CheckSize(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0) rt::Raise(DDERR_INVALIDPARAMS);
  if (w > kMaxSurfaceSide || h > kMaxSurfaceSide) rt::Raise(DDERR_OUTOFMEMORY);
}

}  // namespace

std::shared_ptr<DDObject> DDCreator::DirectDrawCreate(const void* driver) {
  // The injected fault is taken first, so it wins even over a non-null driver.
  if (const int32_t code = detail::TakeCreateFault()) rt::Raise(code);
  if (driver != nullptr) rt::Raise(DDERR_INVALIDPARAMS);
  if (GetScreenTarget() == nullptr) rt::Raise(DDERR_NODIRECTDRAWHW);
  return std::make_shared<DDObject>(DDObject::Key{});
}

void DDObject::SetCooperativeLevel(int32_t hwnd, int32_t flags) {
  if ((flags & (DDSCL_NORMAL | DDSCL_EXCLUSIVE)) == 0) rt::Raise(DDERR_INVALIDPARAMS);
  // Exactly one of the two levels must be set: flags 0x18 fail here, 0 fails above.
  if ((flags & DDSCL_NORMAL) != 0 && (flags & DDSCL_EXCLUSIVE) != 0) rt::Raise(DDERR_INVALIDPARAMS);
  cooperativeHwnd_ = hwnd;
  cooperativeFlags_ = flags;
}

std::shared_ptr<DDSurface> DDObject::CreateSurface(DDSurfaceDesc& desc) {
  if (const int32_t code = detail::TakeSurfaceFault()) rt::Raise(code);
  const bool hasCaps = (desc.Flags & DDSD_CAPS) != 0;
  const bool sized = (desc.Flags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0;
  if (hasCaps && (desc.Caps.Caps & DDSCAPS_PRIMARYSURFACE) != 0) {
    // The primary takes its size from the screen, so any width or height in desc is rejected.
    if (sized) rt::Raise(DDERR_INVALIDPARAMS);
    ScreenTarget* target = GetScreenTarget();
    if (target == nullptr) rt::Raise(DDERR_GENERIC);
    const int w = target->ScreenWidth();
    const int h = target->ScreenHeight();
    CheckSize(w, h);
    desc.Caps.Caps = DDSCAPS_PRIMARYSURFACE;
    return MakeSurface(DDSurface::Key{}, true, w, h);
  }
  // Off-screen surfaces need both sizes; a desc with only DDSD_WIDTH fails.
  if ((desc.Flags & DDSD_WIDTH) == 0 || (desc.Flags & DDSD_HEIGHT) == 0)
    rt::Raise(DDERR_INVALIDPARAMS);
  CheckSize(desc.Width, desc.Height);
  desc.Caps.Caps = DDSCAPS_OFFSCREENPLAIN;
  return MakeSurface(DDSurface::Key{}, false, desc.Width, desc.Height);
}

std::shared_ptr<DDSurface> DDObject::CreateSurfaceFromPicture(const gdi::Picture& picture) {
  if (const int32_t code = detail::TakeSurfaceFault()) rt::Raise(code);
  if (!picture) rt::Raise(DDERR_INVALIDPARAMS);
  const gdi::Image& image = *picture;
  CheckSize(image.width, image.height);
  // The picture must hold width × height pixels, so DrawPicture below fills the same-sized surface
  // exactly.
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    rt::Raise(DDERR_INVALIDPARAMS);
  auto surface = MakeSurface(DDSurface::Key{}, false, image.width, image.height);
  surface->DrawPicture(picture);
  return surface;
}

std::shared_ptr<DDClipper> DDObject::CreateClipper(int32_t flags) {
  if (flags != 0) rt::Raise(DDERR_INVALIDPARAMS);
  return std::make_shared<DDClipper>(DDClipper::Key{});
}

}  // namespace kv::dd
