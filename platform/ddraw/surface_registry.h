#pragma once
// Every live surface, so that a test can lose them all at once.

#include <functional>
#include <memory>

namespace kv::dd {
class DDSurface;
}

namespace kv::dd::detail {

void RegisterSurface(const std::shared_ptr<DDSurface>& surface);
void ForEachSurface(const std::function<void(DDSurface&)>& action);

// Creation failures injected by Faults; each returns 0 or the code to raise.
int32_t TakeCreateFault();
int32_t TakeSurfaceFault();

}  // namespace kv::dd::detail
