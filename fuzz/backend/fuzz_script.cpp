// Any bytes must parse without a fault, and whatever is accepted must be
// something the backend can deliver as it stands.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/backend/headless/script.h"

namespace {

using kv::backend::InputEvent;
using kv::backend::ScriptEvent;

// Traps at once rather than throwing, so any broken rule ends the run where the fuzzer records it.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Each event's time must be no earlier than the one before it, with the first checked against 0,
// and no later than kMaxScriptMs.
void CheckEvent(const ScriptEvent& e, uint64_t previous) {
  Check(e.ms >= previous && e.ms <= kv::backend::kMaxScriptMs);
  // A shot event carries only a file name; returning skips the input checks.
  if (e.action == ScriptEvent::Action::Shot) {
    Check(!e.file.empty() && e.file.find('\0') == std::string::npos);
    return;
  }
  const InputEvent& in = e.input;
  switch (in.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      Check(in.vk >= 0 && in.vk <= 255);
      break;
    case InputEvent::Kind::Text:
      Check(!in.text.empty() && in.text.find('\0') == std::string::npos);
      break;
    case InputEvent::Kind::MouseMove:
      Check(in.x >= kv::backend::kMinPointerCoordinate && in.x <= kv::backend::kMaxPointerCoordinate);
      Check(in.y >= kv::backend::kMinPointerCoordinate && in.y <= kv::backend::kMaxPointerCoordinate);
      break;
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
      // Only single buttons pass: 1, 2 or 4, never a combination such as 3.
      Check(in.button == 1 || in.button == 2 || in.button == 4);
      break;
    case InputEvent::Kind::Close:
      Check(in.window == 0);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kv::backend::Script script = kv::backend::ParseScript(text);
  uint64_t previous = 0;
  for (const ScriptEvent& e : script.events) {
    CheckEvent(e, previous);
    previous = e.ms;
  }
  int lastLine = 0;
  for (const kv::backend::ScriptError& error : script.errors) {
    Check(error.line > lastLine && !error.message.empty());
    lastLine = error.line;
  }
  return 0;
}
