#pragma once
// A hidden form that only stores pictures: the logo between scenes (its own
// picture), the digit strip, the dialog background tile and the torch frames.

#include "platform/forms/forms.h"

namespace kv {

class FrmBitmap : public forms::Form {
 public:
  FrmBitmap();

  forms::PictureBox picNumbers{*this};
  forms::ImageControl imgBackgroundTile{*this};
  forms::PictureBox picTorchFrames{*this};
};

}  // namespace kv
