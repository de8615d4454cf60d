#pragma once
// The settings dialog. In every mode it also holds the live settings in its
// check boxes and scroll bars, which the engine and the sound code read.

#include <cstdint>

#include "platform/forms/forms.h"
#include "setup/slider.h"

namespace kv {

class FrmSetup : public forms::Form {
 public:
  FrmSetup();

  forms::Label Label8{*this}, Label1{*this}, Label2{*this}, Label4{*this}, Label5{*this};
  forms::PictureBox picTorchAnimation{*this};
  forms::Timer TorchTimer{*this};
  forms::CommandButton cmdOrder{*this};
  forms::CheckBox chkPassword{*this};
  forms::Label Label3{*this};
  forms::CommandButton cmdPassword{*this};
  forms::CheckBox chkSoundEnabled{*this};
  forms::Label Label13{*this};
  forms::PictureBox picControlContainer{*this};
  forms::PictureBox picVolumeContainer{static_cast<forms::Container&>(picControlContainer)};
  forms::PictureBox picVolumeHandle{static_cast<forms::Container&>(picVolumeContainer)};
  forms::Label lblVolume1{picControlContainer}, lblVolume2{picControlContainer};
  forms::CheckBox chkBackgroundNoise{*this};
  forms::Label Label9{*this};
  forms::CheckBox chkThunder{*this};
  forms::Label Label10{*this};
  forms::CheckBox chkSoundEffects{*this};
  forms::Label Label11{*this};
  forms::Label Label15{*this};
  forms::HScrollBar scrlSceneMinutes{*this};
  forms::Label lblSceneMinutes{*this};
  forms::Label Label6{*this};
  forms::HScrollBar scrlFirstScene{*this};
  forms::Label lblFirstScene{*this};
  forms::CheckBox chkForce800x600{*this};
  forms::Label Label12{*this};
  forms::CommandButton cmdOK{*this}, cmdCancel{*this}, cmdOrderInfo{*this}, cmdAbout{*this};

  void OnLoad() override;
  void OnUnload(int& cancel) override;
  void OnGotFocus() override;

  // Brings the sound controls' enabled state in line with chkSoundEnabled.
  void UpdateSoundControlStatus();

  int16_t miTorchFrame = 0;
  // Draws and runs the volume slider on picControlContainer.
  Slider mVolumeSlider;

 private:
  void PlaceControls();
  void SetDesignValues();
  void ConnectHandlers();
  void ConnectButtons();
  void ConnectSlider();
  void SetUpSlider();
  void SaveSettings();
  void TorchTick();
};

}  // namespace kv
