#pragma once
// The operating-system calls the program makes, by the names it uses them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::os {

inline constexpr int32_t HWND_TOPMOST = -1;
inline constexpr uint32_t SWP_NOSIZE = 1;
inline constexpr uint32_t SWP_NOMOVE = 2;
inline constexpr uint32_t SPI_SETSCREENSAVERRUNNING = 97;
inline constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;

// Changes the pointer's display count by one (up when show) and returns the
// new count; the pointer is visible while the count is 0 or more. Starts at 0.
int ShowCursor(bool show);

// The top-level window with that caption (shown or hidden), or 0. className
// must be null (other values find nothing). Sees this process's loaded
// windows, message boxes included, and those of other processes of the same
// user through per-caption lock files; a window of another process gives a
// handle that only says "found" (IsWindow is false for it). A lookup that
// finds nothing keeps that caption claimed for the rest of the process, so
// of two processes looking up the same caption at the same moment exactly
// one finds nothing.
int32_t FindWindowA(const char* className, const std::string& caption);

// True for the handle of a loaded window of this process.
bool IsWindow(int32_t hwnd);

// Only HWND_TOPMOST with SWP_NOMOVE|SWP_NOSIZE is supported: the window
// becomes topmost and is raised. Returns 1, or 0 for an unknown window.
int32_t SetWindowPos(int32_t hwnd, int32_t insertAfter, int x, int y, int cx, int cy,
                     uint32_t flags);

// Action 97 (the saver-running flag): value nonzero sets it, 0 clears it;
// the previous state is stored as a 32-bit value at param when not null; the
// backend grabs input while it is set. Returns 1; other actions return 0.
int32_t SystemParametersInfoA(uint32_t action, uint32_t value, void* param, uint32_t winIni);
// The saver-running flag as last set.
bool ScreenSaverRunning();

struct OSVERSIONINFO {
  uint32_t dwOSVersionInfoSize = 0;
  uint32_t dwMajorVersion = 0;
  uint32_t dwMinorVersion = 0;
  uint32_t dwBuildNumber = 0;
  uint32_t dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
// Reports version 4.0 on platform 1 (not NT). Returns 1 when the size field
// is 148 (the record's size), else 0 without filling anything.
int32_t GetVersionExA(OSVERSIONINFO& info);

// Shows what changed, then sleeps without handling any events.
void Sleep(uint32_t ms);
// The backend's millisecond clock, wrapping at 2^32.
uint32_t timeGetTime();
uint32_t GetTickCount();

// Maps the program name of a command line (for example "write.exe") to the
// program to start; return the name unchanged to keep it, empty to refuse.
using ProgramMapper = std::function<std::string(const std::string& program)>;
void SetProgramMapper(ProgramMapper mapper);  // null: names are kept

// Splits a command line into arguments by the classic rules: blanks
// separate, double quotes group (a blank inside quotes is kept), "" inside
// quotes is one quote, backslashes are literal unless they precede a quote
// (2n backslashes + quote: n backslashes and a quote mark; 2n+1: n and a
// literal quote).
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the program of the command line with its arguments (searched on
// PATH, never through a shell) and returns its process id without waiting.
// windowStyle is accepted and not used. Raises error 53 when the line is
// empty, the mapper refuses the name or the program cannot be started.
double Shell(const std::string& commandLine, int windowStyle = 1);

}  // namespace kv::os
