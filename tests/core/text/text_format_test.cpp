/*
 * Checks display names for fonts, the hex form of unsafe bytes and the length of a vector.
 */
#include "core/text/text_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/vector_math.h"

TEST(FontDisplayName, SpacesBeforeCapitals) {
  // A space goes in only between a small letter and a capital, so ABCFont stays whole, and the
  // name ends at the first comma.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"TimesNewRoman", "Times New Roman"},
      {"TimesNewRoman,Bold", "Times New Roman"},
      {"Arial-BoldMT", "Arial-Bold MT"},
      {"ABCFont", "ABCFont"},
      {"lowerUpper", "lower Upper"},
      {"Caf\xE9\xC9t\xE9", "Caf\xE9 \xC9t\xE9"},
      {",Bold", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(fontDisplayName(c.in), c.out) << c.in;
}

TEST(FontDisplayName, LongNamesAreCutNotOverrun) {
  std::string name;
  // The name is 400 characters long before a single space is added.
  for (int i = 0; i < 200; ++i) name += "aB";
  const char* shown = fontDisplayName(name.c_str());
  EXPECT_EQ(std::strlen(shown), kFontDisplayNameSize - 1);
  EXPECT_EQ(std::string(shown, 6), "a Ba B");
}

TEST(HttpSafe, HexForUnsafeBytes) {
  // An unsafe byte becomes two hex digits with no mark before them: 0x01 gives 01. The tilde is
  // kept, but 0x7F just after it is not.
  char* safe = httpSafe("caf\xE9 ok\x01~\x7F");
  ASSERT_NE(safe, nullptr);
  EXPECT_STREQ(safe, "cafe9 ok01~7f");
  std::free(safe);
  EXPECT_EQ(httpSafe(nullptr), nullptr);
}

TEST(HttpSafe, OutOfMemory) {
  trvSetAllocationLimit(0);
  EXPECT_EQ(httpSafe("x"), nullptr);
  // Taking the limit off leaves the recorded error in place to be read.
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "httpSafe");
}

TEST(VectorLength, Pythagoras) {
  EXPECT_FLOAT_EQ(vectorLength(3.0f, 4.0f), 5.0f);
  EXPECT_FLOAT_EQ(vectorLength(-5.0f, 12.0f), 13.0f);
  EXPECT_FLOAT_EQ(vectorLength(0.0f, 0.0f), 0.0f);
}
