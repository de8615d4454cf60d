// The password number.

#include <gtest/gtest.h>

#include <limits>

#include "password/calc_passnum.h"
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

// Characters are counted by their code in the single-byte code page.
TEST_F(PassnumTest, CodePageOfTheCharacters) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"\xC3\xA9", 0xE9},      // e acute, the same code in both
      {"\xE2\x82\xAC", 0x80},  // the euro sign
      {"\xE2\x80\x94", 0x97},  // em dash
      {"\xC2\x81", 0x81},      // an unassigned byte keeps its code
      {"\xCE\xA9", '?'},       // Greek omega: not in the code page
      {"\xF0\x9F\x98\x80", '?'},
      {"\xFF", '?'},           // malformed UTF-8
      {"\xC3", '?'},           // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CalcPassnum(c.text), c.code * c.code);
  }
}

}  // namespace
}  // namespace kv::test
