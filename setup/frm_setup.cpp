/*
 * Runs the saver's setup dialog: the constructor sizes the form, places every control and gives it
 * its designed values, and only then switches to pixel scale and wires the handlers. OnLoad builds
 * the volume slider from glVolume, draws the bevels and starts the torch animation, which a 100 ms
 * timer advances until unload. Clicking a checkbox's label toggles that box, the sound box enables
 * or greys the sound controls, and the slider writes glVolume as its thumb moves. OK writes the
 * settings through SaveSetting before unloading; Cancel unloads and writes none, though glVolume
 * has already followed the slider.
 */
#include "setup/frm_setup.h"

#include "about/frm_about_box.h"
#include "about/torch.h"
#include "dialogdraw/dialog_draw.h"
#include "engine/frm_bitmap.h"
#include "engine/maker_config.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "engine/resource_pictures.h"
#include "password/frm_password.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"
#include "platform/settings/settings.h"
#include "setup/frm_order.h"

namespace kv {
namespace {

// kGrey greys the Volume caption while sound is off; kDarkShadow colours it while sound is on.
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDarkShadow = 0x80000015;

void Place(forms::Control& c, float left, float top, float width, float height) {
  c.Move(left, top, width, height);
}

void WhiteLabel(forms::Label& label, const char* caption) {
  label.SetCaption(caption);
  label.SetBackStyle(0);
  label.SetForeColor(kWhite);
}

// A header line sized to its text stays centred where its box was designed.
void HeaderLabel(forms::Label& label, const std::string& caption, double points = 8.25) {
  // The centre is taken from the designed box before AutoSize changes the width: a box at 1440
  // that is 3510 wide has its centre at 3195, and if the text then needs 1200 the label moves to
  // 2595.
  const float centre = label.Left() + label.Width() / 2;
  label.SetCaption(caption);
  label.SetBackStyle(0);
  label.SetForeColor(kWhite);
  label.SetAlignment(forms::kAlignCenter);
  label.SetFont(gdi::Font{"MS Sans Serif", points, true});
  label.SetAutoSize(true);
  label.Move(centre - label.Width() / 2, label.Top());
}

// Any non-zero value counts as checked and becomes 0; 0 becomes 1.
void ToggleBox(forms::CheckBox& box) { box.SetValue(box.Value() == 0 ? 1 : 0); }

// Every value is written as decimal text under the one settings application and section.
void Save(const char* key, int32_t value) {
  settings::SaveSetting(kSettingsApp, kSettingsSection, key, std::to_string(value));
}

}  // namespace

FrmSetup::FrmSetup() {
  SetCaption(kSaverCaption);
  SetBorderStyle(forms::kBorderFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetBackColor(0xC0C0C0);
  SetPicture(ResourcePicture("setup_background.bmp"));
  SetAutoRedraw(true);
  SetFont(gdi::Font{"MS Sans Serif", 8.25, true});
  Move(Left(), Top(), 5085, 6300);
  // The designed size is the client area: the frame and caption bar come on
  // top, so the buttons along the bottom stay whole.
  Move(Left(), Top(), Width() + (Width() - ScaleWidth()), Height() + (Height() - ScaleHeight()));
  PlaceControls();
  SetDesignValues();
  // Pixel scale is set only after placement, so every position in PlaceControls is read in the
  // design scale.
  SetScaleMode(forms::kScalePixels);
  // Handlers are wired last, so none of the values set above can call them.
  ConnectHandlers();
}

void FrmSetup::PlaceControls() {
  Place(Label8, 1440, 60, 3510, 240);
  Place(Label1, 1380, 300, 3570, 240);
  Place(Label2, 1380, 660, 3555, 195);
  Place(Label4, 1440, 900, 3495, 195);
  Place(Label5, 1380, 1140, 3570, 195);
  Place(picTorchAnimation, 600, 360, 420, 930);
  Place(cmdOrder, 1560, 1500, 3195, 375);
  Place(chkPassword, 540, 2250, 195, 195);
  Place(Label3, 840, 2250, 1875, 255);
  Place(cmdPassword, 2880, 2220, 1695, 315);
  Place(chkSoundEnabled, 660, 3420, 195, 195);
  Place(Label13, 960, 3360, 795, 495);
  Place(picControlContainer, 2100, 2880, 2535, 555);
  Place(picVolumeContainer, 840, 60, 1575, 315);
  Place(picVolumeHandle, 120, 60, 195, 195);
  Place(lblVolume1, 60, 60, 315, 315);
  Place(lblVolume2, 2280, 60, 195, 255);
  Place(chkBackgroundNoise, 2340, 3540, 195, 195);
  Place(Label9, 2640, 3540, 1695, 255);
  Place(chkThunder, 2340, 3840, 195, 195);
  Place(Label10, 2640, 3840, 1635, 255);
  Place(chkSoundEffects, 2340, 4140, 195, 195);
  Place(Label11, 2640, 4140, 1635, 255);
  Place(Label15, 120, 4440, 3075, 255);
  Place(scrlSceneMinutes, 3300, 4440, 915, 255);
  Place(lblSceneMinutes, 4260, 4440, 495, 255);
  Place(Label6, 120, 4800, 3075, 255);
  Place(scrlFirstScene, 3300, 4800, 915, 255);
  Place(lblFirstScene, 4260, 4800, 495, 255);
  Place(chkForce800x600, 1200, 5280, 210, 195);
  Place(Label12, 1500, 5280, 2295, 255);
  Place(cmdOK, 240, 5760, 975, 315);
  Place(cmdCancel, 1440, 5760, 975, 315);
  Place(cmdOrderInfo, 2640, 5760, 975, 315);
  Place(cmdAbout, 3840, 5760, 975, 315);
}

void FrmSetup::SetDesignValues() {
  HeaderLabel(Label8, "The Unofficial", 9.75);
  HeaderLabel(Label1, "Kravex Screensaver", 9.75);
  HeaderLabel(Label2, std::string("by ") + maker::kAuthorName + " for " + maker::kMakerName);
  HeaderLabel(Label4, "All names and marks shown belong to");
  HeaderLabel(Label5, "their respective owners.");
  picTorchAnimation.SetBorderStyle(0);
  picTorchAnimation.SetScaleMode(forms::kScalePixels);
  TorchTimer.SetInterval(100);
  TorchTimer.SetEnabled(false);
  cmdOrder.SetCaption("Add Your Personalized Scene!");
  chkPassword.SetValue(0);
  WhiteLabel(Label3, "Password Protected");
  cmdPassword.SetCaption("Set Password...");
  cmdPassword.SetEnabled(false);
  chkSoundEnabled.SetCaption("Enable Sound");
  chkSoundEnabled.SetValue(1);
  WhiteLabel(Label13, "Enable Sounds");
  lblVolume1.SetCaption("Volume");
  lblVolume1.SetFont(gdi::Font{"MS Sans Serif", 8.25, false});
  lblVolume1.SetForeColor(kGrey);
  lblVolume2.SetCaption("");
  lblVolume2.SetFont(gdi::Font{"MS Sans Serif", 8.25, false});
  chkBackgroundNoise.SetValue(1);
  WhiteLabel(Label9, "Background Noises");
  chkThunder.SetValue(1);
  WhiteLabel(Label10, "Thunder");
  chkSoundEffects.SetValue(1);
  WhiteLabel(Label11, "Other Sounds");
  WhiteLabel(Label15, "Minutes Between Scene Changes:");
  Label15.SetAlignment(forms::kAlignRight);
  scrlSceneMinutes.SetMin(1);
  scrlSceneMinutes.SetMax(60);
  scrlSceneMinutes.SetLargeChange(10);
  // The scene-minutes bar runs from 1 to 60 and starts at its top; a page click moves it by 10.
  scrlSceneMinutes.SetValue(60);
  for (forms::Label* value : {&lblSceneMinutes, &lblFirstScene}) {
    value->SetBackStyle(1);
    value->SetBackColor(kWhite);
    value->SetForeColor(forms::kColourButtonText);
    value->SetAlignment(forms::kAlignCenter);
    value->SetFont(gdi::Font{"MS Sans Serif", 9.75, true});
  }
  WhiteLabel(Label6, "Begin With Scene Number:");
  Label6.SetAlignment(forms::kAlignRight);
  scrlFirstScene.SetMin(1);
  // With both min and max at 1, scene 1 is the only choice here.
  scrlFirstScene.SetMax(1);
  scrlFirstScene.SetLargeChange(10);
  scrlFirstScene.SetValue(1);
  chkForce800x600.SetValue(0);
  WhiteLabel(Label12, "Disable Bitmap Stretching");
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  cmdCancel.SetCaption("Cancel");
  cmdOrderInfo.SetCaption("Help");
  cmdAbout.SetCaption("About");
  cmdAbout.SetCancel(true);
  // Tab order follows this list, from 0 for cmdOrder up to 16 for scrlFirstScene.
  int index = 0;
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &cmdOrder, &cmdOK, &cmdCancel, &cmdOrderInfo, &cmdAbout, &chkSoundEnabled, &cmdPassword,
           &chkPassword, &chkThunder, &chkSoundEffects, &chkBackgroundNoise, &chkForce800x600,
           &scrlSceneMinutes, &picControlContainer, &picVolumeContainer, &picVolumeHandle,
           &scrlFirstScene})
    c->SetTabIndex(index++);
}

void FrmSetup::ConnectHandlers() {
  // The password button is usable only while the box is checked.
  chkPassword.onClick = [this] { cmdPassword.SetEnabled(chkPassword.Value() != 0); };
  chkSoundEnabled.onClick = [this] { UpdateSoundControlStatus(); };
  // Clicking the caption flips the box and sets the button's state itself, without relying on the
  // box's own click handler.
  Label3.onClick = [this] {
    if (chkPassword.Value() == 0) {
      cmdPassword.SetEnabled(true);
      chkPassword.SetValue(1);
    } else {
      cmdPassword.SetEnabled(false);
      chkPassword.SetValue(0);
    }
  };
  Label9.onClick = [this] { ToggleBox(chkBackgroundNoise); };
  Label10.onClick = [this] { ToggleBox(chkThunder); };
  Label11.onClick = [this] { ToggleBox(chkSoundEffects); };
  Label12.onClick = [this] { ToggleBox(chkForce800x600); };
  // The sound status is refreshed after the toggle, so the dependent controls follow the new
  // value.
  Label13.onClick = [this] {
    ToggleBox(chkSoundEnabled);
    UpdateSoundControlStatus();
  };
  // The value labels show the bar's number only after it changes.
  scrlSceneMinutes.onChange = [this] {
    lblSceneMinutes.SetCaption(std::to_string(scrlSceneMinutes.Value()));
  };
  scrlFirstScene.onChange = [this] {
    lblFirstScene.SetCaption(std::to_string(scrlFirstScene.Value()));
  };
  TorchTimer.onTimer = [this] { TorchTick(); };
  ConnectButtons();
  ConnectSlider();
}

void FrmSetup::ConnectButtons() {
  cmdOK.onClick = [this] {
    SaveSettings();
    Unload();
  };
  cmdCancel.onClick = [this] { Unload(); };
  // The word processor opens the readme beside the dialog; when it cannot
  // be started the click simply does nothing.
  cmdOrderInfo.onClick = [] {
    // The path is quoted so that a saver folder with spaces in its name reaches the program as one
    // argument.
    const std::string line = std::string("write.exe \"") + Saver().gsPath + "readme.wri\"";
    rt::Handled([](const rt::RuntimeError&) { return rt::Resume::Unwind; },
                [&] { os::Shell(line, 1); });
  };
  cmdAbout.onClick = [] {
    // The flag is set before the modal Show, so it is already in place while the about box runs.
    Saver().gbAboutFromSetup = kTrue;
    Prog().frmAboutBox->SetCaption("About...");
    Prog().frmAboutBox->Show(forms::kModal);
  };
  cmdPassword.onClick = [] { Prog().frmPassword->Show(forms::kModal); };
  cmdOrder.onClick = [] { Prog().frmOrder->Show(forms::kModal); };
}

// Only the left button alone moves the slider; glVolume follows the thumb.
void FrmSetup::ConnectSlider() {
  // A press on the container comes in container coordinates, so the handle's position is
  // subtracted to make it relative to the handle, as the handle's own moves already are.
  picVolumeContainer.onMouseDown = [this](int button, int, float x, float y) {
    if (button != forms::kLeftButton) return;
    mVolumeSlider.SlideMove(rt::CInt(x - picVolumeHandle.Left()),
                            rt::CInt(y - picVolumeHandle.Top()));
    // The slider runs from 0 to 4000 and glVolume sits 4000 below it: a thumb at 1000 gives -3000,
    // and the top gives 0.
    Saver().glVolume = mVolumeSlider.Value() - 4000;
  };
  picVolumeHandle.onMouseMove = [this](int buttons, int, float x, float y) {
    // This is an exact match: a drag with another button held as well is ignored.
    if (buttons != forms::kLeftButton) return;
    mVolumeSlider.SlideMove(rt::CInt(x), rt::CInt(y));
    Saver().glVolume = mVolumeSlider.Value() - 4000;
  };
}

void FrmSetup::SaveSettings() {
  auto& s = Saver();
  // PWProtected is written only when the box differs from the current value; every other key is
  // written on each OK.
  if (chkPassword.Value() != s.giPWProtected) {
    s.giPWProtected = static_cast<int16_t>(chkPassword.Value());
    Save("PWProtected", s.giPWProtected);
  }
  Save("BackgroundNoise", chkBackgroundNoise.Value());
  Save("Thunder", chkThunder.Value());
  Save("SoundEffects", chkSoundEffects.Value());
  // Stored on the slider's 0 to 4000 scale, the same value SetUpSlider reads back.
  Save("Volume", s.glVolume + 4000);
  Save("Force800x600", chkForce800x600.Value());
  Save("SoundEnabled", chkSoundEnabled.Value());
  Save("SceneMinutes", scrlSceneMinutes.Value());
  Save("FirstScene", scrlFirstScene.Value());
}

void FrmSetup::OnLoad() {
  SetUpSlider();
  // The hourglass shows while the form is centred and its bevels are drawn.
  forms::Screen().SetMousePointer(forms::kPointerHourglass);
  CenterForm(*this);
  UpdateSoundControlStatus();
  SetTwipsPerPixel();
  BevelRect(*this, 240, 2050, 4576, 615, 1.0);
  BevelRect(*this, 1920, 2780, 2896, 1775, 1.0);
  forms::Screen().SetMousePointer(forms::kPointerDefault);
  // The animation restarts from frame 1 on every load.
  miTorchFrame = 1;
  TorchTimer.SetEnabled(true);
  // The first frame shows from the start, not a blank box until the first tick.
  DrawTorchFrame(picTorchAnimation, miTorchFrame);
}

void FrmSetup::SetUpSlider() {
  Slider& slider = mVolumeSlider;
  slider.SetDirection(kTrue);
  slider.SetMovement(kTrue);
  slider.SetNumMarks(5);
  slider.SetStyle(2);
  slider.NewSlider(picControlContainer, picVolumeContainer, picVolumeHandle, lblVolume1,
                   lblVolume2, "Volume", "");
  slider.SetMin(0);
  slider.SetMax(4000);
  // glVolume is shifted back onto the 0 to 4000 scale, so -3000 puts the thumb at 1000; AddL does
  // the sum before CInt narrows it.
  slider.SetValue(rt::CInt(rt::AddL(Saver().glVolume, 4000)));
}

// Stopping the timer keeps TorchTick from drawing once the form has unloaded.
void FrmSetup::OnUnload(int& /*cancel*/) { TorchTimer.SetEnabled(false); }

// Focus moves to OK whenever the form gets it, so keyboard input starts there.
void FrmSetup::OnGotFocus() { cmdOK.SetFocus(); }

// The volume handle and its container are disabled, while the volume caption is only recoloured;
// the checked state of the three sound boxes is left as it is.
void FrmSetup::UpdateSoundControlStatus() {
  const bool on = chkSoundEnabled.Value() != 0;
  chkBackgroundNoise.SetEnabled(on);
  chkThunder.SetEnabled(on);
  chkSoundEffects.SetEnabled(on);
  picVolumeHandle.SetEnabled(on);
  picVolumeContainer.SetEnabled(on);
  lblVolume1.SetForeColor(on ? kDarkShadow : kGrey);
  Label9.SetEnabled(on);
  Label10.SetEnabled(on);
  Label11.SetEnabled(on);
}

// Each 100 ms tick draws the frame whose number NextTorchFrame gives after the current one.
void FrmSetup::TorchTick() {
  miTorchFrame = NextTorchFrame(miTorchFrame);
  DrawTorchFrame(picTorchAnimation, miTorchFrame);
}

}  // namespace kv
