#pragma once
// The real desktop: SDL windows, input, clock and sound output.

#include <memory>

#include "platform/backend/backend.h"

namespace kv::backend {

// Opens the display; when none can be opened, says so on stderr and throws
// rt::ProgramEnd{2}.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace kv::backend
