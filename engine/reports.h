#pragma once
// The texts of the program's error reports. Lines are joined by a single
// carriage return, with nothing after the last line.

#include <cstdint>
#include <string>

namespace kv {

inline constexpr const char* kMessageTitle = "The Unofficial Kravex Screensaver";
inline constexpr const char* kAppTitle = "The Unofficial Kravex Screen Saver";
inline constexpr const char* kSaverCaption = "DLW Unofficial Kravex Screen Saver";
inline constexpr const char* kSettingsApp = "Unofficial Kravex Screen Saver";
inline constexpr const char* kSettingsSection = "Preferences";
inline constexpr int kReportStyle = 4112;  // system-modal, critical icon, OK only

// Major "#0.", minor "00.", revision "0000".
std::string VersionText();

// Lines 1 to 6 of the general report, ending with errorText + procEnding.
// Asking for the text of a number outside 1..65535 raises error 5 here.
std::string GeneralReport(int32_t number, const std::string& procEnding);

// Main's report: the general report with its last two lines. A number that
// has no text gets a description of our own instead of failing.
std::string MainReport(int32_t number, const std::string& lastProc, int32_t refNumber);

std::string DirectDrawDeviceText();

// The three texts of InitSurfaces' error exit (53, 367, any other).
// The last two raise error 5 for a number outside 1..65535.
std::string InitSurfacesReport(int32_t number);

// A failure that reached no handling (event handlers, settings mode).
std::string UnhandledReport(int32_t number);

std::string JoinLines(std::initializer_list<std::string> lines);

}  // namespace kv
