// The password number.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "password/calc_passnum.h"
#include "platform/runtime/code_page.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

class PassnumTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Start(); }
  Harness h;
};

TEST_F(PassnumTest, EmptyIsZeroAndEveryCharacterAddsCodeSquaredTimesPosition) {
  EXPECT_EQ(CalcPassnum(""), 0);
  EXPECT_EQ(CalcPassnum("A"), 65 * 65);
  EXPECT_EQ(CalcPassnum("AB"), 65 * 65 + 2 * 66 * 66);
  EXPECT_EQ(h.State().gsLastProc, "CalcPassnum");
}

TEST_F(PassnumTest, PrefixesAreSmallerCaseAndOrderCount) {
  const std::string text = "Kravex 1999!";
  for (size_t n = 1; n < text.size(); ++n)
    EXPECT_LT(CalcPassnum(text.substr(0, n - 1)), CalcPassnum(text.substr(0, n))) << n;
  EXPECT_NE(CalcPassnum("secret"), CalcPassnum("Secret"));
  EXPECT_NE(CalcPassnum("secret"), CalcPassnum("secreT"));
  EXPECT_NE(CalcPassnum("ab"), CalcPassnum("ba"));
}

TEST_F(PassnumTest, TwentyCharactersOfCode255FitWithRoomToSpare) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "\xC3\xBF";  // U+00FF, code 255
  const int32_t n = CalcPassnum(text);
  EXPECT_EQ(n, 210 * 255 * 255);
  EXPECT_LT(n, std::numeric_limits<int32_t>::max());
}

// A character of the code page counts by its code there, as it always has;
// any other by a code of its own above 255, from its code point.
TEST_F(PassnumTest, CodesOfTheCharacters) {
  struct Case {
    const char* text;
    int64_t code;
  } cases[] = {
      {"\xC3\xA9", 0xE9},             // e acute, the same code in both
      {"\xE2\x82\xAC", 0x80},         // the euro sign
      {"\xE2\x80\x94", 0x97},         // em dash
      {"\xC2\x81", 0x81},             // an unassigned byte keeps its code
      {"?", '?'},
      {"\xCE\xA9", 0x3A9},            // Greek omega: its code point
      {"\xD0\xAF", 0x42F},            // Cyrillic ya
      {"\xE0\xB1\xBD", 3197},         // U+0C7D, the largest code
      {"\xE0\xB1\xBE", 256},          // U+0C7E wraps around to the first
      {"\xF0\x9F\x98\x80", 2006},     // U+1F600: 256 + (0x1F600 - 256) % 2942
      {"\xC2\x80", 3070},             // U+0080, whose byte is the euro's: wraps from below
      {"\xFF", '?'},                  // malformed UTF-8
      {"\xC3", '?'},                  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CalcPassnum(c.text), c.code * c.code);
  }
}

// No code is larger than the one whose full box still fits the stored
// number, and none of a character outside the page falls among the page's.
TEST_F(PassnumTest, EveryCharacterCountsInsideTheRangeAndAFullBoxFits) {
  int32_t largest = 0;
  int outsideBelow256 = 0;
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    const int32_t code = PasswordCode(ch);
    largest = std::max(largest, code);
    const bool inPage = rt::AnsiCode(ch) != rt::kUnmappableCode || ch == '?';
    if (!inPage && code < kFirstOwnCode) ++outsideBelow256;
  }
  EXPECT_EQ(largest, kLargestPasswordCode);
  EXPECT_EQ(outsideBelow256, 0);
  std::string fullBox;
  for (int i = 0; i < kMaxPasswordLength; ++i) fullBox += "\xE0\xB1\xBD";  // U+0C7D
  EXPECT_EQ(CalcPassnum(fullBox), 3197 * 3197 * 210);
  EXPECT_LE(int64_t{3197} * 3197 * 210, std::numeric_limits<int32_t>::max());
  EXPECT_GT(int64_t{3198} * 3198 * 210, std::numeric_limits<int32_t>::max());
}

// Within one alphabet no two letters share a code, also where the code
// points wrap around.
TEST_F(PassnumTest, LettersOfOneAlphabetStayApart) {
  struct Block {
    const char* name;
    char32_t first, last;
  } blocks[] = {{"Greek", 0x370, 0x3FF},    {"Cyrillic", 0x400, 0x52F}, {"Hebrew", 0x590, 0x5FF},
                {"Arabic", 0x600, 0x6FF},   {"Devanagari", 0x900, 0x97F}, {"Thai", 0xE00, 0xE7F},
                {"Georgian", 0x10A0, 0x10FF}, {"Hangul Jamo", 0x1100, 0x11FF},
                {"Hiragana", 0x3040, 0x309F}, {"Katakana", 0x30A0, 0x30FF}};
  for (const Block& b : blocks) {
    std::set<int32_t> codes;
    for (char32_t ch = b.first; ch <= b.last; ++ch) {
      if (rt::AnsiCode(ch) == rt::kUnmappableCode) codes.insert(PasswordCode(ch));
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(b.last - b.first + 1)) << b.name;
  }
}

}  // namespace
}  // namespace kv::test
