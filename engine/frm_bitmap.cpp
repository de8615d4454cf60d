/*
 * Builds the hidden picture-store form: pixel scale, the logo as its own picture, and borderless
 * auto-sizing boxes loaded with the digit strip and the torch frames, along with the background
 * tile.
 */
#include "engine/frm_bitmap.h"

#include "engine/resource_pictures.h"

namespace kv {

FrmBitmap::FrmBitmap() {
  SetCaption("frmBitmap");
  SetShowInTaskbar(false);
  SetScaleMode(forms::kScalePixels);
  SetPicture(ResourcePicture("logo.bmp"));
  for (forms::PictureBox* box : {&picNumbers, &picTorchFrames}) {
    box->SetBorderStyle(0);
    box->SetScaleMode(forms::kScalePixels);
    box->SetAutoSize(true);
  }
  picNumbers.SetPicture(ResourcePicture("picNumbers.bmp"));
  picTorchFrames.SetPicture(ResourcePicture("picTorchFrames.bmp"));
  imgBackgroundTile.SetPicture(ResourcePicture("imgBackgroundTile.bmp"));
}

}  // namespace kv
