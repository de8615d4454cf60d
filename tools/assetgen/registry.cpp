/*
 * Finds picture outputs by name with a linear search and renders each one only on its first
 * Picture request, caching the canvas under that name for reuse.
 */
#include "tools/assetgen/registry.h"

#include <stdexcept>

namespace assetgen {

const Output* Registry::Find(const std::string& name) const {
  for (const Output& o : pictures_)
    if (o.name == name) return &o;
  return nullptr;
}

const Canvas& Registry::Picture(const std::string& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  const Output* o = Find(name);
  if (!o) throw std::runtime_error("no picture named " + name);
  return cache_.emplace(name, o->make()).first->second;
}

}  // namespace assetgen
