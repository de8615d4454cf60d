#pragma once
// The real desktop: SDL windows, input, clock and sound output.

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace kv::backend {

// Opens the display; when none can be opened, or SDL could offer only an
// invisible driver that SDL_VIDEODRIVER does not name, says so on stderr and
// throws rt::ProgramEnd{2}.
std::unique_ptr<Backend> CreateSdlBackend();

// The namespace of the window-caption locks for a display of a video driver:
// one per display, the same for every way of writing it (":0.0" is the
// server of ":0").
std::string LockNamespaceOf(const std::string& driver, std::string display);

}  // namespace kv::backend
