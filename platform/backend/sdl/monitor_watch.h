#pragma once
// The monitors of the screen the program shows its windows on, as they are
// now. On X they are read from the server itself, on a connection of their
// own: SDL reads them once and follows neither a monitor switched off or on
// nor a mode change, and it shows its windows on the first screen of the
// display whatever screen DISPLAY names. Elsewhere they are SDL's displays.

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

struct _XDisplay;

namespace kv::backend {

class MonitorWatch {
 public:
  // Before SDL starts: opens the X connection when DISPLAY names a display,
  // and has SDL keep to the screen that DISPLAY names.
  MonitorWatch();
  ~MonitorWatch();
  MonitorWatch(const MonitorWatch&) = delete;
  MonitorWatch& operator=(const MonitorWatch&) = delete;

  // After SDL has started with driver: reads the monitors for the first
  // time. False when there are none to read (then the caller asks SDL).
  bool Start(const char* driver);
  // Reads them again when the server said they changed (X), or always
  // (elsewhere); true when they differ now. Each call looks at the
  // connection (a system call): the caller keeps to a look every so often.
  bool Refresh();
  // Desktop coordinates, the primary first.
  const std::vector<Monitor>& Now() const { return monitors_; }

 private:
  void Read();
  void ReadSdl();

  _XDisplay* display_ = nullptr;
  int eventBase_ = 0;
  bool x11_ = false;
  std::vector<Monitor> monitors_;
};

}  // namespace kv::backend
