#include "password/frm_wrong_pass.h"

#include "dialogdraw/dialog_draw.h"
#include "engine/frm_bitmap.h"
#include "engine/program.h"
#include "engine/resource_pictures.h"
#include "password/dialog_look.h"

namespace kv {

using namespace dialog_look;

FrmWrongPass::FrmWrongPass() {
  SetBorderStyle(forms::kBorderSizable);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetAutoRedraw(true);
  // Inside the sizable frame the picture and its frame need the full
  // designed area, measured as shown: without the caption bar.
  SizeClientArea(*this, 5040, 2250);
  SetCaption("frmWrngPass");

  WhiteLabel(Label1, "Incorrect Password:", 300, 180, 2055, 240);
  Label1.SetFont(gdi::Font{"MS Sans Serif", 9.75, true});
  Label1.SetAutoSize(true);
  WhiteLabel(Label2, "Check your screen saver password and try again.", 300, 600, 2835, 795);
  Label2.SetFont(gdi::Font{"MS Sans Serif", 9.75, false});
  Button(Command1, "OK", 1260, 1500, 975, 495);
  Command1.SetFont(gdi::Font{"MS Sans Serif", 12, true});
  Command1.SetDefault(true);
  Image1.Move(3240, 90, 1650, 2070);
  Image1.SetPicture(ResourcePicture("wrongpass_image.bmp"));
  tmrTimeOut.SetInterval(10000);
  tmrTimeOut.SetEnabled(false);

  Command1.onClick = [this] { Unload(); };
  tmrTimeOut.onTimer = [this] {
    tmrTimeOut.SetEnabled(false);
    Unload();
  };
  // The key's release reaches the saver window only after the notice has
  // gone; until then that key must not end the saver.
  Command1.onKeyDown = [](int& /*keyCode*/, int /*shift*/) { Saver().gbIgnoreKeys = kTrue; };
}

void FrmWrongPass::OnLoad() {
  SetTwipsPerPixel();
  // As on the prompt: the bar goes before the drawing.
  SetCaption("");
  TileBackground(*this, Prog().frmBitmap->imgBackgroundTile, -1);
  BevelRect(*this, 3230, 80, 1670, 2090, -0.9);
  CenterForm(*this);
  tmrTimeOut.SetEnabled(true);
  MakeTopmostInSaver(*this);
}

void FrmWrongPass::OnKeyDown(int& /*keyCode*/, int /*shift*/) { Saver().gbIgnoreKeys = kTrue; }

}  // namespace kv
