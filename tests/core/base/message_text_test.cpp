/*
 * Checks how UTF-16 text and character strings become printable ASCII for messages: plain
 * characters stay, other units up to 0xFF turn into octal escapes, and larger ones into hex in
 * angle brackets.
 */
#include "core/base/message_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(MessageText, RendersUnits) {
  EXPECT_STREQ(istrtocStatic(u"a\u20ac\t"), "a<20ac>\\011");
  EXPECT_STREQ(istrtocStatic(u"~\x7f\u00ff\u0100 "), "~\\177\\377<0100> ");
  EXPECT_STREQ(istrtocStatic(nullptr), "");
  EXPECT_STREQ(istrtocStatic(u""), "");
}

TEST(MessageText, StopsBeforeFiveHundredCharacters) {
  // The result holds at most 499 characters and the terminator, so 101 of these are cut.
  const std::u16string plain(600, u'x');
  EXPECT_EQ(std::string(istrtocStatic(plain.c_str())), std::string(499, 'x'));
  // 497 plain characters leave no room for a six-character unit, nor anything after it.
  const std::u16string mixed = std::u16string(497, u'y') + u"\u20acz";
  EXPECT_EQ(std::string(istrtocStatic(mixed.c_str())), std::string(497, 'y'));
}

TEST(MessageText, BuffersAreSeparate) {
  std::vector<unsigned char> block(fpCharStringSize(3));
  auto* chars = reinterpret_cast<FPCharString*>(block.data());
  chars->count = 3;
  const uint16_t codes[] = {'H', 0x0416, 1};
  for (int i = 0; i < 3; ++i) chars->entries[i] = {codes[i], 0, 0, 0, 0};
  // Kept across the next call to show that each function writes to its own static buffer.
  const char* fromIstr = istrtocStatic(u"kept");
  EXPECT_STREQ(fpCharStringtocStatic(chars), "H<0416>\\001");
  EXPECT_STREQ(fromIstr, "kept");
  EXPECT_STREQ(fpCharStringtocStatic(nullptr), "");
}
