/*
 * Registers each timer with the runtime and schedules it; Restart sets the due time to the
 * runtime's clock plus the interval.
 */
#include "platform/forms/timer.h"

#include "platform/forms/container.h"
#include "platform/forms/runtime_state.h"

namespace kv::forms {

using detail::Rt;

Timer::Timer(Container& parent) : form_(&parent.OwnerForm()) {
  auto& rt = Rt();
  serial_ = ++rt.timerSerial;
  rt.AddTimer(this);
  Restart();
}

Timer::~Timer() {
  // Deregisters only while a runtime is current, since none may exist when the timer is destroyed.
  if (detail::RuntimeState* rt = detail::Current()) rt->RemoveTimer(this);
}

void Timer::Restart() { due_ = Rt().Now() + interval_; }

void Timer::SetInterval(uint32_t ms) {
  interval_ = ms;
  Restart();
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;  // a running timer keeps its count
  enabled_ = on;
  if (on) Restart();
}

}  // namespace kv::forms
