// The frame loop: draw, measure, show, yield, adapt the pause, sleep.

#include "engine/frm_scrn_savr.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"

namespace kv {
void AdaptFrameDelay() {
  auto& s = Saver();
  if (s.glFPS > 12) {
    if (s.giFrameDelay < 75) s.giFrameDelay = static_cast<int16_t>(s.giFrameDelay + 1);
  } else if (s.glFPS < 10 && s.glFPS > 5) {
    if (s.giFrameDelay > 20) s.giFrameDelay = static_cast<int16_t>(s.giFrameDelay - 1);
  }
}

bool FrameLoopIteration() {
  auto& s = Saver();
  auto& p = Prog();
  rt::Step([&] {
    s.glRefNumber = 7;
    DrawScene();
  });
  rt::Step([&] { CalcFrameRate(); });
  rt::Step([&] { s.glRefNumber = 21; });
  rt::Step([&] { UpdatePrimary(); });
  rt::Step([&] { forms::DoEvents(); });
  rt::Step([&] { AdaptFrameDelay(); });
  rt::Step([&] { os::Sleep(static_cast<uint32_t>(s.giFrameDelay)); });
  if (s.gbUnloadRequested) return false;
  rt::Step([&] { p.frmScrnSavr->SceneTimer.SetEnabled(true); });
  return true;
}

void RunFrameLoop() {
  while (FrameLoopIteration()) {
  }
  QuitSaver(0);
}

// The clock is a 32-bit counter; the time since the period began is taken
// modulo 2^32, so a period that spans the 2^31 or the 2^32 boundary still
// measures its true length.
void CalcFrameRate() {
  auto& s = Saver();
  s.glFrameCount = rt::AddL(s.glFrameCount, 1);
  const uint32_t elapsed = os::timeGetTime() - static_cast<uint32_t>(s.glFPSStart);
  if (elapsed > 1000u) {
    const double fps = static_cast<double>(rt::MulL(s.glFrameCount, 1000)) / elapsed;
    s.glFPS = rt::CLng(fps);
    s.glFPSStart = static_cast<int32_t>(os::timeGetTime());
    s.glFrameCount = 0;
  }
  if (s.glFPS > 99) s.glFPS = 99;
}

void DrawNumber(const std::string& text, int16_t& x, int16_t& y) {
  auto& s = Saver();
  for (unsigned char c : text) {
    s.goBackBuffer->Blt(x, y, 16, 16, s.goNumbers, (static_cast<int>(c) - 48) * 16, 0, 16, 16,
                        dd::DDBLT_WAIT, nullptr);
    x = rt::AddI(x, 16);
  }
}

}  // namespace kv
