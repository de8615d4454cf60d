#pragma once
// The password prompt shown before a protected saver ends. It leaves its
// answer in giPassResult and closes by itself 10 seconds after the caller
// starts tmrtimeout.

#include <cstdint>

#include "platform/forms/forms.h"

namespace kv {

class FrmEnterPass : public forms::Form {
 public:
  FrmEnterPass();

  forms::Label Label1{*this}, Label2{*this};
  forms::TextBox txtPassword{*this};
  forms::CommandButton cmdOK{*this}, cmdCancel{*this};
  forms::ImageControl Image1{*this};
  forms::Timer tmrtimeout{*this};

  void OnLoad() override;
  void OnActivate() override;
  void OnUnload(int& cancel) override;

  // The first activation, which puts the focus in the text box, is to come.
  int16_t mbFirstActivate = 0;
};

}  // namespace kv
