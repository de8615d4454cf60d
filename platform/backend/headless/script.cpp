/*
 * Parses the text of a headless input script into timed ScriptEvents plus per-line errors.
 * ParseScript splits the lines and skips blank or '#' ones. ParseLine reads the time, checks that
 * it does not go back, and dispatches the verb through kVerbs, whose parsers read arguments with a
 * Cursor and append events. Each parser returns an empty string on success or else a message, and
 * a line's events are kept only when its whole parse succeeds. ShownToken makes user text fit to
 * echo in those messages.
 */
#include "platform/backend/headless/script.h"

#include "platform/runtime/code_page.h"

#include <limits>

namespace kv::backend {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Walks one line token by token.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : rest_(line) {}

  // Returns the next run of non-blanks, or an empty view once the line is used up.
  std::string_view Next() {
    SkipBlanks();
    size_t n = 0;
    while (n < rest_.size() && !IsBlank(rest_[n])) ++n;
    std::string_view token = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return token;
  }
  bool AtEnd() {
    SkipBlanks();
    return rest_.empty();
  }
  // Everything after the one blank that ends the previous token, verbatim.
  std::string_view Rest() {
    // Only one separating blank is dropped, so any further leading blanks belong to the result.
    if (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
    std::string_view rest = rest_;
    rest_ = {};
    return rest;
  }

 private:
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

enum class Number { Ok, Bad, TooLarge };

// Digits only, with no sign and no length limit; an empty token is Bad.
Number ParseDigits(std::string_view text, uint64_t* value) {
  if (text.empty()) return Number::Bad;
  uint64_t v = 0;
  bool tooLarge = false;
  for (char c : text) {
    if (c < '0' || c > '9') return Number::Bad;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Scanning continues after overflow so that a later non-digit still reports Bad:
    // "99999999999999999999x" is Bad, not TooLarge.
    if (v > (std::numeric_limits<uint64_t>::max() - digit) / 10) tooLarge = true;
    if (!tooLarge) v = v * 10 + digit;
  }
  *value = v;
  return tooLarge ? Number::TooLarge : Number::Ok;
}

// Empty on success, else the message.
std::string ParseVk(Cursor& cursor, std::string_view verb, int* vk) {
  std::string_view token = cursor.Next();
  if (token.empty()) return std::string(verb) + " needs a key code";
  uint64_t v = 0;
  Number n = ParseDigits(token, &v);
  if (n == Number::Bad) return "bad key code '" + ShownToken(token) + "'";
  // Overflowing and out-of-range codes get the same message, for example "256" and
  // "99999999999999999999".
  if (n == Number::TooLarge || v > 255) return "key code " + ShownToken(token) + " is outside 0..255";
  *vk = static_cast<int>(v);
  return {};
}

std::string ParseCoordinate(Cursor& cursor, std::string_view verb, int* out) {
  std::string_view token = cursor.Next();
  if (token.empty()) return std::string(verb) + " needs x and y";
  const bool negative = token.front() == '-';
  uint64_t v = 0;
  Number n = ParseDigits(negative ? token.substr(1) : token, &v);
  if (n == Number::Bad) return "bad coordinate '" + ShownToken(token) + "'";
  // A minus sign allows one more unit of magnitude, so "-32768" passes while "32768" does not; "-"
  // alone and "+5" are Bad.
  const uint64_t limit = negative ? -static_cast<int64_t>(kMinPointerCoordinate) : kMaxPointerCoordinate;
  if (n == Number::TooLarge || v > limit) {
    return "coordinate " + ShownToken(token) + " is outside " + std::to_string(kMinPointerCoordinate) +
           ".." + std::to_string(kMaxPointerCoordinate);
  }
  *out = negative ? -static_cast<int>(v) : static_cast<int>(v);
  return {};
}

std::string NoMore(Cursor& cursor, std::string_view verb) {
  if (cursor.AtEnd()) return {};
  // Names only the first surplus token.
  return "unexpected '" + ShownToken(cursor.Next()) + "' after " + std::string(verb);
}

ScriptEvent InputAt(uint64_t ms, InputEvent::Kind kind) {
  ScriptEvent e;
  e.ms = ms;
  e.input.kind = kind;
  return e;
}

using Events = std::vector<ScriptEvent>;

std::string ParseKeys(Cursor& cursor, uint64_t ms, std::string_view verb, bool down, bool up,
                      Events* out) {
  int vk = 0;
  std::string error = ParseVk(cursor, verb, &vk);
  if (error.empty()) error = NoMore(cursor, verb);
  if (!error.empty()) return error;
  // key pushes KeyDown then KeyUp at the same time; keydown and keyup each push just one.
  for (InputEvent::Kind kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
    if (kind == InputEvent::Kind::KeyDown ? !down : !up) continue;
    out->push_back(InputAt(ms, kind));
    out->back().input.vk = vk;
  }
  return {};
}

std::string ParseKey(Cursor& c, uint64_t ms, Events* out) { return ParseKeys(c, ms, "key", true, true, out); }
std::string ParseKeyDown(Cursor& c, uint64_t ms, Events* out) { return ParseKeys(c, ms, "keydown", true, false, out); }
std::string ParseKeyUp(Cursor& c, uint64_t ms, Events* out) { return ParseKeys(c, ms, "keyup", false, true, out); }

// Length of the UTF-8 sequence at text[i], 0 when it is malformed.
size_t Utf8Length(std::string_view text, size_t i) {
  size_t pos = i;
  // The length is how far NextChar moved pos.
  return kv::rt::NextChar(text, pos) ? pos - i : 0;
}

// Empty when text is printable UTF-8 (tabs allowed), else what is wrong.
std::string CheckText(std::string_view text, std::string_view what) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Control bytes below space other than tab, and DEL, are refused before the UTF-8 check.
    if ((c < 0x20 && c != '\t') || c == 0x7F) return std::string(what) + " holds a control character";
    const size_t n = Utf8Length(text, i);
    if (n == 0) return std::string(what) + " is not valid UTF-8";
    i += n;
  }
  return {};
}

std::string ParseType(Cursor& cursor, uint64_t ms, Events* out) {
  // The text runs to the line's end with its blanks, so "5 type a # b" types "a # b".
  std::string_view text = cursor.Rest();
  if (text.empty()) return "type needs text";
  std::string error = CheckText(text, "type text");
  if (!error.empty()) return error;
  out->push_back(InputAt(ms, InputEvent::Kind::Text));
  out->back().input.text = std::string(text);
  return {};
}

std::string ParseMove(Cursor& cursor, uint64_t ms, Events* out) {
  int x = 0, y = 0;
  std::string error = ParseCoordinate(cursor, "move", &x);
  if (error.empty()) error = ParseCoordinate(cursor, "move", &y);
  if (error.empty()) error = NoMore(cursor, "move");
  if (!error.empty()) return error;
  out->push_back(InputAt(ms, InputEvent::Kind::MouseMove));
  out->back().input.x = x;
  out->back().input.y = y;
  out->back().fromPointer = true;
  return {};
}

struct ButtonName {
  std::string_view name;
  int bit;
};
// Button bits 1, 2 and 4 go into input.button of both the down and the up event.
constexpr ButtonName kButtons[] = {{"left", 1}, {"right", 2}, {"middle", 4}};

std::string ParseClick(Cursor& cursor, uint64_t ms, Events* out) {
  // With no token the click uses the left button; names match exactly, so "Left" is unknown.
  int bit = 1;
  if (!cursor.AtEnd()) {
    std::string_view token = cursor.Next();
    bit = 0;
    for (const ButtonName& b : kButtons) {
      if (token == b.name) bit = b.bit;
    }
    if (bit == 0) return "unknown button '" + ShownToken(token) + "'";
  }
  std::string error = NoMore(cursor, "click");
  if (!error.empty()) return error;
  for (InputEvent::Kind kind : {InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
    out->push_back(InputAt(ms, kind));
    out->back().input.button = bit;
    out->back().fromPointer = true;
  }
  return {};
}

std::string ParseClose(Cursor& cursor, uint64_t ms, Events* out) {
  ScriptEvent e = InputAt(ms, InputEvent::Kind::Close);
  // A copy of the cursor peeks so that a token that is not a number is left for NoMore: "close
  // foo" fails as unexpected, and "close 5" fails as needing x and y.
  Cursor peek = cursor;
  const std::string_view next = peek.Next();
  if (!next.empty() && (next.front() == '-' || (next.front() >= '0' && next.front() <= '9'))) {
    std::string error = ParseCoordinate(cursor, "close", &e.input.x);
    if (error.empty()) error = ParseCoordinate(cursor, "close", &e.input.y);
    if (!error.empty()) return error;
    e.closeAtPoint = true;
  }
  std::string error = NoMore(cursor, "close");
  if (!error.empty()) return error;
  out->push_back(std::move(e));
  return {};
}

std::string ParseShot(Cursor& cursor, uint64_t ms, Events* out) {
  std::string_view file = cursor.Rest();
  while (!file.empty() && IsBlank(file.back())) file.remove_suffix(1);
  if (file.empty()) return "shot needs a file name";
  std::string error = CheckText(file, "shot file name");
  if (!error.empty()) return error;
  ScriptEvent e;
  e.ms = ms;
  e.action = ScriptEvent::Action::Shot;
  e.file = std::string(file);
  out->push_back(std::move(e));
  return {};
}

std::string ParseMonitor(Cursor& cursor, uint64_t ms, Events* out) {
  const std::string_view which = cursor.Next();
  uint64_t n = 0;
  if (which.empty()) return "monitor needs a number and a place or off";
  // Monitors are numbered from 1 in the script and stored from 0.
  if (ParseDigits(which, &n) != Number::Ok || n == 0 || n > kMaxMonitors) {
    return "bad monitor number '" + ShownToken(which) + "' (1.." + std::to_string(kMaxMonitors) + ")";
  }
  ScriptEvent e;
  e.ms = ms;
  e.action = ScriptEvent::Action::Monitor;
  e.monitor = static_cast<int>(n) - 1;
  const std::string_view place = cursor.Next();
  bool position = false;
  if (place == "off") {
    if (n == 1) return "the primary monitor cannot go";
    e.off = true;
  } else if (!ParseMonitorPlace(place, &e.place, &position) || !position) {
    return "bad monitor place '" + ShownToken(place) + "': expected WIDTHxHEIGHT+X+Y or off";
  }
  std::string error = NoMore(cursor, "monitor");
  if (!error.empty()) return error;
  out->push_back(std::move(e));
  return {};
}

struct Verb {
  std::string_view name;
  std::string (*parse)(Cursor&, uint64_t, Events*);
};
constexpr Verb kVerbs[] = {
    {"key", ParseKey},     {"keydown", ParseKeyDown}, {"keyup", ParseKeyUp}, {"type", ParseType},
    {"move", ParseMove},   {"click", ParseClick},     {"close", ParseClose}, {"shot", ParseShot},
    {"monitor", ParseMonitor},
};

bool Ignored(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  // Only a '#' as the first non-blank makes a comment; later on a line it is ordinary text.
  return i == line.size() || line[i] == '#';
}

// Parses one meaningful line; *previous is the last accepted time.
std::string ParseLine(std::string_view line, uint64_t* previous, Events* out) {
  Cursor cursor(line);
  std::string_view timeToken = cursor.Next();
  uint64_t ms = 0;
  Number n = ParseDigits(timeToken, &ms);
  if (n == Number::Bad) return "bad time '" + ShownToken(timeToken) + "'";
  // The time is checked in order: not a number, past kMaxScriptMs, then earlier than the last
  // accepted line; equal times are allowed.
  if (n == Number::TooLarge || ms > kMaxScriptMs) return "time " + ShownToken(timeToken) + " is too large";
  if (ms < *previous) {
    return "time " + std::to_string(ms) + " goes back before " + std::to_string(*previous);
  }
  std::string_view verb = cursor.Next();
  if (verb.empty()) return "missing event after the time";
  for (const Verb& v : kVerbs) {
    if (verb != v.name) continue;
    // Events go to a local vector first, so a verb that fails partway adds nothing and does not
    // advance *previous.
    Events events;
    std::string error = v.parse(cursor, ms, &events);
    if (!error.empty()) return error;
    out->insert(out->end(), events.begin(), events.end());
    *previous = ms;
    return {};
  }
  return "unknown event '" + ShownToken(verb) + "'";
}

}  // namespace

bool ParseMonitorPlace(std::string_view text, Monitor* place, bool* position) {
  auto side = [](std::string_view t, int* out) {
    uint64_t v = 0;
    if (ParseDigits(t, &v) != Number::Ok || v == 0 || v > kMaxMonitorSide) return false;
    *out = static_cast<int>(v);
    return true;
  };
  auto offset = [](std::string_view t, int* out) {
    uint64_t v = 0;
    // Each offset needs a sign and at least one digit, with a magnitude up to
    // kMaxPointerCoordinate.
    if (t.size() < 2 || (t[0] != '+' && t[0] != '-')) return false;
    if (ParseDigits(t.substr(1), &v) != Number::Ok || v > kMaxPointerCoordinate) return false;
    *out = t[0] == '-' ? -static_cast<int>(v) : static_cast<int>(v);
    return true;
  };
  // The 'x' must come before any sign. Trace "1280x1024+1920-100": width is 1280 and rest is
  // "1024+1920-100". Height is 1024, up to the '+'. The next sign then splits off "+1920" for x
  // and "-100" for y.
  const size_t x = text.find('x');
  const size_t sign = text.find_first_of("+-");
  if (x == std::string_view::npos || (sign != std::string_view::npos && sign < x)) return false;
  Monitor m;
  if (!side(text.substr(0, x), &m.width)) return false;
  const std::string_view rest = text.substr(x + 1);
  const size_t first = rest.find_first_of("+-");
  if (!side(rest.substr(0, first), &m.height)) return false;
  *position = first != std::string_view::npos;
  if (*position) {
    const size_t second = rest.find_first_of("+-", first + 1);
    // A single offset such as "800x600+10" is refused.
    if (second == std::string_view::npos) return false;
    if (!offset(rest.substr(first, second - first), &m.x) || !offset(rest.substr(second), &m.y)) return false;
  }
  *place = m;
  return true;
}

Script ParseScript(std::string_view text) {
  Script script;
  uint64_t previous = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    // Lines are split on '\n' with one trailing '\r' removed; skipped lines are counted too, so
    // the numbers in messages match the file.
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Ignored(line)) continue;
    std::string error = ParseLine(line, &previous, &script.events);
    // Parsing goes on after an error so that every bad line is reported, and events from good
    // lines are kept.
    if (!error.empty()) script.errors.push_back({lineNumber, std::move(error)});
  }
  return script;
}

std::string FormatScriptError(std::string_view source, const ScriptError& error) {
  return std::string(source) + ":" + std::to_string(error.line) + ": " + error.message;
}

std::string ShownToken(std::string_view token) {
  constexpr size_t kLongest = 40;
  std::string shown;
  for (char c : token.substr(0, kLongest)) {
    shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  if (token.size() > kLongest) shown += "...";
  return shown;
}

}  // namespace kv::backend
