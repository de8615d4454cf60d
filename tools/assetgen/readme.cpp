// readme.wri: the saver's short readme, plain text with CR LF line ends so
// any word processor or text editor opens it.
#include <string>

#include "tools/assetgen/registry.h"

namespace assetgen {

namespace {

// One entry per line of the readme, with no line ends; an empty string becomes a blank line. The
// text describes the saver's keys, settings ranges and install directory, so edits here change
// what users are told.
constexpr const char* kLines[] = {
    "The Unofficial Kravex Screen Saver",
    "==================================",
    "",
    "A full-screen animated screen saver: five scenes from a dark fortress, shown",
    "one after another. Lightning over the courtyard, a lava pit that bursts, souls",
    "in their niches, a swirling portal, a runner who teleports in and fires; a crypt with",
    "a restless zombie; a cavern with moving platforms; a machine room; a chamber",
    "where something large is breathing. Each scene has its own background sounds.",
    "",
    "While the saver runs",
    "--------------------",
    "  Any key, a mouse click or a mouse movement ends the saver (after the",
    "  password, when password protection is on).",
    "  Keypad minus (-)   turns the volume down.",
    "  Keypad plus (+)    turns the volume up.",
    "  Keypad star (*)    goes on to the next scene at once.",
    "",
    "Settings",
    "--------",
    "Open the saver's settings with the command",
    "  kravexsaver /c",
    "(build/kravexsaver /c in the folder where the saver was built).",
    "A fresh install starts with sound off and the volume at its minimum: tick",
    "Enable Sounds and the sounds you want, move the Volume slider up, press OK.",
    "",
    "  Enable Sounds                   all sound on or off.",
    "  Volume                          the slider sets the loudness of every sound.",
    "  Background Noises               the looping sound of each scene.",
    "  Thunder                         thunder with the lightning of scene 1.",
    "  Other Sounds                    every other effect: teleports, gunshots, the",
    "                                  gate between scenes, the zombie, the alarm.",
    "  Minutes Between Scene Changes   1 to 60.",
    "  Begin With Scene Number         the first scene shown, 1 to 5.",
    "  Disable Bitmap Stretching       draw the scenes at 640 x 480 in the middle of",
    "                                  the screen instead of stretching them.",
    "  Help                            opens this file.",
    "  About                           shows the version.",
    "",
    "Setting a password",
    "------------------",
    "1. In the settings, tick \"Password Protected\".",
    "2. Press \"Set Password...\". Type the old password (the box is empty and",
    "   disabled when none is set yet), then the new one twice, and press OK.",
    "   A password is up to 20 characters; letter case counts. Leave the new",
    "   password empty to remove it.",
    "3. Press OK in the settings to keep the protection setting.",
    "While the saver runs with protection on, ending it asks for the password; a",
    "wrong password leaves the saver running.",
    "",
    "Installing",
    "----------",
    "Run kravexsaver-install [DIR] once. It copies the pictures, sounds and this",
    "file into DIR (by default ~/.local/share/kravexsaver/) and records that",
    "directory in the saver's settings as its Path.",
    "",
    "Everything in the saver's install directory was drawn and synthesised by its",
    "own generator; it is free to copy along with the saver.",
};

// Joins the lines with CR LF after every entry, including the last, so the text always ends with a
// line break.
std::string Text() {
  std::string s;
  for (const char* line : kLines) s += std::string(line) + "\r\n";
  return s;
}

}  // namespace

// Registers the text under the name readme.wri; Text runs only when the registry's user calls the
// TextOutput's make.
void AddReadme(Registry& r) { r.AddText({"readme.wri", Text}); }

}  // namespace assetgen
