#pragma once
// The pictures the program carries, by name.

#include <string_view>

#include "platform/gdi/image.h"

namespace kv {

// Raises run-time error 481 when the picture is missing or unreadable.
gdi::Picture ResourcePicture(std::string_view name);

}  // namespace kv
