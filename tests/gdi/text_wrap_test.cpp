#include <gtest/gtest.h>

#include "platform/gdi/text_wrap.h"

namespace kv::gdi {
namespace {

// One unit per code point makes the expected breaks easy to read.
int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

struct WrapCase {
  const char* text;
  int width;
  std::vector<std::string> lines;
};

TEST(WrapLines, BreaksAtBlanksLineEndsAndInsideLongWords) {
  const WrapCase cases[] = {
      {"", 10, {""}},
      {"fits", 10, {"fits"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 8, {"one two", "three"}},
      {"one  two", 4, {"one", "two"}},             // the blanks at a break vanish
      {"one  two", 8, {"one  two"}},               // blanks inside a line stay
      {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
      {"ab abcdefg", 4, {"ab", "abcd", "efg"}},
      {"a\r\nb\rc\nd", 10, {"a", "b", "c", "d"}},
      {"a\n\nb", 10, {"a", "", "b"}},
      {"a\n", 10, {"a", ""}},
      {"line one\r\nand line two", 8, {"line one", "and line", "two"}},
      {"trailing   ", 8, {"trailing"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},  // never splits a code point
      {"wide", 0, {"wide"}},
      {"x", 0, {"x"}},
      {"abc", 1, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapLines(c.text, c.width, CodePoints), c.lines) << '"' << c.text << "\" in " << c.width;
  }
}

}  // namespace
}  // namespace kv::gdi
