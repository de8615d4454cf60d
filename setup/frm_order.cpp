/*
 * Builds the modal order form: a centred request text, the pay-to lines taken from the maker
 * configuration, a logo and four bordered pictures loaded from the carried resources, and an OK
 * button that unloads the form. All layout happens in the constructor, in the form's scale before
 * pixels are chosen, and the form is centred only when it loads.
 */
#include "setup/frm_order.h"

#include <string>

#include "dialogdraw/dialog_draw.h"
#include "engine/maker_config.h"
#include "engine/resource_pictures.h"

namespace kv {
namespace {

// The two \r characters split the label's text into two paragraphs.
constexpr const char* kRequest =
    "Like the scenes? Help pay for more of them! For every $10 contributed, the author "
    "will build a new scene into the saver that carries your name: your own, your "
    "nickname or your clan's. For $25 the scene also gets a player figure dressed in "
    "your colours.\r\r"
    "New scenes can be set in many game styles and on many maps, and clan logos can be "
    "worked into them. Every update is free to download from the author's web site.";

// Places a label in a fixed designed box and centres its caption there; unlike the setup form's
// headers, the box does not size itself to the text.
void CentredLabel(forms::Label& label, const std::string& caption, float left, float top,
                  float width, float height) {
  label.Move(left, top, width, height);
  label.SetCaption(caption);
  label.SetAlignment(forms::kAlignCenter);
}

// Only the position is set; the control's width and height are left as they are.
void BorderedPicture(forms::ImageControl& image, const char* name, float left, float top) {
  image.Move(left, top);
  image.SetBorderStyle(1);
  image.SetPicture(ResourcePicture(name));
}

}  // namespace

FrmOrder::FrmOrder() {
  SetCaption("Reward the Author For His Hard Work (yeah, right)");
  SetBorderStyle(forms::kBorderFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetFont(gdi::Font{"MS Sans Serif", 8.25, true});
  Move(Left(), Top(), 8670, 6540);
  // The designed size is the client area, so the OK button below the
  // pictures stays whole under the caption bar.
  Move(Left(), Top(), Width() + (Width() - ScaleWidth()), Height() + (Height() - ScaleHeight()));

  CentredLabel(Label2, kRequest, 180, 120, 8355, 2475);
  CentredLabel(Label1, "Please Make Checks Payable to:", 2880, 2820, 3135, 255);
  CentredLabel(Label3, maker::kAuthorName, 2760, 3120, 3195, 255);
  CentredLabel(Label4, maker::kAuthorStreet, 2940, 3360, 3015, 255);
  CentredLabel(Label5, maker::kAuthorTown, 2940, 3600, 2895, 255);

  picZanthSoftware.Move(3660, 4020);
  picZanthSoftware.SetBorderStyle(0);
  picZanthSoftware.SetAutoRedraw(true);
  // AutoSize lets the logo box take its size from its picture, so only its corner is placed above.
  picZanthSoftware.SetAutoSize(true);
  picZanthSoftware.SetPicture(ResourcePicture("order_logo.bmp"));
  BorderedPicture(Image1, "order_image1.bmp", 240, 2880);
  BorderedPicture(Image2, "order_image2.bmp", 7380, 2640);
  BorderedPicture(Image3, "order_image3.bmp", 1560, 4080);
  BorderedPicture(Image4, "order_image4.bmp", 5820, 4080);

  cmdOrderOK.Move(3720, 5940, 1395, 435);
  cmdOrderOK.SetCaption("OK");
  cmdOrderOK.SetBackColor(0xC0C0C0);
  cmdOrderOK.onClick = [this] { Unload(); };
  // This comes after every Move, so all the positions above are in the scale that was in force
  // before it.
  SetScaleMode(forms::kScalePixels);
}

void FrmOrder::OnLoad() { CenterForm(*this); }

}  // namespace kv
