/*
 * Writes an Xorg config for the dummy driver into the given directory and starts the server from
 * it. It then uses xrandr to add a 1280 x 720 mode and place the two outputs side by side. Start
 * must succeed before Xrandr is used, since Xrandr reaches the server through the display that
 * Start records. The destructor asks a still-running server to end and waits for it.
 */
#include "tests/e2e/xorg.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "tests/e2e/xvfb.h"

namespace kv::e2e {
namespace {

// How long the server is given to start and report its display.
constexpr int kStartMs = 20000;
// The limit for each xrandr run, and for the server to exit after SIGTERM.
constexpr int kToolMs = 10000;
constexpr const char* kDummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// No input devices: the tests move the pointer with xdotool (XTEST).
constexpr const char* kConfig = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 1.0 - 2000.0
  VertRefresh 1.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3840 1200
  EndSubSection
EndSection
)";

}  // namespace

// The exit status is read only to reap the server; a server still running after kToolMs is left as
// it is.
Xorg::~Xorg() {
  if (!server_.Running()) return;
  server_.Signal(SIGTERM);
  int status = 0;
  server_.Wait(kToolMs, &status);
}

bool Xorg::Xrandr(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{"xrandr"};
  argv.insert(argv.end(), args.begin(), args.end());
  // xrandr's output is discarded, so only an exit status of 0 counts as success.
  return RunToEnd(argv, {{"DISPLAY", display_}}, kToolMs, "/dev/null") == 0;
}

bool Xorg::Start(const std::string& dir, std::string* why) {
  if (!OnPath("Xorg") || ::access(kDummyDriver, R_OK) != 0) {
    *why = "Xorg with the dummy video driver is not installed";
    return false;
  }
  if (!OnPath("xrandr")) {
    *why = "xrandr is not installed";
    return false;
  }
  const std::string config = dir + "/xorg.conf";
  std::ofstream(config) << kConfig;
  // The server picks its own display number; an empty result means it never reported one.
  display_ = StartServer(&server_,
                         {"Xorg", "-config", config, "-noreset", "-nolisten", "tcp", "-logfile", dir + "/xorg.log"},
                         true, kStartMs);
  if (display_.empty()) {
    *why = "Xorg did not start (not allowed here?); its log: " + dir + "/xorg.log";
    return false;
  }
  // The second output gets a mode of its own; the plain query at the end
  // probes the outputs, without which the server's clients still see one.
  const bool placed =
      Xrandr({"--newmode", "1280x720_60", "74.48", "1280", "1336", "1472", "1664", "720", "721", "724",
              "746", "-HSync", "+Vsync"}) &&
      Xrandr({"--addmode", "DUMMY1", "1280x720_60"}) &&
      Xrandr({"--output", "DUMMY0", "--mode", "1920x1080", "--pos", "0x0", "--primary", "--output",
              "DUMMY1", "--mode", "1280x720_60", "--pos", "1920x0"}) &&
      Xrandr({});
  // The xrandr calls above stop at the first failure, so a partly configured server is killed here
  // rather than left running.
  if (!placed) {
    *why = "xrandr could not set up two monitors on " + display_;
    server_.Kill();
    return false;
  }
  return true;
}

}  // namespace kv::e2e
