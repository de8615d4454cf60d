// ShowLogo: the logo between scenes, held for two seconds without yielding.

#include "engine/frm_bitmap.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "platform/forms/forms.h"

namespace kv {

void ShowLogo() {
  auto& s = Saver();
  s.goBackBuffer->DrawPicture(Prog().frmBitmap->Picture());
  s.giLogoCount = static_cast<int16_t>(s.giLogoCount + 1);
  if (s.giLogoCount > 2) s.giLogoCount = 3;  // the clunk joins with the sound set-up
  UpdatePrimary();
  os::Sleep(2000);
}

}  // namespace kv
