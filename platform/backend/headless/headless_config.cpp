/*
 * Turns SAVER_ environment variables, read through an EnvLookup callback, into a HeadlessConfig
 * and then a configured HeadlessBackend. ReadHeadlessConfig checks each variable and adds one
 * message per bad value rather than stopping at the first. CreateHeadlessBackend builds nothing
 * unless that read succeeded. Screen text is tried as one WxH size, then as a monitor list whose
 * primary sets the size.
 */
#include "platform/backend/headless/headless_config.h"

#include <cstdio>

#include "platform/backend/headless/headless_backend.h"

namespace kv::backend {
namespace {

// Accepts only plain decimal digits, with no sign or blanks, and a value of at most max. The check
// runs before each step so v * 10 + digit never passes max. With max 16384, "16384" passes because
// at the last digit 1638 <= (16384 - 4) / 10, while "16385" fails since 1638 > 1637. digit > max
// covers a max below 9, where max - digit would wrap. Text over 20 characters is refused outright.
bool ParseBounded(std::string_view text, uint64_t max, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (v > (max - digit) / 10 || digit > max) return false;
    v = v * 10 + digit;
  }
  *value = v;
  return true;
}

bool ParseSide(std::string_view text, int* side) {
  uint64_t v = 0;
  // Zero is refused, so each side is 1..kMaxScreenSide; the upper bound also keeps the cast to int
  // exact.
  if (!ParseBounded(text, kMaxScreenSide, &v) || v == 0) return false;
  *side = static_cast<int>(v);
  return true;
}

// Reads name into *value with ParseBounded; a missing variable keeps the default.
template <class T>
void ReadNumber(const EnvLookup& env, const char* name, uint64_t max, T* value,
                std::vector<std::string>* errors) {
  const char* text = env(name);
  if (!text) return;
  uint64_t v = 0;
  // A bad value leaves *value at its default and adds a message, and reading goes on so later
  // variables are still checked.
  if (!ParseBounded(text, max, &v)) {
    errors->push_back(std::string(name) + "=" + ShownToken(text) + ": expected a whole number 0.." +
                      std::to_string(max));
    return;
  }
  *value = static_cast<T>(v);
}

enum class Read { Ok, Unreadable, TooLarge };

Read ReadFile(const std::string& path, std::string* text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Read::Unreadable;
  char buffer[65536];
  Read result = Read::Ok;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    // The file is read 64 KiB at a time and stops once the total would pass kMaxScriptBytes; a
    // file of exactly that size is still accepted.
    if (text->size() + n > kMaxScriptBytes) {
      result = Read::TooLarge;
      break;
    }
    text->append(buffer, n);
  }
  // A read error counts only when the size limit has not already decided the result.
  if (result == Read::Ok && std::ferror(file)) result = Read::Unreadable;
  std::fclose(file);
  return result;
}

// Queues the script's events; false (with messages) when it cannot be used.
bool LoadScript(HeadlessBackend& backend, const std::string& path,
                std::vector<std::string>* errors) {
  std::string text;
  switch (ReadFile(path, &text)) {
    case Read::Unreadable:
      errors->push_back("SAVER_SCRIPT=" + path + ": cannot read the file");
      return false;
    case Read::TooLarge:
      errors->push_back("SAVER_SCRIPT=" + path + ": the file is larger than " +
                        std::to_string(kMaxScriptBytes >> 20) + " MB");
      return false;
    case Read::Ok:
      break;
  }
  const std::vector<ScriptError> bad = backend.ParseScript(text);
  for (const ScriptError& e : bad) errors->push_back(FormatScriptError(path, e));
  return bad.empty();
}

}  // namespace

bool ParseScreenSize(std::string_view text, int* width, int* height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!ParseSide(text.substr(0, x), &w) || !ParseSide(text.substr(x + 1), &h)) return false;
  *width = w;
  *height = h;
  return true;
}

bool ParseMonitors(std::string_view text, std::vector<Monitor>* monitors) {
  std::vector<Monitor> list;
  while (true) {
    const size_t comma = text.find(',');
    Monitor m;
    bool position = false;
    if (!ParseMonitorPlace(text.substr(0, comma), &m, &position)) return false;
    const bool primary = list.empty();
    // The first entry must sit at 0, 0 and may leave out its position, and each later entry must
    // give +X+Y. For example "1920x1080,1280x1024+1920+0" gives two monitors, while
    // "1920x1080+10+0" fails.
    if (primary ? (m.x != 0 || m.y != 0) : !position) return false;
    list.push_back(m);
    if (comma == std::string_view::npos) break;
    if (list.size() == static_cast<size_t>(kMaxMonitors)) return false;
    text.remove_prefix(comma + 1);
  }
  *monitors = std::move(list);
  return true;
}

bool ReadHeadlessConfig(const EnvLookup& env, HeadlessConfig* config,
                        std::vector<std::string>* errors) {
  // Success is judged by new messages only, so messages already in *errors do not make this call
  // fail.
  const size_t before = errors->size();
  if (const char* screen = env("SAVER_SCREEN")) {
    if (ParseScreenSize(screen, &config->width, &config->height)) {
    } else if (ParseMonitors(screen, &config->monitors)) {
      config->width = config->monitors[0].width;
      config->height = config->monitors[0].height;
    } else {
      errors->push_back("SAVER_SCREEN=" + ShownToken(screen) + ": expected WIDTHxHEIGHT, each 1.." +
                        std::to_string(kMaxScreenSide) +
                        ", or monitors WxH,WxH+X+Y,... with the first at 0, 0");
    }
  }
  if (const char* script = env("SAVER_SCRIPT")) config->scriptPath = script;
  if (const char* audio = env("SAVER_AUDIO_OUT")) config->audioPath = audio;
  ReadNumber(env, "SAVER_MSGBOX_MS", kMaxScriptMs, &config->messageBoxMs, errors);
  ReadNumber(env, "SAVER_CLOCK_START", 0xFFFFFFFFull, &config->clockStart, errors);
  return errors->size() == before;
}

std::unique_ptr<HeadlessBackend> CreateHeadlessBackend(const EnvLookup& env,
                                                       std::vector<std::string>* errors) {
  HeadlessConfig config;
  if (!ReadHeadlessConfig(env, &config, errors)) return nullptr;
  auto backend = std::make_unique<HeadlessBackend>(config.width, config.height);
  backend->SetMessageBoxDelay(config.messageBoxMs);
  if (config.monitors.size() > 1) backend->SetMonitors(config.monitors);
  backend->SetClock(config.clockStart);
  // The script is loaded only after the backend exists because the backend parses it; returning
  // null here destroys the half-built backend.
  if (!config.scriptPath.empty() && !LoadScript(*backend, config.scriptPath, errors)) return nullptr;
  if (!config.audioPath.empty() && !backend->OpenAudioFile(config.audioPath)) {
    errors->push_back("SAVER_AUDIO_OUT=" + config.audioPath + ": cannot create the file");
    return nullptr;
  }
  return backend;
}

}  // namespace kv::backend
