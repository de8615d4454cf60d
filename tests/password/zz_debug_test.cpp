/*
 * Drives the password dialog during a "/c" run with the stored password set empty, and prints what
 * it sees. At 3000 ms the dialog is shown modally, and the printf after Show reports when that
 * modal call returned. The probes print both text boxes, which control has focus, and whether the
 * dialog is the active form.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "password/frm_password.h"
#include "setup/frm_setup.h"
#include "tests/password/saver_run.h"
namespace kv::test {
TEST(Dbg, One) {
  SaverRun run;
  run.h.SetSetting("Password", "");
  run.h.At(3000, [&] { run.h.Prog().frmPassword->Show(forms::kModal); std::printf("closed %llu\n", (unsigned long long)run.h.Backend().Now()); });
  for (int t : {4000, 5050, 5150, 5250, 5350})
  run.h.At(t, [&, t] { auto* d = run.h.Prog().frmPassword.Peek(); if (!d) { std::printf("%d none\n", t); return;} std::printf("%d new=%s re=%s newfocus=%d refocus=%d okfocus=%d active=%d\n", t, d->txtNew.Text().c_str(), d->txtRetype.Text().c_str(), d->txtNew.HasFocus(), d->txtRetype.HasFocus(), d->cmdOK.HasFocus(), forms::ActiveForm()==d); });
  // Types the text, presses Tab, types it again, then presses Enter. The probes at 5050 to 5350
  // fall between these inputs.
  run.Script("5000 type Kravex\n5100 key 9\n5200 type Kravex\n5300 key 13\n30000 close\n31000 close\n");
  run.h.Run("/c");
  std::printf("pass=%d setting=%s\n", run.h.State().glPassnum, run.h.Setting("Password").c_str());
}
}
