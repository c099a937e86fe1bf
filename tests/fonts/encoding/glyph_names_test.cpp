/*
 * Checks the glyph name list and the lookups built on it. A glyph is known by its index in the
 * sorted list: a name is turned into an index, and the index into the list's own text or a Unicode
 * value. The way back from Unicode also yields an index. Misses are part of the contract and
 * differ by function: -1 for an index, an empty text for a name, kNoUnicode for a value.
 */
#include "fonts/encoding/glyph_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(GlyphNames, ListIsSortedByByteValueWithEachNameOnce) {
  // Strictly less rules out duplicates as well as disorder. strcmp compares bytes as unsigned,
  // which is why the name with byte 0xA3 belongs at the end.
  for (int i = 1; i < kGlyphCount; ++i)
    ASSERT_LT(std::strcmp(kGlyphNames[i - 1], kGlyphNames[i]), 0) << kGlyphNames[i - 1] << " / " << kGlyphNames[i];
}

TEST(GlyphNames, LookupsByNameAndIndex) {
  // Each row is checked in both directions, so a name added to the list in front of one of these
  // shifts the indexes expected here.
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"!", 0},
      {"$", 1},
      {".", 10},
      {".notdef", kGlyphNotdef},
      {"0", 12},
      {"\xA3", kGlyphCount - 1},  // the pound sign, a Latin-1 byte, sorts last
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fpGlyphIndex(c.name), c.index) << c.name;
    EXPECT_STREQ(fpGlyphName(c.index), c.name) << c.index;
    EXPECT_EQ(fpGlyphIsKnown(c.name), 1) << c.name;
  }
  // Upper case sorts before lower case.
  EXPECT_LT(fpGlyphIndex("Z"), fpGlyphIndex("a"));
  for (const char* name : {"A", "a", "Euro", "zcaron", "a1", "a206", "apple", "center", "bracelefttbt",
                           "registeredserif", "`", "}", "@"})
    EXPECT_EQ(fpGlyphIsKnown(name), 1) << name;
  // Near misses: another case, a trailing space, "notdef" without its period, and the "a" numbers
  // 80 and 207, which the list does not have. Forms such as uni0041 are not list entries either.
  for (const char* name : {"", "a80", "a207", "G20", "Notdef", "notdef", "\"", "#", "A ", "uni0041"})
    EXPECT_EQ(fpGlyphIndex(name), -1) << name;
  EXPECT_EQ(fpGlyphIndex(nullptr), -1);
  EXPECT_EQ(fpGlyphIsKnown(nullptr), 0);
}

TEST(GlyphNames, IndexesOutsideTheListGiveTheEmptyText) {
  for (int index : {-1, kGlyphCount, kGlyphCount + 1, 1 << 30, -(1 << 30)})
    EXPECT_STREQ(fpGlyphName(index), "") << index;
  EXPECT_STREQ(fpGlyphName(kGlyphCount - 1), "\xA3");
}

TEST(GlyphNames, StdNameIsTheListsOwnCopy) {
  // Same text at another address, so equal pointers prove that the list's copy came back and not
  // the argument.
  std::string copy = "Aacute";
  EXPECT_EQ(fpGlyphStdName(copy.c_str()), fpGlyphName(fpGlyphIndex("Aacute")));
  EXPECT_NE(fpGlyphStdName(copy.c_str()), copy.c_str());
  const char* unknown = "NotInTheList";
  // An unknown name comes back as the caller's own pointer, so it lives only as long as the caller
  // keeps it.
  EXPECT_EQ(fpGlyphStdName(unknown), unknown);
  EXPECT_EQ(fpGlyphStdName(nullptr), nullptr);
}

TEST(GlyphNames, NameCharacters) {
  for (int c : {'a', 'z', 'A', 'Z', '0', '9', '_', '.'}) EXPECT_EQ(fpGlyphIsNameChar(c), 1) << c;
  // 256 + 'a' would pass for an a if the value were cut to a byte; 0xE9 is a Latin-1 letter, but
  // only ASCII ones count.
  for (int c : {int{'-'}, int{' '}, int{'/'}, int{'#'}, int{'('}, 0, 0xE9, -1, 256 + 'a'})
    EXPECT_EQ(fpGlyphIsNameChar(c), 0) << c;
}

TEST(GlyphNames, UnicodeValuesOfNames) {
  const struct {
    const char* name;
    uint16_t unicode;
  } cases[] = {
      {"A", 0x41},         {"AEacute", 0x1FC}, {"Asmall", 0xF761}, {"space", 0x20},   {"Euro", 0x20AC},
      {"fi", 0xFB01},      {"tilde", 0x2DC},   {"bullet", 0x2022}, {"afii10017", 0x410},
      {"apple", 0xF8FF},   {"zcaron", 0x17E},
      // No value: one-character names, .notdef, the "a" numbers, sequences,
      // and the names the Adobe list lacks.
      {"!", kNoUnicode},   {"\xA3", kNoUnicode}, {".notdef", kNoUnicode}, {"a1", kNoUnicode},
      {"dalethatafpatah", kNoUnicode}, {"center", kNoUnicode},
  };
  for (const auto& c : cases) {
    int index = fpGlyphIndex(c.name);
    // Without this check a misspelt name would go unnoticed in the rows without a value, because
    // index -1 gives kNoUnicode as well.
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(fpGlyphUnicode(index), c.unicode) << c.name;
  }
  for (int index : {-1, kGlyphCount, 70000}) EXPECT_EQ(fpGlyphUnicode(index), kNoUnicode) << index;
}

TEST(GlyphNames, GlyphOfAUnicodeValueIsTheFirstName) {
  EXPECT_STREQ(fpGlyphName(fpUnicodeGlyphIndex(0x41)), "A");
  EXPECT_STREQ(fpGlyphName(fpUnicodeGlyphIndex(0x20AC)), "Euro");
  // U+00A0 has two names; the first in the list answers.
  EXPECT_STREQ(fpGlyphName(fpUnicodeGlyphIndex(0xA0)), "nbspace");
  // 0x10000 and 0x12345 do not fit in 16 bits and must be refused, not cut down to a smaller
  // value.
  for (int unicode : {0x4E00, 0xFFFF, -1, 0x10000, 0x12345}) EXPECT_EQ(fpUnicodeGlyphIndex(unicode), -1) << unicode;
  // Every name with a value finds a name with that same value.
  for (const FPGlyphUnicode& pair : kGlyphUnicode)
    ASSERT_EQ(fpGlyphUnicode(fpUnicodeGlyphIndex(pair.unicode)), pair.unicode) << kGlyphNames[pair.glyph];
}

}  // namespace
