// The change-password dialog, opened over the settings dialog in settings mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/procs.h"
#include "engine/reports.h"
#include "password/frm_password.h"
#include "password/frm_wrong_pass.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_store.h"
#include "setup/frm_setup.h"
#include "tests/password/saver_run.h"

namespace kv::test {
namespace {

constexpr uint64_t kOpen = 3000;
constexpr const char* kOldWrong =
    "The Old Password is not correct.\r\rCheck your screen saver password, and try again.";
constexpr const char* kNoMatch =
    "The Password for New Password and Retype New\rPassword do not match.\r\rTry again.";

// Settings mode with the dialog opened at kOpen; "Password" holds stored.
class DialogRun : public SaverRun {
 public:
  explicit DialogRun(const std::string& stored) {
    h.SetSetting("Password", stored);
    h.At(kOpen, [this] {
      h.Prog().frmPassword->Show(forms::kModal);
      closedAt = h.Backend().Now();
    });
  }
  FrmPassword& Dialog() { return *h.Prog().frmPassword.Peek(); }
  // Runs with the script, then leaves the settings dialog.
  void Go(const std::string& script) {
    Script(script + "30000 close\n31000 close\n");
    EXPECT_EQ(h.Run("/c"), 0);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : h.Backend().MessageBoxes()) {
      EXPECT_EQ(box.title, "Change Password");
      EXPECT_EQ(box.style, 16);
      texts.push_back(box.text);
    }
    return texts;
  }
  uint64_t closedAt = 0;
};

// The number of an ASCII password, worked out here: codes squared, weighted
// by position.
std::string Number(const std::string& password) {
  int64_t sum = 0;
  for (size_t i = 0; i < password.size(); ++i) {
    const int64_t code = static_cast<unsigned char>(password[i]);
    sum += code * code * static_cast<int64_t>(i + 1);
  }
  return std::to_string(sum);
}

struct Enabled {
  bool old, fresh;  // the old pair, the new-and-retype group
};

Enabled GroupsOf(FrmPassword& d) {
  EXPECT_EQ(d.lblOld.Enabled(), d.txtOld.Enabled());
  EXPECT_EQ(d.lblNew.Enabled(), d.txtNew.Enabled());
  EXPECT_EQ(d.lblRetype.Enabled(), d.txtNew.Enabled());
  EXPECT_EQ(d.txtRetype.Enabled(), d.txtNew.Enabled());
  return {d.txtOld.Enabled(), d.txtNew.Enabled()};
}

TEST(PasswordDialogTest, FirstPasswordIsTypedTwiceAndSavedAtOnce) {
  DialogRun run("");
  // Whoever can read the number can open the saver: the save makes the
  // file its owner's alone.
  const std::filesystem::path file = settings::SettingsStore(settings::SettingsDir()).FileFor(kSettingsApp);
  std::filesystem::permissions(file, std::filesystem::perms(0644));
  Enabled atStart{};
  bool focusInNew = false;
  run.h.At(4000, [&] {
    atStart = GroupsOf(run.Dialog());
    focusInNew = run.Dialog().txtNew.HasFocus();
  });
  // The focus goes back to the settings dialog's OK.
  bool focusBack = false;
  run.h.At(6000, [&] { focusBack = run.h.Prog().frmSetup->cmdOK.HasFocus(); });
  run.Go("5000 type Kravex\n5100 key 9\n5200 type Kravex\n5300 key 13\n");
  EXPECT_FALSE(atStart.old);
  EXPECT_TRUE(atStart.fresh);
  EXPECT_TRUE(focusInNew);
  EXPECT_EQ(run.h.Setting("Password"), Number("Kravex"));
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(std::to_string(run.h.State().glPassnum), Number("Kravex"));
  EXPECT_NEAR(static_cast<double>(run.closedAt), 5300, 150);
  EXPECT_TRUE(focusBack);
}

TEST(PasswordDialogTest, OldPasswordOpensTheNewBoxesWhileItHasText) {
  DialogRun run(Number("old"));
  Enabled start{}, typed{}, emptied{};
  std::string keptNew;
  run.h.At(4000, [&] { start = GroupsOf(run.Dialog()); });
  run.h.At(5500, [&] {
    typed = GroupsOf(run.Dialog());
    run.Dialog().txtNew.SetText("kept");
  });
  run.h.At(6500, [&] {
    emptied = GroupsOf(run.Dialog());
    keptNew = run.Dialog().txtNew.Text();
  });
  run.Go("5000 type o\n6000 key 8\n7000 key 27\n");
  EXPECT_TRUE(start.old);
  EXPECT_FALSE(start.fresh);
  EXPECT_TRUE(typed.fresh);
  EXPECT_FALSE(emptied.fresh);
  EXPECT_EQ(keptNew, "kept");
}

struct SaveCase {
  const char* name;
  std::string stored;
  const char* script;  // typed from 5000; the dialog's boxes in keyboard order
  std::string saved;   // "Password" afterwards
  std::vector<std::string> messages;
  bool closes;
};

TEST(PasswordDialogTest, ChecksAndSaving) {
  const std::string old = Number("old");
  const SaveCase cases[] = {
      {"removing the password", old, "5000 type old\n5100 key 13\n", "0", {}, true},
      {"the same password again writes nothing", old + ".0",
       "5000 type old\n5100 key 9\n5200 type old\n5300 key 9\n5400 type old\n5500 key 13\n",
       old + ".0", {}, true},
      {"a new password", old,
       "5000 type old\n5100 key 9\n5200 type new\n5300 key 9\n5400 type new\n5500 key 13\n",
       Number("new"), {}, true},
      {"wrong old password", old,
       "5000 type olt\n5100 key 9\n5200 type new\n5300 key 9\n5400 type new\n5500 key 13\n", old,
       {kOldWrong}, false},
      {"new and retype differ in case", old,
       "5000 type old\n5100 key 9\n5200 type new\n5300 key 9\n5400 type NEW\n5500 key 13\n", old,
       {kNoMatch}, false},
      {"Esc after a failed OK", old,
       "5000 type olt\n5100 key 13\n6000 key 27\n", old, {kOldWrong}, true},
      {"a negative number: the old check fails, Cancel leaves", "-5",
       "5000 type new\n5100 key 9\n5200 type new\n5300 key 13\n6000 key 27\n", "-5",
       {kOldWrong}, true},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run(c.stored);
    run.Go(c.script);
    EXPECT_EQ(run.h.Setting("Password"), c.saved);
    EXPECT_EQ(run.Messages(), c.messages);
    EXPECT_EQ(run.closedAt > 0 && run.closedAt < 30000, c.closes);
  }
}

// The number of a text given by the codes it counts.
std::string NumberOfCodes(const std::vector<int64_t>& codes) {
  int64_t sum = 0;
  for (size_t i = 0; i < codes.size(); ++i) sum += codes[i] * codes[i] * static_cast<int64_t>(i + 1);
  return std::to_string(sum);
}

// A new password set in the dialog is stored by the codes of its letters:
// those of the code page by their codes there, exactly as always, so that
// numbers stored before stay valid; any other letter by its own code above
// 255, so that letters the page lacks are told apart (never all as '?').
// The right word then opens the saver at its prompt; another word of the
// same length does not.
TEST(PasswordDialogTest, LettersAreStoredByTheirCodesAndOnlyTheRightWordOpens) {
  struct Case {
    const char* typed;  // UTF-8
    std::vector<int64_t> codes;
    const char* other;  // as long, another word
  } cases[] = {
      {"Caf\xC3\xA9-Stra\xC3\x9F" "e", {'C', 'a', 'f', 0xE9, '-', 'S', 't', 'r', 'a', 0xDF, 'e'},
       "Cafe-Strase"},                                                     // e acute, sharp s
      {"\xC3\xA4\xC3\xB6\xC3\xBC", {0xE4, 0xF6, 0xFC}, "aou"},              // umlauts only
      {"\xE2\x82\xAC\xC5\x93", {0x80, 0x9C}, "??"},                         // euro sign, oe ligature
      {"\xCE\xBA\xCF\x89\xCE\xB4", {0x3BA, 0x3C9, 0x3B4}, "\xCE\xB1\xCE\xB2\xCE\xB3"},  // Greek
      {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", {0x43F, 0x430, 0x440, 0x43E, 0x43B, 0x44C},
       "\xD1\x81\xD0\xB5\xD0\xBA\xD1\x80\xD0\xB5\xD1\x82"},  // Cyrillic
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string stored;
    {
      DialogRun run(Number("old"));
      const std::string typed = c.typed;
      run.Go("5000 type old\n5100 key 9\n5200 type " + typed + "\n5300 key 9\n5400 type " + typed +
             "\n5500 key 13\n");
      stored = run.h.Setting("Password");
      EXPECT_EQ(stored, NumberOfCodes(c.codes));
      EXPECT_TRUE(run.Messages().empty());
    }
    for (const char* word : {c.other, c.typed}) {
      SaverRun saver;
      saver.h.SetSetting("PWProtected", "1");
      saver.h.SetSetting("Password", stored);
      const bool right = word == c.typed;
      saver.Script(std::to_string(kRunning) + " key 65\n26000 type " + word + "\n27000 key 13\n" +
                   (right ? "" : "29000 close\n"));
      bool refused = false;
      saver.h.At(28000, [&] { refused = saver.h.Prog().frmWrongPass.IsLoaded(); });
      EXPECT_EQ(saver.h.Run("/s"), 0);
      EXPECT_EQ(saver.EndedByInput(), right) << word;
      EXPECT_EQ(refused, !right) << word;
    }
  }
}

// After a failed check the lower boxes are empty and the focus is where the
// user has to type again; the old text stays.
TEST(PasswordDialogTest, FailedChecksEmptyTheNewBoxes) {
  struct Case {
    const char* script;
    bool focusInOld;
  } cases[] = {
      {"5000 type olt\n5100 key 9\n5200 type new\n5300 key 9\n5400 type new\n5500 key 13\n", true},
      {"5000 type old\n5100 key 9\n5200 type new\n5300 key 9\n5400 type neW\n5500 key 13\n",
       false},
  };
  for (const Case& c : cases) {
    DialogRun run(Number("old"));
    std::string oldText, newText = "unset", retypeText = "unset";
    bool inOld = false, inNew = false;
    run.h.At(6000, [&] {
      auto& d = run.Dialog();
      oldText = d.txtOld.Text();
      newText = d.txtNew.Text();
      retypeText = d.txtRetype.Text();
      inOld = d.txtOld.HasFocus();
      inNew = d.txtNew.HasFocus();
    });
    run.Go(std::string(c.script) + "7000 key 27\n");
    EXPECT_EQ(oldText, c.focusInOld ? "olt" : "old");
    EXPECT_EQ(newText, "");
    EXPECT_EQ(retypeText, "");
    EXPECT_EQ(inOld, c.focusInOld);
    EXPECT_EQ(inNew, !c.focusInOld);
  }
}

TEST(PasswordDialogTest, EnteringABoxSelectsItsText) {
  DialogRun run(Number("old"));
  int selStart = -1, selLength = -1;
  run.h.At(5500, [&] {
    selStart = run.Dialog().txtOld.SelStart();
    selLength = run.Dialog().txtOld.SelLength();
  });
  // Typing, leaving for the next box and coming back with Shift+Tab.
  run.Go("5000 type abc\n5100 key 9\n5200 keydown 16\n5250 key 9\n5300 keyup 16\n6000 key 27\n");
  EXPECT_EQ(selStart, 0);
  EXPECT_EQ(selLength, 3);
}

}  // namespace
}  // namespace kv::test
