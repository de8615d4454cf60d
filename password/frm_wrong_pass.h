#pragma once
// The wrong-password notice: shown after a wrong entry, closes itself after
// 10 seconds. A key going down on it must not end the saver afterwards.

#include "platform/forms/forms.h"

namespace kv {

class FrmWrongPass : public forms::Form {
 public:
  FrmWrongPass();

  forms::Label Label1{*this}, Label2{*this};
  forms::CommandButton Command1{*this};
  forms::ImageControl Image1{*this};
  forms::Timer tmrTimeOut{*this};

  void OnLoad() override;
  void OnKeyDown(int& keyCode, int shift) override;
};

}  // namespace kv
