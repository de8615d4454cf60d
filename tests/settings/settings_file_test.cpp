/*
 * Checks how SettingsFile parses, looks up, edits and serializes INI text. A hand-edited text with
 * mixed line ends, comments, bad bytes, an embedded NUL, duplicates and a broken header shows
 * which keys stay readable and that edits leave all other bytes untouched. Pairs of awkward names
 * and values must survive a serialize and reparse, and the last two tests pin down the written
 * escapes and the nameless section before the first header.
 */
#include "platform/settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::settings {
namespace {

using namespace std::string_literals;

// A hand-edited file: CRLF and LF mixed, junk, comments, bad bytes, a NUL,
// duplicates, a broken header and no final newline.
const std::string kJunk =
    "garbage line without equals\r\n"
    "top=before any header\n"
    "[Preferences]\r\n"
    "Volume=3000\r\n"
    "; Volume=1\n"
    "# SceneMinutes=2\n"
    "\xff\xfe\x80 bad bytes\n"
    "  SceneMinutes = 5\n"
    "volume=9999\n"
    "[broken header\n"
    "Nul\0Key=a\0b\n"s
    "=empty key\n"
    "Path=C:\\Saver\\\n"
    "Raw=C:\\new\\tab\\\n"
    "\n"
    "[Other]\n"
    "Volume=1\n"
    "  [ Preferences ]  \n"
    "Thunder=1\n"
    "FirstScene=3"s;

TEST(SettingsFileTest, HandEditedFileYieldsEveryReadableKey) {
  SettingsFile file = SettingsFile::Parse(kJunk);
  struct Case {
    std::string section, key;
    std::optional<std::string> value;
  };
  // Lines starting with ';' or '#' and the broken header give no key; keys after the broken header
  // stay in Preferences, and a padded "  [ Preferences ]  " header reopens it; in Raw only \n is
  // decoded, \t stays literal.
  const Case cases[] = {
      {"", "top", "before any header"},
      {"Preferences", "Volume", "3000"},     // first of the duplicates wins
      {"PREFERENCES", "vOLUME", "3000"},     // names ignore letter case
      {"Preferences", "SceneMinutes", " 5"}, // blanks trimmed from names only
      {"Preferences", "Nul\0Key"s, "a\0b"s},
      {"Preferences", "", "empty key"},
      {"Preferences", "Path", "C:\\Saver\\"},  // unknown escapes stay literal
      {"Preferences", "Raw", "C:\n" "ew\\tab\\"},
      {"Preferences", "Thunder", "1"},       // the section appears twice
      {"Preferences", "FirstScene", "3"},    // no final newline
      {"Other", "Volume", "1"},
      {"Preferences", "; Volume", std::nullopt},
      {"Preferences", "[broken header", std::nullopt},
      {"broken header", "Nul\0Key"s, std::nullopt},
      {"Missing", "Volume", std::nullopt},
  };
  // A nullopt value means Get must report the key as absent rather than as an empty string.
  for (const Case& c : cases) {
    EXPECT_EQ(file.Get(c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
  }
}

TEST(SettingsFileTest, RewriteKeepsEveryOtherLineByteForByte) {
  SettingsFile file = SettingsFile::Parse(kJunk);
  file.Set("preferences", "VOLUME", "4000");  // replaces the first, keeps its spelling and CRLF
  file.Set("Preferences", "Sound", "1");      // new key after the section's last key
  file.Set("Fresh", "Key", "v");              // new section at the end
  std::string expected = kJunk;
  // 11 is the length of "Volume=3000"; only those bytes change and the line's CRLF stays.
  expected.replace(expected.find("Volume=3000"), 11, "Volume=4000");
  // The new key goes after Raw, the last key of the first Preferences block, and ends in LF, not
  // in the CRLF some lines use.
  size_t afterRaw = expected.find("\n", expected.find("Raw=")) + 1;
  expected.insert(afterRaw, "Sound=1\n");
  // kJunk has no final newline, so a newline is written first, then the new section.
  expected += "\n[Fresh]\nKey=v\n";
  EXPECT_EQ(file.Serialize(), expected);
}

TEST(SettingsFileTest, AwkwardNamesAndValuesRoundTrip) {
  const std::string texts[] = {
      "",          "plain",       "back\\slash\\", "line\nfeed",  "carriage\rreturn", "\r\n",
      "a=b=c",     "[bracket",    "bracket]",      ";semicolon",  "#hash",            " lead",
      "trail\t",   " ",           "\\x41",         "\\n literal", "nul\0byte"s,       "\xff\xfe",
      "[x]",       "=",           "ünïcødé",       "\\",          "x\\",              "\t[ y ]\t",
  };
  // All 24 by 24 pairs serve as section and key and as value; each pair starts from a fresh parse,
  // so one pair cannot affect another.
  for (const std::string& name : texts) {
    for (const std::string& value : texts) {
      SettingsFile file = SettingsFile::Parse("[S]\nother=1\n");
      file.Set(name, name, value);
      SettingsFile reread = SettingsFile::Parse(file.Serialize());
      ASSERT_EQ(reread.Get(name, name), value) << "name '" << name << "' value '" << value << "'";
      ASSERT_EQ(reread.Get("S", "other"), "1") << "name '" << name << "'";
      // Exactly two entries after the reparse: no text may split into extra keys or merge with the
      // existing one.
      ASSERT_EQ(reread.Entries().size(), 2u) << "name '" << name << "'";
    }
  }
}

TEST(SettingsFileTest, ValuesUseTheThreeEscapesOnly) {
  SettingsFile file;
  file.Set("Preferences", "Path", "C:\\Saver\\");
  file.Set("Preferences", "Text", "a\nb\rc=d[e]");
  file.Set("Preferences", "we=ird", "x");
  // In values, backslash, LF and CR are written as \\, \n and \r, while '=' and brackets stay as
  // they are; an '=' in a key is written as \x3D.
  EXPECT_EQ(file.Serialize(),
            "[Preferences]\n"
            "Path=C:\\\\Saver\\\\\n"
            "Text=a\\nb\\rc=d[e]\n"
            "we\\x3Dird=x\n");
}

TEST(SettingsFileTest, EmptySectionLivesBeforeTheFirstHeader) {
  SettingsFile file = SettingsFile::Parse("[A]\nk=1\n");
  file.Set("", "top", "t");
  // A key of the nameless section is written before the first header, where the parser looks for
  // it.
  EXPECT_EQ(file.Serialize(), "top=t\n[A]\nk=1\n");
  EXPECT_EQ(SettingsFile::Parse(file.Serialize()).Get("", "top"), "t");
}

}  // namespace
}  // namespace kv::settings
