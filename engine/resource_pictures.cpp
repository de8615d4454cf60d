#include "engine/resource_pictures.h"

#include <functional>
#include <map>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"
#include "resources/resources.h"

namespace kv {

gdi::Picture ResourcePicture(std::string_view name) {
  // The carried bytes never change and a picture is never changed once
  // made, so each is decoded once: a dialog opened again takes the same one.
  static std::map<std::string, gdi::Picture, std::less<>> decoded;
  if (auto it = decoded.find(name); it != decoded.end()) return it->second;
  auto bytes = resources::Find(name);
  if (bytes.empty()) rt::Raise(rt::kErrInvalidPicture);
  gdi::Picture picture = gdi::LoadPictureMemory(bytes.data(), bytes.size());
  decoded.emplace(std::string(name), picture);
  return picture;
}

}  // namespace kv
