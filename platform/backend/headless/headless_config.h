#pragma once
// The headless backend's settings from the environment:
//   SAVER_SCREEN=WxH        screen size in pixels (default 1024x768); several
//                           monitors as WxH,WxH+X+Y,...: the first, the
//                           primary, at 0, 0, the others where they stand
//   SAVER_SCRIPT=FILE       input script (see script.h)
//   SAVER_AUDIO_OUT=FILE    sound output as a 16-bit stereo WAV
//   SAVER_MSGBOX_MS=MS      virtual delay before a message box gets its Enter
//   SAVER_CLOCK_START=MS    the 32-bit clock's value at the start

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"

namespace kv::backend {

class HeadlessBackend;

inline constexpr int kMaxScreenSide = 16384;
// Script files beyond this are not scripts.
inline constexpr size_t kMaxScriptBytes = 64u << 20;

struct HeadlessConfig {
  int width = 1024;
  int height = 768;
  std::vector<Monitor> monitors;  // several named: the primary first
  std::string scriptPath;
  std::string audioPath;
  uint64_t messageBoxMs = 0;
  uint32_t clockStart = 0;
};

// Returns the variable's value, or null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// "WxH" with both sides 1..kMaxScreenSide.
bool ParseScreenSize(std::string_view text, int* width, int* height);

// Monitors separated by commas, the first at 0, 0 (its position may be left
// out), each other with its position.
bool ParseMonitors(std::string_view text, std::vector<Monitor>* monitors);

// False when any value is bad, with one message for each.
bool ReadHeadlessConfig(const EnvLookup& env, HeadlessConfig* config,
                        std::vector<std::string>* errors);

// Builds the backend a run asks for: reads the settings, loads and parses
// the script, opens the sound output. Null, with messages, when any of it fails.
std::unique_ptr<HeadlessBackend> CreateHeadlessBackend(const EnvLookup& env,
                                                       std::vector<std::string>* errors);

}  // namespace kv::backend
