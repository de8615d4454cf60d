#pragma once
// The characters a key types on a US keyboard, as the real backend receives
// them from the OS: right after the key's down event, following Shift and
// Caps Lock; none while Ctrl is held, and none for keys that type no
// printable character (Enter, Tab, Backspace, Esc, arrows, F keys).

#include <string>

namespace kv::backend {

class KeyboardModel {
 public:
  // A key went down (also a repeat): the text it types, empty for none.
  std::string Down(int vk);
  void Up(int vk);

 private:
  bool shift_ = false, ctrl_ = false, capsLock_ = false;
};

}  // namespace kv::backend
