/*
 * Exercises input maps, which hold per font settings such as ignore, symbol and hyphen, plus
 * tables that replace character codes. Entries form a linked list whose names may be patterns, and
 * getters fall back to defaults for a font that matches none. The fixture joins the export
 * services before it creates a map, because creation fails without them, and detaches them after
 * the map is freed. Failures are read from the shared error code and message.
 */
#include "core/inputmap/input_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin_layers.h"
#include "export/services/export_services.h"

namespace {

struct MapDeleter {
  void operator()(InputMap* map) const { trvInputMapFree(map); }
};
using MapPtr = std::unique_ptr<InputMap, MapDeleter>;

// Lets a test tell whether a setter added an entry or changed an existing one.
int entryCount(const InputMap* map) {
  int count = 0;
  for (const FontMap* entry = map->entries; entry; entry = entry->next) ++count;
  return count;
}

// `text` as `font` gives it, in a buffer of `size` units; "<failed>" on -1.
std::u16string run(const InputMap* map, const char* font, const std::u16string& text, int size = 32) {
  // The filler makes units that the call counted but did not write show up in a comparison.
  std::u16string out(static_cast<std::size_t>(size), u'#');
  int length = trvInputMapRun(map, font, out.data(), out.data() + size, text.c_str());
  return length < 0 ? u"<failed>" : out.substr(0, static_cast<std::size_t>(length));
}

// Input maps keep their replacement tables in the export library's output maps.
class InputMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(trvExportJoinToolkit(), 0);
    map.reset(trvInputMapCreate());
    ASSERT_TRUE(map) << trvGetErrorMsg();
  }
  void TearDown() override {
    // The map is freed while the services are still joined, because its tables sit in output maps
    // of that library.
    map.reset();
    trvJoinExportServices(nullptr);
  }
  MapPtr map;
};

TEST_F(InputMaps, DefaultEntries) {
  const struct {
    const char* font;
    // For monospace and serif, -1 means that nothing is known about the font, as opposed to 0 for
    // a definite no.
    int ignore, lineBreaks, symbol, monospace, serif;
    char16_t hyphen;
  } cases[] = {
      {"Courier-Bold", 0, 1, 0, 1, 1, '-'},
      {"courier", 0, 1, 0, 1, 1, '-'},
      {"Times-Roman", 0, 0, 0, 0, 1, '-'},
      {"Symbol", 0, 0, 1, 0, 0, '-'},
      {"ZapfDingbats", 0, 0, 1, 0, 0, '-'},
      {"Helvetica", 0, 0, 0, -1, -1, '-'},
      {"EditControl", 1, 0, 0, -1, -1, '-'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trvInputMapGetIgnore(map.get(), c.font), c.ignore) << c.font;
    EXPECT_EQ(trvInputMapGetPreserveLineBreaks(map.get(), c.font), c.lineBreaks) << c.font;
    EXPECT_EQ(trvInputMapGetSymbol(map.get(), c.font), c.symbol) << c.font;
    EXPECT_EQ(trvInputMapGetMonospace(map.get(), c.font), c.monospace) << c.font;
    EXPECT_EQ(trvInputMapGetSerif(map.get(), c.font), c.serif) << c.font;
    EXPECT_EQ(trvInputMapGetGlyphNames(map.get(), c.font), 0) << c.font;
    EXPECT_EQ(trvInputMapGetHyphen(map.get(), c.font), c.hyphen) << c.font;
  }
  const char16_t *open = nullptr, *close = nullptr;
  // The call succeeds for a font without an entry and hands out the default brackets.
  EXPECT_EQ(trvInputMapGetBrackets(map.get(), "Helvetica", &open, &close), 0);
  EXPECT_EQ(std::u16string(open) + close, u"[]");
  EXPECT_EQ(trvInputMapGetOutputMap(map.get(), "Helvetica"), nullptr);
  EXPECT_NE(trvInputMapGetOutputMap(map.get(), "Courier"), nullptr);
}

TEST_F(InputMaps, TheLongestMatchingPatternWins) {
  ASSERT_EQ(trvInputMapSetIgnore(map.get(), "Helvetica-Bold", 1), 0);
  ASSERT_EQ(trvInputMapSetSerif(map.get(), "Helvetica*", 1), 0);
  EXPECT_EQ(entryCount(map.get()), 6);
  EXPECT_EQ(trvInputMapGetIgnore(map.get(), "Helvetica-Bold"), 1);
  // Only the longest match answers, and its gaps are not filled from Helvetica*: the exact entry
  // holds serif 0, so the 1 of the pattern is not seen.
  EXPECT_EQ(trvInputMapGetSerif(map.get(), "Helvetica-Bold"), 0);
  EXPECT_EQ(trvInputMapGetIgnore(map.get(), "Helvetica-Oblique"), 0);
  EXPECT_EQ(trvInputMapGetSerif(map.get(), "Helvetica-Oblique"), 1);
  // A setter on a name that a pattern matches changes that entry.
  ASSERT_EQ(trvInputMapSetSymbol(map.get(), "Helvetica-Narrow", 1), 0);
  EXPECT_EQ(entryCount(map.get()), 6);
  // The star may also stand for no characters, so plain Helvetica reads the flag just set on the
  // Helvetica* entry.
  EXPECT_EQ(trvInputMapGetSymbol(map.get(), "Helvetica"), 1);
}

TEST_F(InputMaps, HyphenNeedsAnEntry) {
  // Unlike the ignore and serif setters, which add an entry for a new font, this one refuses, and
  // the count stays at the 4 default entries.
  EXPECT_EQ(trvInputMapSetHyphen(map.get(), "Helvetica", 0x2010), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Font Map: 'Helvetica'");
  EXPECT_EQ(entryCount(map.get()), 4);
  ASSERT_EQ(trvInputMapSetHyphen(map.get(), "Courier", 0x2010), 0);
  EXPECT_EQ(trvInputMapGetHyphen(map.get(), "Courier-Oblique"), 0x2010);
  // Setting 0 brings back the default hyphen.
  ASSERT_EQ(trvInputMapSetHyphen(map.get(), "Courier", 0), 0);
  EXPECT_EQ(trvInputMapGetHyphen(map.get(), "Courier"), '-');
}

TEST_F(InputMaps, RunThroughTheFontsTable) {
  ASSERT_EQ(trvInputMapSetTable(map.get(), "Wingdings", 'J', u"\u263A"), 0);
  ASSERT_EQ(trvInputMapSetIgnore(map.get(), "Marlett", 1), 0);
  EXPECT_EQ(run(map.get(), "Wingdings", u"aJb"), u"a\u263Ab");
  EXPECT_EQ(run(map.get(), "Marlett", u"abc"), u"");
  EXPECT_EQ(run(map.get(), "Helvetica", u"abc"), u"abc");
  // Three units of text do not fit a buffer of three, so the buffer has to be larger than the
  // result.
  EXPECT_EQ(run(map.get(), "Helvetica", u"abc", 3), u"<failed>");
  EXPECT_EQ(trvGetError(), kErrBufferTooSmall);
  EXPECT_STREQ(trvGetErrorMsg(), "trvInputMapRun");
  char16_t out[8];
  EXPECT_EQ(trvInputMapLookup(map.get(), "Wingdings", 'J', out, 8), 1);
  EXPECT_EQ(out[0], u'\u263A');
  // A code without a replacement gives -1 here, whereas a run copies it unchanged, as with a and b
  // above.
  EXPECT_EQ(trvInputMapLookup(map.get(), "Wingdings", 'K', out, 8), -1);
  EXPECT_EQ(trvInputMapLookup(map.get(), "Helvetica", 'J', out, 8), -1);
}

TEST_F(InputMaps, MergeTakesOverTheOtherMapsEntries) {
  MapPtr other(trvInputMapCreate());
  ASSERT_TRUE(other);
  ASSERT_EQ(trvInputMapSetTable(other.get(), "Wingdings", 'J', u":)"), 0);
  ASSERT_EQ(trvInputMapSetIgnore(other.get(), "Symbol", 1), 0);
  // This works only after the table call above, which has already added the Wingdings entry.
  ASSERT_EQ(trvInputMapSetHyphen(other.get(), "Wingdings", '~'), 0);
  ASSERT_EQ(trvInputMapMerge(map.get(), other.get()), 0);
  // Only Wingdings is new, so 4 entries become 5; the other map's Symbol entry is folded into the
  // existing one.
  EXPECT_EQ(entryCount(map.get()), 5);
  EXPECT_EQ(trvInputMapGetIgnore(map.get(), "Symbol"), 1);
  EXPECT_EQ(trvInputMapGetSymbol(map.get(), "Symbol"), 1);
  EXPECT_EQ(trvInputMapGetHyphen(map.get(), "Wingdings"), '~');
  EXPECT_EQ(run(map.get(), "Wingdings", u"J"), u":)");
}

TEST(InputMapsAlone, NeedTheExportLibrary) {
  // Detaching first keeps the outcome independent of what earlier tests joined.
  trvJoinExportServices(nullptr);
  EXPECT_EQ(trvInputMapCreate(), nullptr);
  EXPECT_EQ(trvGetError(), kErrNotAvailable);
}

}  // namespace
