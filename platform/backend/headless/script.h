#pragma once
// The input script of a headless run: one event a line, "<ms> <verb> <args>",
// times in virtual milliseconds from the program's start, never decreasing.
//
//   key <vk> | keydown <vk> | keyup <vk>     vk 0..255 (key: down and up); a key
//                                            that types a character types it
//                                            (US keyboard, Shift, Caps Lock)
//   type <text>                              rest of the line, UTF-8, as an input
//                                            method gives it: no key events
//   move <x> <y>                             screen pixels
//   click [left|right|middle]                down and up at the pointer
//   close                                    the OS asks the saver window to close
//   close <x> <y>                            the window manager closes the window
//                                            at that screen pixel (none there: nothing)
//   shot <file.bmp>                          writes the composed screen (with
//                                            several monitors: the desktop)
//   monitor <n> <W>x<H>+<X>+<Y>              monitor n (1 the primary) takes that
//                                            place; one past the last is added
//   monitor <n> off                          monitor n (2 or more) goes
//
// Blank lines and lines starting with '#' are ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"

namespace kv::backend {

// Larger times are typing errors, not plans: about 31 years of virtual time.
inline constexpr uint64_t kMaxScriptMs = 1'000'000'000'000ull;
// Pointer positions beyond what a 16-bit coordinate holds are rejected.
inline constexpr int kMaxPointerCoordinate = 32767;
inline constexpr int kMinPointerCoordinate = -32768;
inline constexpr int kMaxMonitorSide = 16384;
inline constexpr int kMaxMonitors = 16;

struct ScriptEvent {
  enum class Action { Input, Shot, Monitor };
  uint64_t ms = 0;
  Action action = Action::Input;
  InputEvent input;
  // Scripted mouse events take their buttons (and, for clicks, their
  // position) from the pointer as it is when they are delivered.
  bool fromPointer = false;
  // A close of the window found at input.x, input.y when it is delivered.
  bool closeAtPoint = false;
  std::string file;  // Shot
  // Monitor: which one (0 the primary), where it goes, or off.
  int monitor = 0;
  Monitor place;
  bool off = false;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptEvent> events;
  std::vector<ScriptError> errors;
};

// "<W>x<H>", then "+<X>+<Y>" (each sign + or -) when position is given;
// sides 1..16384, positions within the pointer's range. A missing position
// leaves *position false and the place at 0, 0.
bool ParseMonitorPlace(std::string_view text, Monitor* place, bool* position);

// Parses any bytes; a script with errors should not be run.
Script ParseScript(std::string_view text);

// "<source>:<line>: <message>"
std::string FormatScriptError(std::string_view source, const ScriptError& error);

// A token as it may be shown in a message: printable ASCII, shortened.
std::string ShownToken(std::string_view token);

}  // namespace kv::backend
