/*
 * Checks an output map by setting replacements for single UTF-16 codes and reading back the text
 * written through it. Most tests create a fresh map, change it and pass a sample through the
 * helper, which gives the marker "<failed>" when the text does not fit. Others call the lookup
 * directly, which answers -1 for a code without a replacement. Errors are read from the returned
 * code or from the shared error status right after the failing call.
 */
#include "export/outmap/output_map.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "export_record.h"

namespace folvo::test {
namespace {

// `text` written through `map` into a buffer of `size` units; "<failed>" on -1.
std::u16string written(OutputMap* map, const std::u16string& text, int size = 64) {
  // Filled with '#' so that a length reported too long shows up as stray marks in the comparison.
  std::u16string out(static_cast<std::size_t>(size), u'#');
  int length = trvOutputMapText(map, out.data(), out.data() + size, text.c_str());
  return length < 0 ? u"<failed>" : out.substr(0, static_cast<std::size_t>(length));
}

TEST(OutputMap, NewMapWritesOnlyFFFEAsASpace) {
  MapPtr map(trvOutputMapCreate());
  ASSERT_TRUE(map);
  EXPECT_EQ(written(map.get(), u"a\uFFFEb<\u20ac\uFFFD"), u"a b<\u20ac\uFFFD");
  // Without a map the text is copied as it stands, U+FFFE included.
  EXPECT_EQ(written(nullptr, u"a\uFFFEb"), u"a\uFFFEb");
}

TEST(OutputMap, ReplacementsOfDirectAndExtraCodes) {
  MapPtr map(trvOutputMapCreate());
  ASSERT_EQ(trvOutputMapSet(map.get(), '<', u"&lt;"), 0);
  ASSERT_EQ(trvOutputMapSet(map.get(), 0xFB01, u"fi"), 0);
  // Setting a code again replaces its text. An empty text, as for 'x' below, removes the character
  // from the output, whereas a null one later takes the replacement away and lets the character
  // through.
  ASSERT_EQ(trvOutputMapSet(map.get(), 0xFB01, u"FI"), 0);
  ASSERT_EQ(trvOutputMapSet(map.get(), 'x', u""), 0);
  EXPECT_EQ(written(map.get(), u"<\uFB01x>"), u"&lt;FI>");
  ASSERT_EQ(trvOutputMapSet(map.get(), '<', nullptr), 0);
  ASSERT_EQ(trvOutputMapSet(map.get(), 0xFB01, nullptr), 0);
  EXPECT_EQ(written(map.get(), u"<\uFB01"), u"<\uFB01");
  EXPECT_EQ(trvOutputMapSet(map.get(), 0x10000, u"x"), kErrInvalidArgument);
}

TEST(OutputMap, UnmappableCharacterTakesCodeZerosText) {
  MapPtr map(trvOutputMapCreate());
  ASSERT_EQ(trvOutputMapSet(map.get(), 0, u"?"), 0);
  EXPECT_EQ(written(map.get(), u"a\uFFFDb"), u"a?b");
  char16_t out[8];
  // Only writing falls back to code 0; the lookup reports U+FFFD as having no replacement.
  EXPECT_EQ(trvOutputMapLookup(map.get(), 0xFFFD, out, 8), -1);
}

TEST(OutputMap, ExtraCodesStopAt255ButStayReplaceable) {
  MapPtr map(trvOutputMapCreate());  // U+FFFE is the first extra code
  // 254 codes, 0x400 to 0x4FD, join U+FFFE to make 255, so the next new code is refused.
  for (int code = 0x400; code < 0x400 + 254; ++code) ASSERT_EQ(trvOutputMapSet(map.get(), code, u"e"), 0);
  EXPECT_EQ(trvOutputMapSet(map.get(), 0x600, u"e"), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Max number of Unicode mapping exceeded");
  EXPECT_EQ(trvOutputMapSet(map.get(), 0x400, u"again"), 0);
  EXPECT_EQ(written(map.get(), u"\u0400"), u"again");
}

TEST(OutputMap, TextThatDoesNotFitFailsWhole) {
  MapPtr map(trvOutputMapCreate());
  ASSERT_EQ(trvOutputMapSet(map.get(), '&', u"&amp;"), 0);
  // "a&amp;" has 6 units and needs a seventh for the terminator, hence success with 7 and failure
  // with 6.
  EXPECT_EQ(written(map.get(), u"a&", 7), u"a&amp;");
  EXPECT_EQ(written(map.get(), u"a&", 6), u"<failed>");
  EXPECT_EQ(trvGetError(), kErrBufferTooSmall);
  EXPECT_STREQ(trvGetErrorMsg(), "Output mapping ran out of space");
  EXPECT_EQ(written(nullptr, u"abc", 3), u"<failed>");
}

TEST(OutputMap, LookupCutsToTheBuffer) {
  MapPtr map(trvOutputMapCreate());
  ASSERT_EQ(trvOutputMapSet(map.get(), 0x2026, u"..."), 0);
  char16_t out[3];
  // Three units hold two dots and the terminator; the result counts only the characters kept.
  EXPECT_EQ(trvOutputMapLookup(map.get(), 0x2026, out, 3), 2);
  EXPECT_EQ(std::u16string(out), u"..");
  EXPECT_EQ(trvOutputMapLookup(map.get(), 'a', out, 3), -1);
}

TEST(OutputMap, CaseModes) {
  MapPtr map(trvOutputMapCreate());
  ASSERT_EQ(trvOutputMapSet(map.get(), 'A', u"[a]"), 0);
  ASSERT_EQ(trvOutputMapSetCaseMode(map.get(), 1), 0);
  // Case is changed before the lookup: 'a' becomes 'A' and finds its replacement, whose own letter
  // stays small.
  EXPECT_EQ(written(map.get(), u"abc"), u"[a]BC");
  ASSERT_EQ(trvOutputMapSetCaseMode(map.get(), 2), 0);
  EXPECT_EQ(written(map.get(), u"XYZ"), u"xyz");
  EXPECT_EQ(trvOutputMapSetCaseMode(map.get(), 4), kErrInvalidArgument);
  EXPECT_STREQ(trvGetErrorMsg(), "Case mode invalid");
}

TEST(OutputMap, MergeCopiesEveryReplacement) {
  MapPtr target(trvOutputMapCreate()), source(trvOutputMapCreate());
  ASSERT_EQ(trvOutputMapSet(target.get(), '<', u"lt"), 0);
  ASSERT_EQ(trvOutputMapSet(target.get(), '>', u"gt"), 0);
  ASSERT_EQ(trvOutputMapSet(source.get(), '<', u"&lt;"), 0);
  ASSERT_EQ(trvOutputMapSet(source.get(), 0x2014, u"--"), 0);
  ASSERT_EQ(trvOutputMapMerge(target.get(), source.get()), 0);
  // The source wins for '<', which both maps set, and '>' survives because the source has no text
  // for it.
  EXPECT_EQ(written(target.get(), u"<>\u2014\uFFFE"), u"&lt;gt-- ");
}

}  // namespace
}  // namespace folvo::test
