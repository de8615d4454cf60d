#pragma once
// TextBox: a single-line sunken edit box (white, or its BackColor). It
// holds what was typed, characters outside the system's code page too.
// Text, SetText and the selection texts are UTF-8 (a malformed byte is
// held as '?'); positions and lengths count characters. It takes typed
// characters (Text input from the backend, through onKeyPress, which sees
// the character's code and may change it or cancel it by setting keyAscii
// to 0: 0 to 255 is a code of the page, rt::AnsiChar; a larger code is the
// Unicode code point of a character outside the page) and the editing keys
// Backspace, Delete, Home, End, Left and Right (Shift extends the
// selection). PasswordChar, when set, is shown for every character.
// MaxLength limits typing (0: no limit); text set from code is not cut.
// onChange is raised on every change of the text, also from code.

#include <string>

#include "platform/forms/control.h"

namespace kv::forms {

class TextBox : public TextControl {
 public:
  explicit TextBox(Container& parent);

  std::string Text() const;
  // Puts the caret at the end with no selection; raises onChange when different.
  void SetText(const std::string& text);
  const std::string& PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(const std::string& ch);  // one character or empty
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);  // negative raises error 380
  // Selection in characters.
  int SelStart() const { return selStart_; }
  void SetSelStart(int start);    // clamped to the text; clears the selection
  int SelLength() const { return selLength_; }
  void SetSelLength(int length);  // clamped to the text after SelStart
  std::string SelText() const;
  // Replaces the selection (raises onChange when the text changes).
  void SetSelText(const std::string& text);

 protected:
  void Paint(gdi::Image& canvas) override;
  void MouseDownAction(int button, int x, int y) override;
  bool KeyDownAction(int keyCode, int shift) override;
  void TextAction(int keyAscii) override;
  void FocusChanged() override;

 private:
  void Replace(int start, int length, const std::u32string& with, bool typed);
  void MoveCaret(int to, bool extend);
  // What the first chars characters show as.
  std::string Shown(size_t chars) const;

  std::u32string text_;
  std::string passwordChar_;
  int maxLength_ = 0;
  int selStart_ = 0;
  int selLength_ = 0;
  int anchor_ = 0;  // fixed end of a keyboard selection
};

}  // namespace kv::forms
