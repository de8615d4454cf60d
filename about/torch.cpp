#include "about/torch.h"

#include "engine/frm_bitmap.h"
#include "engine/program.h"

namespace kv {

int16_t NextTorchFrame(int16_t frame) {
  int16_t next = static_cast<int16_t>(frame + 1);
  if (next == 3 || next == 5) ++next;
  if (next > 13) next = 1;
  return next;
}

void DrawTorchFrame(forms::PictureBox& box, int16_t frame) {
  // Each frame covers the last: a hidden dialog's torch (the settings
  // dialog's, all through a saver run) is drawn only as the dialog shows.
  box.DrawWhenShown([&box, frame] {
    gdi::BitBlt(box.hDC(), 0, 0, 28, 62, Prog().frmBitmap->picTorchFrames.hDC(), (frame - 1) * 28,
                0, gdi::kSrcCopy);
    box.Refresh();
  });
}

}  // namespace kv
