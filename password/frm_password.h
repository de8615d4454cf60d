#pragma once
// The change-password dialog of the setup dialog: checks the old password,
// takes the new one twice and stores only its number, at once.

#include "platform/forms/forms.h"

namespace kv {

class FrmPassword : public forms::Form {
 public:
  FrmPassword();

  forms::Label lblOld{*this}, lblNew{*this}, lblRetype{*this};
  forms::TextBox txtOld{*this}, txtNew{*this}, txtRetype{*this};
  forms::CommandButton cmdOK{*this}, cmdCancel{*this};

  void OnLoad() override;
  void OnUnload(int& cancel) override;

 private:
  void EnableOld(bool on);
  void EnableNew(bool on);
  void OkClick();
};

}  // namespace kv
