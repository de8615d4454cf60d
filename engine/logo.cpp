// ShowLogo: the logo between scenes, held for two seconds without yielding.
// From its third showing on it sounds a clunk and holds for its end too.

#include "engine/frm_bitmap.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "platform/forms/forms.h"
#include "setup/frm_setup.h"

namespace kv {

void ShowLogo() {
  auto& s = Saver();
  s.goBackBuffer->DrawPicture(Prog().frmBitmap->Picture());
  s.giLogoCount = static_cast<int16_t>(s.giLogoCount + 1);
  if (s.giLogoCount > 2) {
    s.giLogoCount = 3;
    if (Prog().frmSetup->chkSoundEffects.Value() == 1) Sounds().gsndClunk->Play(0, 1);
  }
  UpdatePrimary();
  // Asked to close meanwhile: the hold would only keep the way out.
  if (!s.gbUnloadRequested) os::Sleep(2000);
}

}  // namespace kv
