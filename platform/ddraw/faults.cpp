/*
 * Injects test faults into the DirectDraw layer. Creation failures wait in two pending counters
 * that creation code drains through TakeCreateFault and TakeSurfaceFault, while per-surface faults
 * are written into the surface itself. Live surfaces are kept as weak pointers, so LoseAllSurfaces
 * and Reset reach every surface still alive without keeping any alive.
 */
#include <algorithm>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/surface_registry.h"

namespace kv::dd {
namespace {

struct PendingFault {
  int32_t code = 0;
  int count = 0;  // Faults::kAlways: until Reset

  // A count of zero means no fault and returns 0. A positive count is spent one call at a time, so
  // {code, 2} fails two calls. A negative count such as kAlways never runs down.
  int32_t Take() {
    if (count == 0) return 0;
    if (count > 0) --count;
    return code;
  }
};

PendingFault gCreateFault;
PendingFault gSurfaceFault;
std::vector<std::weak_ptr<DDSurface>> gSurfaces;

}  // namespace

namespace detail {

void RegisterSurface(const std::shared_ptr<DDSurface>& surface) {
  // Pruning expired entries here keeps the list from growing with destroyed surfaces.
  std::erase_if(gSurfaces, [](const std::weak_ptr<DDSurface>& s) { return s.expired(); });
  gSurfaces.push_back(surface);
}

void ForEachSurface(const std::function<void(DDSurface&)>& action) {
  for (const auto& weak : gSurfaces)
    if (auto surface = weak.lock()) action(*surface);
}

int32_t TakeCreateFault() { return gCreateFault.Take(); }
int32_t TakeSurfaceFault() { return gSurfaceFault.Take(); }

}  // namespace detail

void Faults::SurfaceLost(DDSurface& surface) { surface.lost_ = true; }

void Faults::LoseAllSurfaces() {
  detail::ForEachSurface([](DDSurface& s) { SurfaceLost(s); });
}

void Faults::SurfaceBusyFor(DDSurface& surface, int n) { SurfaceFailsFor(surface, DDERR_SURFACEBUSY, n); }

void Faults::SurfaceFailsFor(DDSurface& surface, int32_t code, int n) {
  surface.busyCount_ = n;
  surface.faultCode_ = code;
}

void Faults::FailDirectDrawCreate(int32_t code, int n) { gCreateFault = {code, n}; }

void Faults::FailCreateSurface(int32_t code, int n) { gSurfaceFault = {code, n}; }

void Faults::Reset() {
  gCreateFault = {};
  gSurfaceFault = {};
  detail::ForEachSurface([](DDSurface& s) {
    s.busyCount_ = 0;
    s.faultCode_ = DDERR_SURFACEBUSY;
  });
}

}  // namespace kv::dd
