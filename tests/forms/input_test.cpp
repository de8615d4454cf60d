// Keys and mouse routed to windows, controls and dialog buttons.

#include <string>
#include <vector>

#include "tests/forms/forms_fixture.h"

namespace kv::test {
namespace {

using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkTab;

std::vector<std::string> gLog;

// A password-style dialog: three boxes, OK (default) and Cancel.
class PassDialog : public forms::Form {
 public:
  PassDialog() : old(*this), fresh(*this), ok(*this), cancel(*this), box(*this) {
    SetCaption("Change Password");
    SetBorderStyle(forms::kBorderFixedDialog);
    Move(1500, 1500, 4755, 2085);
    old.Move(2160, 120, 2415, 315);
    fresh.Move(2160, 600, 2415, 315);
    ok.Move(120, 1560, 1215, 375);
    cancel.Move(3360, 1560, 1215, 375);
    box.Move(120, 1100, 195, 195);
    // Keyboard order differs from construction order on purpose.
    fresh.SetTabIndex(0);
    old.SetTabIndex(1);
    ok.SetTabIndex(2);
    cancel.SetTabIndex(3);
    box.SetTabIndex(4);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    cancel.SetCaption("Cancel");
    cancel.SetCancel(true);
    old.SetPasswordChar("*");
    old.SetMaxLength(4);
    ok.onClick = [] { gLog.push_back("ok"); };
    cancel.onClick = [] { gLog.push_back("cancel"); };
    old.onGotFocus = [] { gLog.push_back("old got focus"); };
    fresh.onGotFocus = [] { gLog.push_back("fresh got focus"); };
    fresh.onLostFocus = [] { gLog.push_back("fresh lost focus"); };
    box.onClick = [this] { gLog.push_back("box " + std::to_string(box.Value())); };
  }
  forms::TextBox old, fresh;
  forms::CommandButton ok, cancel;
  forms::CheckBox box;
};

class InputTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    gLog.clear();
    dlg->Show();
    Pump();
    gLog.clear();
  }
  forms::FormSlot<PassDialog> dlg;
};

TEST_F(InputTest, FocusStartsFirstInTabOrderAndTabCyclesBothWays) {
  EXPECT_EQ(dlg->ActiveControl(), &dlg->fresh);
  dlg->old.SetEnabled(false);  // skipped while disabled
  backend.Key(kVkTab);
  Pump();
  EXPECT_EQ(dlg->ActiveControl(), &dlg->ok);
  backend.KeyDown(forms::kVkShift);
  backend.Key(kVkTab);
  backend.Key(kVkTab);  // wraps from the first to the last
  backend.KeyUp(forms::kVkShift);
  Pump();
  EXPECT_EQ(dlg->ActiveControl(), &dlg->box);
  EXPECT_EQ(gLog, (std::vector<std::string>{"fresh lost focus", "fresh got focus",
                                            "fresh lost focus"}));
}

TEST_F(InputTest, EnterPressesTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
  backend.Key(kVkReturn);  // focus in a text box: the default button
  Pump();
  dlg->cancel.SetFocus();
  backend.Key(kVkReturn);  // the focused button
  backend.Key(kVkEscape);  // Esc: the cancel button wherever the focus is
  Pump();
  dlg->ok.SetFocus();
  Pump();
  backend.Key(forms::kVkSpace);
  Pump();
  EXPECT_EQ(gLog, (std::vector<std::string>{"ok", "fresh lost focus", "cancel", "cancel", "ok"}));
}

TEST_F(InputTest, SpaceTogglesAFocusedCheckBoxOnRelease) {
  dlg->box.SetFocus();
  backend.KeyDown(forms::kVkSpace);
  Pump();
  EXPECT_EQ(dlg->box.Value(), 0);
  backend.KeyUp(forms::kVkSpace);
  backend.Key(forms::kVkSpace);
  Pump();
  EXPECT_EQ(gLog, (std::vector<std::string>{"fresh lost focus", "box 1", "box 0"}));
}

TEST_F(InputTest, TypingEditsTheFocusedBoxOnlyWithinMaxLength) {
  dlg->old.SetFocus();
  backend.Type("abcdef");  // MaxLength 4
  backend.Key(forms::kVkLeft);
  backend.Key(forms::kVkBack);
  backend.Type("X");
  backend.Key(forms::kVkHome);
  backend.Key(forms::kVkDelete);
  Pump();
  EXPECT_EQ(dlg->old.Text(), "bXd");
  EXPECT_EQ(dlg->fresh.Text(), "");
}

TEST_F(InputTest, KeyPressCanCancelOrReplaceACharacter) {
  dlg->fresh.onKeyPress = [](int& ch) { ch = ch == 'q' ? 0 : ch - 32; };
  backend.Type("aqb");
  Pump();
  EXPECT_EQ(dlg->fresh.Text(), "AB");
}

// The OS posts a key's characters to the window that had the focus when the
// key went down, whatever the key's own handlers did meanwhile.
TEST_F(InputTest, CharactersGoWhereTheFocusWasWhenTheirKeyWentDown) {
  dlg->fresh.onKeyDown = [this](int& key, int) {
    if (key == 'A') dlg->old.SetFocus();
  };
  backend.KeyDown('A');
  backend.Type("a");
  backend.KeyUp('A');
  backend.KeyDown('B');  // now in old
  backend.Type("b");
  backend.KeyUp('B');
  backend.Type("c");  // no key: an input method's text goes to the focus of the moment
  Pump();
  EXPECT_EQ(dlg->fresh.Text(), "a");
  EXPECT_EQ(dlg->old.Text(), "bc");
}

// A key that goes down where no text box has the focus types nothing, even
// when the box it brings up takes the focus before its character arrives.
TEST_F(InputTest, AKeyOutsideEveryTextBoxTypesNothing) {
  dlg->ok.SetFocus();
  dlg->ok.onKeyDown = [this](int& key, int) {
    if (key == 'A') dlg->fresh.SetFocus();
  };
  backend.KeyDown('A');
  backend.Type("a");
  backend.KeyUp('A');
  backend.Type("x");
  Pump();
  EXPECT_EQ(dlg->fresh.Text(), "x");
}

// A character the system's code page holds is typed as its code there, any
// other as its code point; the box keeps each as it was typed.
TEST_F(InputTest, TypedCharactersAreCodesOfTheCodePageOrTheirCodePoints) {
  std::vector<int> codes;
  dlg->fresh.onKeyPress = [&](int& ch) { codes.push_back(ch); };
  backend.Type("\xC3\xA9\xC3\x9F\xE2\x82\xAC\xCE\xA9\xF0\x9F\x98\x80" "a");  // e acute, sharp s, euro, omega, emoji
  backend.Type("\xC2\x80\xC2\x81");  // control characters: not typed
  Pump();
  EXPECT_EQ(codes, (std::vector<int>{0xE9, 0xDF, 0x80, 0x3A9, 0x1F600, 'a'}));
  EXPECT_EQ(dlg->fresh.Text(), "\xC3\xA9\xC3\x9F\xE2\x82\xAC\xCE\xA9\xF0\x9F\x98\x80" "a");
  // Positions count characters, not bytes.
  dlg->fresh.SetSelStart(1);
  dlg->fresh.SetSelLength(2);
  EXPECT_EQ(dlg->fresh.SelText(), "\xC3\x9F\xE2\x82\xAC");
  dlg->old.SetFocus();
  backend.Type("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9");  // MaxLength 4 counts characters
  Pump();
  EXPECT_EQ(dlg->old.Text(), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");
}

// Key preview: the form sees keys first and can swallow them.
class Previewing : public forms::Form {
 public:
  Previewing() : button(*this) {
    SetKeyPreview(true);
    button.onKeyDown = [](int& key, int) { gLog.push_back("button " + std::to_string(key)); };
  }
  void OnKeyDown(int& key, int shift) override {
    gLog.push_back("form " + std::to_string(key) + "/" + std::to_string(shift));
    if (key == 'S') key = 0;
  }
  forms::CommandButton button;
};

class Bare : public forms::Form {
 public:
  void OnKeyDown(int& key, int) override { gLog.push_back("bare " + std::to_string(key)); }
  void OnKeyUp(int& key, int) override { gLog.push_back("bare up " + std::to_string(key)); }
};

TEST_F(FormsTest, KeyPreviewFormSeesKeysBeforeTheFocusedControl) {
  gLog.clear();
  forms::FormSlot<Previewing> f;
  f->Show();
  backend.KeyDown(forms::kVkControl);
  backend.KeyDown('A');
  backend.KeyDown('S');
  Pump();
  EXPECT_EQ(gLog, (std::vector<std::string>{"form 17/2", "button 17", "form 65/2", "button 65",
                                            "form 83/2"}));
}

TEST_F(FormsTest, AFormWithoutFocusableControlsGetsItsKeysItself) {
  gLog.clear();
  forms::FormSlot<Bare> f;
  f->Show();
  backend.Key(forms::kVkSubtract);
  Pump();
  EXPECT_EQ(gLog, (std::vector<std::string>{"bare 109", "bare up 109"}));
}

// Mouse routing: coordinates in the target's own scale.
class Canvas : public forms::Form {
 public:
  Canvas() : pic(*this), inner(pic), label(*this), disabled(*this) {
    SetBorderStyle(forms::kBorderNone);
    Move(1500, 750, 6000, 4500);  // at 100, 50 on the screen
    pic.Move(1500, 1500, 3000, 1500);  // twips: 100 x 100 pixels at 100, 100
    pic.SetBorderStyle(0);
    pic.SetScaleMode(forms::kScalePixels);
    inner.Move(10, 10, 20, 20);  // pixels inside the picture box
    label.Move(0, 0, 600, 600);
    disabled.Move(3000, 0, 600, 600);
    disabled.SetEnabled(false);
    auto rec = [](const std::string& who) {
      return [who](int b, int, float x, float y) {
        gLog.push_back(who + " " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                       std::to_string(int(y)));
      };
    };
    pic.onMouseDown = rec("pic down");
    pic.onMouseMove = rec("pic move");
    pic.onMouseUp = rec("pic up");
    inner.onMouseDown = rec("inner down");
    label.onMouseMove = rec("label move");
    label.onClick = [] { gLog.push_back("label click"); };
    disabled.onMouseDown = rec("disabled down");
  }
  void OnMouseDown(int b, int, float x, float y) override {
    gLog.push_back("form down " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                   std::to_string(int(y)));
  }
  void OnMouseMove(int b, int, float x, float y) override {
    gLog.push_back("form move " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                   std::to_string(int(y)));
  }
  forms::PictureBox pic;
  forms::PictureBox inner;
  forms::Label label;
  forms::Label disabled;
};

TEST_F(FormsTest, MouseGoesToTheTopmostEnabledControlInItsOwnScale) {
  gLog.clear();
  forms::FormSlot<Canvas> f;
  f->Show();
  Pump();
  backend.MouseMove(100 + 20, 50 + 80);       // the form, twips
  backend.MouseMove(100 + 5, 50 + 6);         // the label, twips of the form
  backend.MouseDown(100 + 150, 50 + 120, 2);  // the picture box, its pixels
  backend.MouseUp(100 + 150, 50 + 120, 2);
  backend.MouseDown(100 + 115, 50 + 115);     // inner box: own border and twips
  backend.MouseUp(100 + 115, 50 + 115);
  backend.MouseDown(100 + 205, 50 + 5);       // disabled label: the form beneath
  backend.MouseUp(100 + 205, 50 + 5);
  Pump();
  EXPECT_EQ(gLog, (std::vector<std::string>{
                      "form move 0 300,1200", "label move 0 75,90", "pic down 2 50,20",
                      "pic up 2 50,20", "inner down 1 45,45", "form down 1 3075,75"}));
}

TEST_F(FormsTest, APressCapturesTheMouseUntilEveryButtonIsUp) {
  gLog.clear();
  forms::FormSlot<Canvas> f;
  f->Show();
  Pump();
  backend.MouseDown(100 + 150, 50 + 120);
  backend.MouseMove(100 + 400, 50 + 10, 1);  // outside the box, even beyond the window
  backend.MouseDown(100 + 400, 50 + 10, 2);
  backend.MouseUp(100 + 400, 50 + 10, 1, 2);  // the right button is still held
  backend.MouseMove(100 + 30, 50 + 400, 2);
  backend.MouseUp(100 + 30, 50 + 400, 2, 0);
  backend.MouseMove(100 + 20, 50 + 80);       // released: back to what lies under it
  Pump();
  EXPECT_EQ(gLog, (std::vector<std::string>{
                      "pic down 1 50,20", "pic move 1 300,-90", "pic down 2 300,-90",
                      "pic up 1 300,-90", "pic move 2 -70,300", "pic up 2 -70,300",
                      "form move 0 300,1200"}));
}

TEST_F(FormsTest, LabelClickNeedsPressAndReleaseOverIt) {
  gLog.clear();
  forms::FormSlot<Canvas> f;
  f->Show();
  Pump();
  backend.Click(100 + 10, 50 + 10);
  backend.MouseDown(100 + 10, 50 + 10);
  backend.MouseUp(100 + 300, 50 + 200);  // released elsewhere: no click
  Pump();
  int clicks = 0;
  for (const auto& s : gLog) clicks += s == "label click";
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, ButtonClickByMouseAndNotWhenReleasedOutside) {
  gLog.clear();
  forms::FormSlot<PassDialog> f;
  f->Show();
  Pump();
  int x = ScreenX(*f, 20), y = ScreenY(*f, 110);  // on OK (8, 104 to 89, 128)
  backend.Click(x, y);
  backend.MouseDown(x, y);
  backend.MouseMove(x + 200, y, 1);
  backend.MouseUp(x + 200, y);
  Pump();
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "ok"), 1);
  EXPECT_EQ(f->ActiveControl(), &f->ok);  // the press took the focus
}

}  // namespace
}  // namespace kv::test
