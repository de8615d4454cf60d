#pragma once
// The order form opened from the setup dialog: how to sponsor a scene of
// one's own, whom to pay, and an OK that closes it.

#include "platform/forms/forms.h"

namespace kv {

class FrmOrder : public forms::Form {
 public:
  FrmOrder();

  forms::Label Label2{*this}, Label1{*this}, Label3{*this}, Label4{*this}, Label5{*this};
  forms::PictureBox picZanthSoftware{*this};
  forms::ImageControl Image1{*this}, Image2{*this}, Image3{*this}, Image4{*this};
  forms::CommandButton cmdOrderOK{*this};

  void OnLoad() override;
};

}  // namespace kv
