// The export formats' output maps on sample texts, the map's other forms
// and its case modes written through a sink.
#include "export/outmap/export_output_map.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "export/sinks/mem_nozzle.h"
#include "export_record.h"

namespace folvo::test {
namespace {

std::u16string through(OutputMap* map, const std::u16string& text) {
  std::u16string out(512, u'#');
  const int length = trvOutputMapText(map, out.data(), out.data() + out.size(), text.c_str());
  return length < 0 ? u"<failed>" : out.substr(0, static_cast<std::size_t>(length));
}

struct MapCase {
  ExportMapTable table;
  std::u16string text;
  std::u16string expected;
};

TEST(ExportOutputMaps, FormatTablesOnSampleTexts) {
  const MapCase cases[] = {
      {kExportMapHtmlEntities, u"a<b & \u00e9", u"a&lt;b &amp; &eacute;"},
      {kExportMapHtmlEntities, u"\"\u00a9\u00b2\u00bd\u00c2\u00ed", u"&quot;&copy;<small><sup>2</sup></small>"
                                                                     u"<small><sup>1</sup></small>/<small>2</small>\u00c2\u00ed"},
      {kExportMapHtmlEntities, u"\u00d0\u00f0\u0192", u"&ETH;&eth;&fnof;"},
      {kExportMapHtmlEntities, u"\ufb01\u2014\u2026\u20ac\u2122", u"fi&mdash;...&euro;<sup><small>TM</small></sup>"},
      {kExportMapHtml, u"a<b & \u00e9\u02bc", u"a&lt;b &amp; \u00e9&#x2019;"},
      {kExportMapRtf, u"\u00e9{", u"\\uc1\\u233\\'e9\\{"},
      {kExportMapRtf, u"a\\b}\u00ff", u"a\\\\b\\}\\uc1\\u255\\'ff"},
      {kExportMapText, u"\u2013\u20ac\u2153\u216b\u2122x", u"\u0096\u0080" u"1/3XII\u0099x"},
      {kExportMapText, u"\u2034\u2103\ufb05", u"\u0092\u0092\u0092\u00b0" u"Cft"},
      {kExportMapEncodedText, u"\u2013\ufb01", u"\u2013\ufb01"},
      // Line feeds and every control code are blanks; U+FFFD takes code 0's text.
      {kExportMapText, u"a\nb\tc\x01\ufffd", u"a b c  "},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    MapPtr map(createExportOutputMap(c.table));
    ASSERT_TRUE(map);
    EXPECT_EQ(utf8(through(map.get(), c.text)), utf8(c.expected));
  }
}

TEST(ExportOutputMaps, SylkRowsFollowTheTextTable) {
  MapPtr map(createExportOutputMap(kExportMapText));
  ASSERT_EQ(addExportMapRows(map.get(), kExportMapSylk), 0);
  // A line feed joins two lines of a cell with a space, on the record's
  // line; quotation marks stay single (SylkProbe reads them back).
  EXPECT_EQ(utf8(through(map.get(), u"a;b\"c\nd\u2013")), utf8(u"a;;b\"c d\u0096"));
}

TEST(ExportOutputMaps, LigatureMapAndPlainCopies) {
  MapPtr map(trvOutputMapCreateLigatures());
  ASSERT_TRUE(map);
  EXPECT_EQ(utf8(through(map.get(), u"\ufb03x\u0153\u01e2\u2019")), "ffixoeAE'");
  ASSERT_EQ(trvOutputMapSetC(map.get(), 0, "?"), 0);
  EXPECT_EQ(utf8(taken(trvOutputMapString(map.get(), u"\ufb04\ufffd"))), "ffl\xef\xbf\xbd") << "U+FFFD only looked up";
  ASSERT_EQ(trvOutputMapSetC(map.get(), 'L', "0123456789abcdef"), 0);
  EXPECT_EQ(utf8(taken(trvOutputMapString(map.get(), u"L."))), "0123456789a.");
}

TEST(ExportOutputMaps, EightBitEntriesStopAtOneHundredCharacters) {
  MapPtr map(trvOutputMapCreate());
  EXPECT_EQ(trvOutputMapSetC(map.get(), 'a', std::string(99, 'x').c_str()), 0);
  EXPECT_EQ(trvOutputMapSetC(map.get(), 'a', std::string(100, 'y').c_str()), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "CHAR MAP entry too long");
  EXPECT_EQ(utf8(through(map.get(), u"a")), std::string(99, 'x'));
  EXPECT_EQ(trvOutputMapSetC(map.get(), 0xE9, "\xe9\xe8"), 0) << "bytes are characters";
  EXPECT_EQ(utf8(through(map.get(), u"\u00e9")), "\xc3\xa9\xc3\xa8");
}

TEST(ExportOutputMaps, ExtraSlotsOverflowOnTheTablesToo) {
  MapPtr map(createExportOutputMap(kExportMapHtmlEntities));
  int added = 0;
  for (int code = 0x3000; added < 300; ++code, ++added)
    if (trvOutputMapSet(map.get(), code, u"z") != 0) break;
  EXPECT_EQ(map->extraCount, kOutputMapExtraCapacity);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
  EXPECT_EQ(trvOutputMapSetC(map.get(), 0x2014, "--"), 0) << "a stored code can still change";
  EXPECT_EQ(utf8(through(map.get(), u"\u2014")), "--");
}

// Writing through a map into a memory sink, as the export writes.
class MapWrite : public ::testing::Test {
 protected:
  void SetUp() override { sink_ = trvMemNozzleCreate(1); }
  void TearDown() override { sink_->close(sink_); }
  std::string collected() {
    int length = 0;
    return utf8(taken(trvMemNozzleGetText(sink_, &length)));
  }
  Nozzle* sink_ = nullptr;
};

TEST_F(MapWrite, CaseModesAcrossTexts) {
  MapPtr map(createExportOutputMap(kExportMapHtmlEntities));
  ASSERT_EQ(trvOutputMapSetCaseMode(map.get(), 3), 0);
  for (const char16_t* text : {u"the end of", u" the wor", u"ld <\u00e9t\u00e9>"})
    ASSERT_EQ(trvOutputMapWrite(map.get(), sink_, text), 0);
  // A word that runs on into the next text is not capitalised again there;
  // small words stay small but as a text's first word.
  EXPECT_EQ(collected(), "The End of The World &lt;&Eacute;t&eacute;&gt;");
  trvOutputMapResetCase(map.get());
  ASSERT_EQ(trvOutputMapWrite(map.get(), sink_, u"ld"), 0);
  EXPECT_EQ(collected(), "The End of The World &lt;&Eacute;t&eacute;&gt;Ld");
  ASSERT_EQ(trvOutputMapSetCaseMode(map.get(), 1), 0);
  ASSERT_EQ(trvOutputMapWrite(map.get(), sink_, u" x&\u00e9"), 0);
  ASSERT_EQ(trvOutputMapSetCaseMode(map.get(), 2), 0);
  ASSERT_EQ(trvOutputMapWrite(map.get(), sink_, u" AB"), 0);
  EXPECT_EQ(collected(), "The End of The World &lt;&Eacute;t&eacute;&gt;Ld X&amp;&Eacute; ab");
}

TEST_F(MapWrite, UnmappedCharactersGoOutWholeAndMappedOnesAsTheirTexts) {
  MapPtr map(createExportOutputMap(kExportMapHtmlEntities));
  ASSERT_EQ(trvOutputMapWrite(map.get(), sink_, u"a\U0001F600<\ufffd"), 0);
  EXPECT_EQ(collected(), "a\xf0\x9f\x98\x80&lt; ");
  // Each unmapped unit counts one, each replacement its length.
  EXPECT_EQ(sink_->count, 1 + 2 + 4 + 1);
  ASSERT_EQ(trvOutputMapWrite(nullptr, sink_, u"<&>"), 0);
  EXPECT_EQ(collected(), "a\xf0\x9f\x98\x80&lt; <&>");
}

// A long text goes to the sink in pieces: nothing is lost or doubled at
// their seams, and a surrogate pair standing on one stays whole.
TEST_F(MapWrite, ALongTextComesOutWholeAcrossItsPieces) {
  MapPtr map(createExportOutputMap(kExportMapHtmlEntities));
  std::u16string text(4095, u'a');
  text += u"\U0001F600";
  for (int i = 0; i < 3000; ++i) text += u"<b";
  std::string expected(4095, 'a');
  expected += "\xf0\x9f\x98\x80";
  for (int i = 0; i < 3000; ++i) expected += "&lt;b";
  ASSERT_EQ(trvOutputMapWrite(map.get(), sink_, text.c_str()), 0);
  EXPECT_EQ(collected(), expected);
  EXPECT_EQ(sink_->count, static_cast<int32_t>(expected.size()) - 2) << "the pair counts its two units";
}

}  // namespace
}  // namespace folvo::test
