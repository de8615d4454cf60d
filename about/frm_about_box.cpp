#include "about/frm_about_box.h"

#include "about/torch.h"
#include "dialogdraw/dialog_draw.h"
#include "engine/maker_config.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "engine/resource_pictures.h"

namespace kv {
namespace {

void NoticeLabel(forms::Label& label, const std::string& caption, double points) {
  label.SetCaption(caption);
  label.SetBackStyle(0);
  label.SetForeColor(0xFFFFFF);
  label.SetAlignment(forms::kAlignCenter);
  label.SetFont(gdi::Font{"MS Sans Serif", points, true});
}

}  // namespace

FrmAboutBox::FrmAboutBox() {
  SetCaption("");
  SetBorderStyle(forms::kBorderFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetAutoRedraw(true);
  SetPicture(ResourcePicture("about_background.bmp"));
  Move(Left(), Top(), 7320, 4785);
  picTorchAnimation.Move(600, 360, 420, 930);
  lblVersion.Move(2100, 960, 4455, 255);
  lblCopyright.Move(2100, 1320, 4455, 675);
  Label5.Move(60, 2460, 7215, 255);
  Label3.Move(60, 2760, 7215, 255);
  Label4.Move(60, 3060, 7215, 255);
  Image1.Move(5760, 3480, 1365, 1245);
  cmdOK.Move(5940, 4080, 1035, 435);
  SetScaleMode(forms::kScalePixels);

  picTorchAnimation.SetBorderStyle(0);
  picTorchAnimation.SetScaleMode(forms::kScalePixels);
  TorchTimer.SetInterval(100);
  TorchTimer.SetEnabled(false);
  Timer1.SetInterval(15000);
  Timer1.SetEnabled(false);
  NoticeLabel(lblVersion, "", 9.75);
  NoticeLabel(lblCopyright, "", 8.25);
  NoticeLabel(Label5, std::string("Updates and info: ") + maker::kWebPage, 8.25);
  NoticeLabel(Label3,
              "Please feel free to e-mail comments, questions, bug reports or death threats to",
              8.25);
  NoticeLabel(Label4, maker::kSupportEmail, 8.25);
  Image1.SetPicture(ResourcePicture("about_portrait.bmp"));
  Image1.SetBorderStyle(1);
  Image1.SetVisible(false);
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  cmdOK.SetFont(gdi::Font{"MS Sans Serif", 12, true});

  TorchTimer.onTimer = [this] {
    miTorchFrame = NextTorchFrame(miTorchFrame);
    DrawTorchFrame(picTorchAnimation, miTorchFrame);
  };
  Timer1.onTimer = [this] {
    Saver().gbSplashDone = kTrue;
    Timer1.SetEnabled(false);
    Unload();
  };
  cmdOK.onClick = [this] { Unload(); };
}

void FrmAboutBox::OnLoad() {
  CenterForm(*this);
  lblVersion.SetCaption("Version: " + VersionText());
  lblCopyright.SetCaption(std::string("Copyright (C) ") + maker::kMakerName +
                          ". Freeware: no charge, no warranty.");
  cmdOK.SetVisible(Saver().gbAboutFromSetup != 0);
  TorchTimer.SetEnabled(true);
  miTorchFrame = 1;
}

void FrmAboutBox::OnUnload(int& /*cancel*/) { TorchTimer.SetEnabled(false); }

}  // namespace kv
