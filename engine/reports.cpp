/*
 * Builds the error report texts from fixed lines, the maker's support, driver and web addresses,
 * and the version number, all joined by JoinLines. ErrorText supplies each number's description.
 * MainReport and UnhandledReport first check HasText and describe any other number in hexadecimal.
 * GeneralReport and two of InitSurfacesReport's texts pass the number straight to ErrorText, so
 * they can raise.
 */
#include "engine/reports.h"

#include <cstdio>

#include "engine/maker_config.h"
#include "platform/runtime/errors.h"

namespace kv {
namespace {

// VersionText formats these as 1.01.0045.
constexpr int kMajor = 1, kMinor = 1, kRevision = 45;

// This is the range ErrorText can describe; a number outside it is shown in hexadecimal rather
// than raising error 5.
bool HasText(int32_t n) { return n >= 1 && n <= 65535; }

// Gives eight upper-case hex digits of the 32-bit pattern: -1 gives FFFFFFFF and 53 gives
// 00000035.
std::string Hex(int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(n));
  return buf;
}

// These are the four lines that open both GeneralReport and MainReport; the third is empty.
std::string ReportHead() {
  return JoinLines({"A general error has occurred:",
                    std::string("Please copy this down and report, via e-mail, to ") +
                        maker::kSupportEmail + ":",
                    "", "Version: " + VersionText()});
}

}  // namespace

std::string JoinLines(std::initializer_list<std::string> lines) {
  std::string out;
  bool first = true;
  for (const auto& line : lines) {
    // A carriage return goes only between lines: {"a", "", "b"} gives "a\r\rb", and an empty list
    // gives an empty string.
    if (!first) out += '\r';
    out += line;
    first = false;
  }
  return out;
}

std::string VersionText() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d.%04d", kMajor, kMinor, kRevision);
  return buf;
}

std::string GeneralReport(int32_t number, const std::string& procEnding) {
  std::string text = rt::ErrorText(number);  // raises 5 for a DirectX code
  // procEnding follows the text with no separator, so it carries its own leading space if one is
  // wanted.
  return JoinLines({ReportHead(), "Error Number: " + std::to_string(number), text + procEnding});
}

std::string MainReport(int32_t number, const std::string& lastProc, int32_t refNumber) {
  std::string text = HasText(number) ? rt::ErrorText(number)
                                     : "Display or sound library failure &H" + Hex(number);
  // Eight lines: the general report's six, then the last procedure and the reference number
  // recorded.
  return JoinLines({ReportHead(), "Error Number: " + std::to_string(number), text + " in Main sub",
                    "Last Proc Called: " + lastProc, "Ref Number: " + std::to_string(refNumber)});
}

std::string DirectDrawDeviceText() {
  return JoinLines({"The screen saver cannot detect a DirectDraw compatible video device.", "",
                    "If DirectX has been successfully installed in your computer,",
                    "then this problem is usually due to an outdated video driver.",
                    "You can obtain the latest driver from the manufacturer's web site,",
                    std::string("or the drivers section at ") + maker::kDriverSite});
}

std::string InitSurfacesReport(int32_t number) {
  // Error 53 gets a fixed text with neither a number nor a version.
  if (number == rt::kErrFileNotFound)
    return "Could not find a bitmap file. It's possible the files in the screen saver's "
           "directory have been deleted or corrupted. Please re-install this product.";
  std::string n = std::to_string(number);
  // This branch names the web page and, unlike the DirectDraw text below, has no version line.
  if (number == rt::kErrComponentMissing) {
    std::string text = rt::ErrorText(number);
    return JoinLines({"General Error:",
                      std::string("This error is usually caused by an outdated copy of OLEAUT32.DLL "
                                  "in your system. This is a rare problem, but you can find a fix "
                                  "for this error on my web site at: ") +
                          maker::kWebPage,
                      "", "General Error", "Error Number: " + n, text + " in InitSurfaces sub."});
  }
  std::string text = rt::ErrorText(number);
  return JoinLines(
      {"DirectDraw Error:",
       std::string("This error is generally caused by an outdated video driver. You can find the "
                   "latest drivers at ") +
           maker::kDriverSite +
           ". If you're certain you have the latest driver as well as DirectX 2 (or higher) "
           "installed, please copy down the following and report, via e-mail, to " +
           maker::kSupportEmail + ":",
       "", "Version: " + VersionText(), "DirectDraw Error", "Error Number: " + n,
       text + " in InitSurfaces sub."});
}

std::string UnhandledReport(int32_t number) {
  std::string text = HasText(number) ? rt::ErrorText(number)
                                     : "Display or sound library failure &H" + Hex(number);
  // Six lines ending in the bare description, with no procedure name or reference number.
  return JoinLines({"An unexpected error has occurred:",
                    std::string("Please copy this down and report, via e-mail, to ") +
                        maker::kSupportEmail + ":",
                    "", "Version: " + VersionText(), "Error Number: " + std::to_string(number),
                    text});
}

}  // namespace kv
