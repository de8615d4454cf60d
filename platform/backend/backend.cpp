// Picks the backend named by SAVER_BACKEND: "headless", or "sdl" (also when
// unset) for real windows. Bad settings are reported on stderr and end the
// run before the program starts: rt::ProgramEnd{2} is thrown, which the top
// of the program turns into the exit status.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/headless/headless_config.h"
#include "platform/runtime/errors.h"

#ifdef KV_HAVE_SDL_BACKEND
#include "platform/backend/sdl/sdl_backend.h"
#endif

namespace kv::backend {
namespace {

[[noreturn]] void EndWithBadSettings(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) std::fprintf(stderr, "headless: %s\n", m.c_str());
  throw rt::ProgramEnd{2};
}

std::unique_ptr<Backend> Headless() {
  std::vector<std::string> errors;
  std::unique_ptr<HeadlessBackend> backend =
      CreateHeadlessBackend([](const char* name) { return std::getenv(name); }, &errors);
  if (!backend) EndWithBadSettings(errors);
  return backend;
}

std::unique_ptr<Backend> Real() {
#ifdef KV_HAVE_SDL_BACKEND
  return CreateSdlBackend();
#else
  std::fputs("backend: no window backend is built yet; running headless\n", stderr);
  return Headless();
#endif
}

}  // namespace

std::unique_ptr<Backend> CreateBackendFromEnvironment() {
  const char* choice = std::getenv("SAVER_BACKEND");
  const std::string name = choice ? choice : "";
  if (name == "headless") return Headless();
  if (name.empty() || name == "sdl") return Real();
  std::fprintf(stderr, "backend: SAVER_BACKEND=%s: expected headless or sdl\n", ShownToken(name).c_str());
  throw rt::ProgramEnd{2};
}

}  // namespace kv::backend
