/*
 * Checks the message text ErrorText gives for a runtime error number. Listed numbers have fixed
 * texts, and every number from 1 to 65535 gives one non-empty line. Numbers outside that range
 * raise kErrInvalidArgument instead of returning text.
 */
#include <gtest/gtest.h>

#include "platform/runtime/errors.h"

namespace kv::rt {
namespace {

TEST(ErrorTextTest, KnownNumbersHaveTheirOwnText) {
  struct Case {
    int32_t number;
    const char* text;
  };
  const Case cases[] = {
      {5, "Invalid procedure call or argument"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {11, "Division by zero"},
      {13, "Type mismatch"},
      {53, "File not found"},
      {61, "Disk full"},
      {70, "Permission denied"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {481, "Invalid picture"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.number), c.text) << c.number;
  // 367 and 380 are not in the table above, yet each has a text distinct from the generic text of
  // 1.
  EXPECT_NE(ErrorText(367), ErrorText(1));
  EXPECT_NE(ErrorText(380), ErrorText(1));
}

TEST(ErrorTextTest, EveryNumberInRangeHasOneLineOfText) {
  // All 65535 numbers are tried. ASSERT stops at the first one with empty or multi-line text and
  // names it.
  for (int32_t n = 1; n <= 65535; ++n) {
    std::string text = ErrorText(n);
    ASSERT_FALSE(text.empty()) << n;
    ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos) << n;
  }
  EXPECT_EQ(ErrorText(1), "Application-defined or object-defined error");
  EXPECT_EQ(ErrorText(65535), ErrorText(1));
}

// 0 and 65536 lie just outside the range. The cast values and INT32_MIN are negative as int32_t.
TEST(ErrorTextTest, NumbersOutsideTheRangeRaiseFive) {
  const int32_t outside[] = {0, -1, 65536, static_cast<int32_t>(0x887601C2u),
                             static_cast<int32_t>(0x887601AEu), INT32_MIN, INT32_MAX};
  for (int32_t n : outside) {
    try {
      ErrorText(n);
      ADD_FAILURE() << n << " has a text";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), kErrInvalidArgument) << n;
    }
  }
}

}  // namespace
}  // namespace kv::rt
