/*
 * Sets error codes and messages and checks the three ways to read them: the code, the formatted
 * message and the generic text of the code.
 */
#include "core/base/error_status.h"

#include <gtest/gtest.h>

#include <string>

TEST(ErrorStatus, NullFormatLeavesEmptyMessage) {
  trvSetError(kErrOutOfMemory, nullptr);
  EXPECT_EQ(trvGetError(), 4);
  EXPECT_STREQ(trvGetErrorMsg(), "");
  EXPECT_STREQ(trvErrorString(), "Out of memory");
}

TEST(ErrorStatus, ClearKeepsLastGenericText) {
  trvSetError(kErrSyntax, "bad %s at %d", "token", 7);
  EXPECT_STREQ(trvGetErrorMsg(), "bad token at 7");
  EXPECT_STREQ(trvErrorString(), "Syntax error");
  // The generic text outlives the clearing, so trvGetError, not trvErrorString, tells whether an
  // error is pending.
  trvClearError();
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_STREQ(trvGetErrorMsg(), "");
  EXPECT_STREQ(trvErrorString(), "Syntax error");
}

TEST(ErrorStatus, UnlistedCodesAreUnknown) {
  // The listed codes have gaps: 38 and 41 are unknown although 40 between them has a text.
  for (int code : {37, 38, 41, 1000, -1}) {
    trvSetError(code, nullptr);
    EXPECT_STREQ(trvErrorString(), "(Unknown)") << code;
  }
  trvSetError(40, nullptr);
  EXPECT_STREQ(trvErrorString(), "Permission denied");
}

TEST(ErrorStatus, LongMessageIsCutNotOverrun) {
  std::string longText(5000, 'x');
  trvSetError(kErrLimitCheck, "%s", longText.c_str());
  EXPECT_EQ(std::string(trvGetErrorMsg()).size(), static_cast<size_t>(kErrorMessageSize - 1));
}
