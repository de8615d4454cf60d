#pragma once
// FormSlot<F>: a form loaded on first touch, as the program's forms are
// (frmSetup, frmAboutBox, ...). The first use of operator-> (or Get) constructs
// F and runs its OnLoad; after the form is unloaded the slot is empty again
// and the next touch loads a fresh F. So reading or setting any property of
// a form through its slot loads it first.
//
//   forms::FormSlot<SetupForm> frmSetup;
//   frmSetup->chkSoundEnabled.SetValue(1);   // loads the dialog, then sets
//
// The runtime owns the form object; the slot only points at it. A slot may
// outlive the runtime (it is then simply empty) and vice versa.

#include <memory>

#include "platform/forms/form.h"

namespace kv::forms {

namespace detail {

class FormSlotBase {
 public:
  FormSlotBase() = default;
  FormSlotBase(const FormSlotBase&) = delete;
  FormSlotBase& operator=(const FormSlotBase&) = delete;
  ~FormSlotBase();

  bool IsLoaded() const { return form_ != nullptr; }
  // Unloads the form (QueryUnload and Unload run); no effect when not loaded.
  void Unload();

 protected:
  // Takes the new form into the runtime, points the slot at it, runs OnLoad.
  void Adopt(std::unique_ptr<Form> form);
  Form* form_ = nullptr;

 private:
  friend class kv::forms::Form;
  friend struct Access;
  void Detach() { form_ = nullptr; }
};

}  // namespace detail

template <class F>
class FormSlot : public detail::FormSlotBase {
 public:
  // Loads the form when it is not loaded.
  F& Get() {
    if (form_ == nullptr) Adopt(std::make_unique<F>());
    return static_cast<F&>(*form_);
  }
  F* operator->() { return &Get(); }
  F& operator*() { return Get(); }
  void Load() { Get(); }
  // The loaded form, or null; never loads.
  F* Peek() const { return static_cast<F*>(form_); }
};

}  // namespace kv::forms
