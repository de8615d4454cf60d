#pragma once
// The about box, which is also the splash screen while the saver starts.

#include <cstdint>

#include "platform/forms/forms.h"

namespace kv {

class FrmAboutBox : public forms::Form {
 public:
  FrmAboutBox();

  forms::PictureBox picTorchAnimation{*this};
  forms::Timer TorchTimer{*this};
  forms::Timer Timer1{*this};
  forms::Label lblVersion{*this}, lblCopyright{*this};
  forms::Label Label5{*this}, Label3{*this}, Label4{*this};
  forms::ImageControl Image1{*this};
  forms::CommandButton cmdOK{*this};

  void OnLoad() override;
  void OnActivate() override;
  void OnUnload(int& cancel) override;
  // In the splash role input ends the saver; in settings mode it does nothing.
  void OnKeyDown(int& keyCode, int shift) override;
  void OnKeyUp(int& keyCode, int shift) override;
  void OnMouseDown(int button, int shift, float x, float y) override;
  void OnMouseMove(int button, int shift, float x, float y) override;

  // The saver window's ending, but this form is put back on top after a
  // cancelled or wrong password, and the volume is not saved.
  void EndScreensaver();

  // The mouse origin in pixels; not taken while either is 0.
  int16_t miMouseX = 0;
  int16_t miMouseY = 0;
  int16_t miTorchFrame = 0;

 private:
  void ClearOrigin();
  float mfClientHeight = 0;  // the designed client height, in pixels
};

}  // namespace kv
