#pragma once
// Timer: raises onTimer every Interval milliseconds while Enabled, when the
// program yields (DoEvents, modal loops, message boxes). A timer that is due
// fires once per yield (missed ticks are not made up) and never inside its
// own handler. Enabling a timer that already runs does not restart its
// count; disabling stops it; setting Interval restarts the count (0 stops
// the ticks). A timer belongs to its form: Unload stops it.

#include <cstdint>
#include <functional>

namespace kv::forms {

class Container;
class Form;
namespace detail {
struct Access;
}

class Timer {
 public:
  explicit Timer(Container& parent);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t ms);  // at most 65535 in the original; any value is kept
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  Form& ParentForm() const { return *form_; }

  std::function<void()> onTimer;

 private:
  friend struct detail::Access;
  void Restart();

  Form* form_;
  uint32_t interval_ = 0;
  bool enabled_ = true;
  uint64_t due_ = 0;     // on the runtime's extended clock
  bool firing_ = false;  // its handler runs
  uint64_t serial_ = 0;  // tells a live timer from a reused address
};

}  // namespace kv::forms
