#include "engine/resource_pictures.h"

#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"
#include "resources/resources.h"

namespace kv {

gdi::Picture ResourcePicture(std::string_view name) {
  auto bytes = resources::Find(name);
  if (bytes.empty()) rt::Raise(rt::kErrInvalidPicture);
  return gdi::LoadPictureMemory(bytes.data(), bytes.size());
}

}  // namespace kv
