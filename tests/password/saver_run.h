#pragma once
// Runs of the whole program for the password and saver-window suites: a
// saver on a 640 x 480 screen whose first scene is up by 23 s, scripted
// input, and probes that look at it while it runs.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "password/calc_passnum.h"
#include "platform/forms/forms.h"
#include "tests/engine/harness.h"

namespace kv::test {

// The first time at which the saver window has the scene and the input.
inline constexpr uint64_t kRunning = 25000;

class SaverRun {
 public:
  SaverRun() : h(640, 480) {
    h.Install();
    h.Start();
  }

  // Protection on with the number of password (empty: no password set).
  void Protect(const std::string& password) {
    h.SetSetting("PWProtected", "1");
    h.SetSetting("Password", std::to_string(CalcPassnum(password)));
  }

  // Queues script lines ("<ms> <verb> <args>"); fails the test on errors.
  void Script(const std::string& text) {
    const auto errors = h.Backend().ParseScript(text);
    for (const auto& e : errors) ADD_FAILURE() << "script line " << e.line << ": " << e.message;
  }

  // Left and top of a control's centre on the screen, in pixels.
  static void CentreOf(Harness& h, forms::Form& form, forms::Control& control, int* x, int* y) {
    for (const auto& w : h.Backend().Windows()) {
      if (w.hwnd != form.hWnd()) continue;
      const int clientW = static_cast<int>(form.ScaleWidth() / 15);
      const int clientH = static_cast<int>(form.ScaleHeight() / 15);
      const int border = (w.width - clientW) / 2;
      const int top = w.height - clientH - border;
      *x = w.x + border + static_cast<int>((control.Left() + control.Width() / 2) / 15);
      *y = w.y + top + static_cast<int>((control.Top() + control.Height() / 2) / 15);
      return;
    }
    ADD_FAILURE() << "window not shown: " << form.Caption();
  }

  // At ms, queues a left click on the centre of the control that control() names.
  void ClickAt(uint64_t ms, std::function<forms::Control&()> control) {
    h.At(ms, [this, ms, control] {
      forms::Control& c = control();
      int x = 0, y = 0;
      CentreOf(h, c.ParentForm(), c, &x, &y);
      Script(std::to_string(ms + 1) + " move " + std::to_string(x) + " " + std::to_string(y) +
             "\n" + std::to_string(ms + 2) + " click\n");
    });
  }

  // Whether the saver ended through its own ending (the one that saves the volume).
  bool EndedByInput() const { return !h.Setting("Volume").empty(); }

  Harness h;
};

}  // namespace kv::test
