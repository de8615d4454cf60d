/*
 * Turns virtual key codes into the characters they type, tracking Shift, Ctrl and Caps Lock across
 * Down and Up calls. Caps Lock flips on every Down of its key, and Up clears only Shift and Ctrl.
 */
#include "platform/backend/headless/keyboard_model.h"

#include <array>

namespace kv::backend {
namespace {

constexpr int kShift = 16, kControl = 17, kCapital = 20;

struct Printable {
  int vk;
  char plain, shifted;
};
constexpr std::array kPrintable{
    Printable{32, ' ', ' '},   Printable{48, '0', ')'},   Printable{49, '1', '!'},
    Printable{50, '2', '@'},   Printable{51, '3', '#'},   Printable{52, '4', '$'},
    Printable{53, '5', '%'},   Printable{54, '6', '^'},   Printable{55, '7', '&'},
    Printable{56, '8', '*'},   Printable{57, '9', '('},   Printable{106, '*', '*'},
    Printable{107, '+', '+'},  Printable{109, '-', '-'},  Printable{110, '.', '.'},
    Printable{111, '/', '/'},  Printable{186, ';', ':'},  Printable{187, '=', '+'},
    Printable{188, ',', '<'},  Printable{189, '-', '_'},  Printable{190, '.', '>'},
    Printable{191, '/', '?'},  Printable{192, '`', '~'},  Printable{219, '[', '{'},
    Printable{220, '\\', '|'}, Printable{221, ']', '}'},  Printable{222, '\'', '"'},
};

}  // namespace

std::string KeyboardModel::Down(int vk) {
  if (vk == kShift) shift_ = true;
  if (vk == kControl) ctrl_ = true;
  if (vk == kCapital) capsLock_ = !capsLock_;
  // Modifier state is updated before this check, so while Ctrl is held no key types anything,
  // letters and symbols alike.
  if (ctrl_) return {};
  if (vk >= 'A' && vk <= 'Z') {
    // Shift and Caps Lock cancel each other for letters, so Shift with Caps Lock on types
    // lowercase; the letter codes equal the uppercase ASCII letters.
    const bool upper = shift_ != capsLock_;
    return std::string(1, static_cast<char>(upper ? vk : vk - 'A' + 'a'));
  }
  // Keypad digits, with NumLock on as the OS starts.
  if (vk >= 96 && vk <= 105) return std::string(1, static_cast<char>('0' + vk - 96));
  // Only Shift picks the second character here, and Caps Lock has no effect: vk 49 gives '1', or
  // '!' with Shift.
  for (const Printable& p : kPrintable) {
    if (p.vk == vk) return std::string(1, shift_ ? p.shifted : p.plain);
  }
  return {};
}

void KeyboardModel::Up(int vk) {
  if (vk == kShift) shift_ = false;
  if (vk == kControl) ctrl_ = false;
}

}  // namespace kv::backend
