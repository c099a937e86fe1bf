// The TrueType reader over hand-made programs: what each table gives, and
// damaged programs that must fail with an error rather than crash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/sfnt/tt_lookup_internal.h"
#include "support/tt_builder.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

// Glyphs at glyf offsets 0, 10, 20 (three non-empty glyphs) and the tables
// every program below starts from.
TTBuilder baseFont(unsigned glyphs = 3, unsigned unitsPerEm = 2048) {
  std::vector<unsigned> offsets;
  // One offset more than there are glyphs, since a glyph's data ends where the next begins: 3
  // glyphs give 0, 10, 20, 30. The step must stay even, because a short loca stores half of each
  // offset.
  for (unsigned k = 0; k <= glyphs; ++k) offsets.push_back(10 * k);
  TTBuilder font;
  // Tests add tables to these four, so the order and number matter: a later `maxp` here is a
  // second one, and counts of tables start from four.
  font.table("head", headTable(unitsPerEm))
      .table("maxp", maxpTable(glyphs))
      .table("loca", locaShort(offsets))
      .table("glyf", std::string(10 * glyphs, '\x01'));
  return font;
}

class TTReader : public TTLoadTest {};

TEST_F(TTReader, ReadsHeadMaxpAndMetrics) {
  TTBuilder font = baseFont(3, 2048);
  // Two long metrics for three glyphs: glyph 2 has no advance of its own, and the lone 7 is its
  // side bearing.
  font.table("hhea", hheaTable(2)).table("hmtx", hmtxTable({{1024, -20}, {2048, 40}}, {7}));
  RawFontPtr raw = load(font.build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const TTTables& tt = raw->tt;
  EXPECT_EQ(raw->kind, kRawFontTrueType);
  EXPECT_EQ(raw->uniqueId, -1);
  EXPECT_EQ(tt.glyphCount, 3);
  // The scale is units per em over 1000, so 2048 gives 2.048. Dividing by it brings a metric to
  // the 1000-unit em: 1024 becomes 500 and -20 becomes -9.765625.
  EXPECT_FLOAT_EQ(tt.unitsScale, 2.048f);
  EXPECT_FLOAT_EQ(tt.revision, 1.5f);
  // The box is left in font units, unlike the metrics, which are scaled.
  EXPECT_EQ(std::vector<float>({tt.yMax, tt.xMin, tt.yMin, tt.xMax}), std::vector<float>({800, -10, -200, 900}));
  EXPECT_FLOAT_EQ(tt.metrics[0].advance, 500);
  EXPECT_NEAR(tt.metrics[0].sideBearing, -9.765625, 1e-4);
  EXPECT_FLOAT_EQ(tt.metrics[1].advance, 1000);
  // Glyphs past the long metrics take the last advance and their side
  // bearing from the array that follows.
  EXPECT_FLOAT_EQ(tt.metrics[2].advance, 1000);
  EXPECT_NEAR(tt.metrics[2].sideBearing, 7 * 1000 / 2048.0, 1e-4);
  ASSERT_NE(raw->programDict, nullptr);
  // The four tables of baseFont, plus hhea and hmtx.
  EXPECT_EQ(tt.tableCount, 6);
}

TEST_F(TTReader, FirstOfTwoTablesWithOneTagIsUsed) {
  TTBuilder font = baseFont(3);
  // baseFont has already placed a maxp of 3 glyphs, so a count of 2 would mean that the later
  // directory entry had won.
  RawFontPtr raw = load(font.table("maxp", maxpTable(2)).build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->tt.glyphCount, 3);
}

TEST_F(TTReader, GlyphCountFromLocaWithoutMaxp) {
  TTBuilder font;
  // Six offsets bound five glyphs, which is the only source of a count here.
  font.table("head", headTable()).table("loca", locaShort({0, 10, 20, 30, 40, 50})).table("glyf", std::string(50, 'x'));
  RawFontPtr raw = load(font.build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->tt.glyphCount, 5);
}

TEST_F(TTReader, EmptyGlyphsHaveNoLocation) {
  // A glyph whose offset equals the next one has no data. Of the seven offsets, glyphs 3 and 4
  // both run from 30 to 30 and are empty, glyph 5 runs from 30 to 40, and the final 40 only closes
  // glyph 5.
  TTBuilder font;
  font.table("head", headTable())
      .table("maxp", maxpTable(6))
      .table("loca", locaShort({0, 10, 20, 30, 30, 30, 40}))
      .table("glyf", std::string(40, 'x'));
  RawFontPtr raw = load(font.build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const TTTables& tt = raw->tt;
  EXPECT_EQ(std::vector<int32_t>(tt.fileLocations, tt.fileLocations + 7), std::vector<int32_t>({0, 10, 20, -1, -1, 30, 40}));
  // Six glyphs and the closing entry make seven locations; the two empty glyphs are taken off,
  // which leaves 5.
  EXPECT_EQ(tt.glyphCacheCount, tt.glyphCount + 1 - 2);
  // Locations of non-empty glyphs index the glyph offsets, which are program offsets.
  const uint32_t glyf = tt.tables[3].offset;
  // Only glyphs 0, 1, 2 and 5 have data. The closing offset counts for the cache above but gets no
  // entry here.
  ASSERT_EQ(tt.glyphOffsetCount, 4);
  EXPECT_EQ(std::vector<uint32_t>(tt.glyphOffsets, tt.glyphOffsets + 4),
            std::vector<uint32_t>({glyf, glyf + 10, glyf + 20, glyf + 30}));
  // Glyph 5 is the fourth glyph with data, so its index is 3 and leads to glyf + 30. An empty
  // glyph holds -1, which must be tested for before it is used as an index.
  EXPECT_EQ(tt.locations[5], 3);
  EXPECT_EQ(tt.locations[3], -1);
}

TEST_F(TTReader, RefusesFontsWithoutGlyphsOrUnits) {
  struct Case {
    const char* what;
    std::string program;
    const char* message;
  };
  // Each program lacks one thing that a load can't do without. The error code is the same for
  // them, so only the message tells the causes apart.
  const Case cases[] = {
      {"maxp of 0 glyphs", TTBuilder().table("head", headTable()).table("maxp", maxpTable(0)).build(), "Font has no glyphs"},
      {"no head", TTBuilder().table("maxp", maxpTable(3)).build(), "Font has no head table"},
      {"unitsPerEm 0", TTBuilder().table("head", headTable(0)).table("maxp", maxpTable(3)).build(),
       "Font has no units per em"},
      {"head cut short", TTBuilder().table("head", headTable().substr(0, 30)).table("maxp", maxpTable(3)).build(),
       "Cannot parse font file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(c.program), nullptr);
    EXPECT_EQ(trvGetError(), kErrParsing);
    EXPECT_STREQ(trvGetErrorMsg(), c.message);
  }
}

TEST_F(TTReader, ProgramWithoutTablesFailsWithoutError) {
  // A 12-byte header whose table count is zero. A null result therefore doesn't imply that an
  // error is set: a caller has to test the pointer itself.
  EXPECT_EQ(load(u32(0x00010000) + std::string(8, '\0')), nullptr);
  EXPECT_EQ(trvGetError(), 0);
}

TEST_F(TTReader, DirectoryCutShortNamesTheField) {
  const std::string program = baseFont().build();
  // The header takes 12 bytes and each directory entry 16: tag, checksum, offset and length, four
  // bytes each. A cut at 8 falls in the header, at 14 in the first tag, at 18 in its checksum, at
  // 22 in the offset and at 26 in the length, and the digit in the message follows that order.
  const struct {
    std::size_t length;
    const char* message;
  } cases[] = {{8, "Cannot parse font file"},  {14, "Cannot parse font file1"}, {18, "Cannot parse font file2"},
               {22, "Cannot parse font file3"}, {26, "Cannot parse font file4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(load(program.substr(0, c.length)), nullptr);
    EXPECT_STREQ(trvGetErrorMsg(), c.message);
  }
}

TEST_F(TTReader, ChoosesTheCharacterMap) {
  // The entries share the same map data, so only their platform and encoding numbers can decide
  // the choice.
  const std::string f0 = cmapFormat0({{65, 1}});
  // The rows fix an order of preference that doesn't depend on position: platform 0 beats (3,0)
  // whether it comes first or last, (3,1) beats (3,0), (3,0) beats (1,0), and (1,0) beats (2,1)
  // though listed before it. With none of these present, the last row takes its second entry.
  const struct {
    std::vector<std::tuple<int, int, std::string>> subtables;
    int platform, encoding;
  } cases[] = {
      {{{1, 0, f0}, {3, 0, f0}, {0, 3, f0}}, 0, 3},
      {{{0, 3, f0}, {3, 0, f0}}, 0, 3},
      {{{3, 0, f0}, {3, 1, f0}}, 3, 1},
      {{{1, 0, f0}, {3, 0, f0}}, 3, 0},
      {{{1, 0, f0}, {1, 0, f0}, {2, 1, f0}}, 1, 0},
      {{{2, 1, f0}, {5, 7, f0}}, 5, 7},
  };
  for (const auto& c : cases) {
    TTBuilder font = baseFont();
    RawFontPtr raw = load(font.table("cmap", cmapTable(c.subtables)).build());
    ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(raw->tt.platform, c.platform);
    EXPECT_EQ(raw->tt.encoding, c.encoding);
    // Entries are counted as listed, chosen or not, so the row that repeats (1,0) still counts 3.
    EXPECT_EQ(raw->tt.subtableCount, static_cast<int>(c.subtables.size()));
  }
}

// The count grows with the codes, not with the glyph ids. 100 ids from code 32 cover codes 32 to
// 131, and 32 + 100 + 1 gives 133, although maxp says 50 and the largest id is 100.
TEST_F(TTReader, Format6MapRaisesTheGlyphCount) {
  std::vector<unsigned> ids;
  for (unsigned k = 0; k < 100; ++k) ids.push_back(k + 1);
  // 134 equal offsets describe 133 empty glyphs, enough for the raised count, so glyf can stay
  // empty.
  std::vector<unsigned> offsets(134, 0);
  TTBuilder font;
  font.table("head", headTable()).table("maxp", maxpTable(50)).table("cmap", cmapTable({{3, 1, cmapFormat6(32, ids)}}));
  font.table("loca", locaShort(offsets)).table("glyf", "");
  RawFontPtr raw = load(font.build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const TTTables& tt = raw->tt;
  EXPECT_EQ(tt.glyphCount, 133);
  ASSERT_EQ(tt.codeTableSize, 133);
  EXPECT_EQ(tt.codeTable[31], 0);
  EXPECT_EQ(tt.codeTable[32], 1);
  EXPECT_EQ(tt.codeTable[131], 100);
  // The table has one entry past the last mapped code, 131, and it holds 0 like the codes below
  // 32.
  EXPECT_EQ(tt.codeTable[132], 0);
}

TEST_F(TTReader, Format4ClosingSegmentIsNotCovered) {
  TTBuilder font = baseFont();
  // The first segment maps 0x41 and 0x42 by adding -0x40, to glyphs 1 and 2. The 0xFFFF segment is
  // the end mark that format 4 requires.
  font.table("cmap", cmapTable({{3, 1, cmapFormat4({{0x41, 0x42, -0x40, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}));
  RawFontPtr raw = load(font.build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const TTTables& tt = raw->tt;
  EXPECT_EQ(tt.cmapFormat, 4);
  EXPECT_EQ(tt.segmentCount, 1);
  EXPECT_EQ(tt.codeTable, nullptr);
  // The codes are listed from the first segment alone; 0xFFFF would appear here if the end mark
  // were taken for a real segment.
  EXPECT_EQ(std::vector<uint32_t>(tt.coveredCodes, tt.coveredCodes + tt.coveredCodeCount),
            std::vector<uint32_t>({0x41, 0x42}));
  EXPECT_EQ(ttCmapLookup(&tt, 0x42), 2);
}

TEST_F(TTReader, FixedPitchGivesEveryGlyphTheFirstAdvance) {
  TTBuilder font = baseFont(3, 1000);
  // Each glyph has a long metric of its own, so 700 and 800 would show up if the fixed-pitch flag
  // in post were ignored. At 1000 units per em the values need no scaling.
  font.table("hhea", hheaTable(3)).table("hmtx", hmtxTable({{600, 10}, {700, 20}, {800, 30}}));
  font.table("post", postTable(0x00030000, true));
  RawFontPtr raw = load(font.build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  for (int glyph = 0; glyph < 3; ++glyph) EXPECT_FLOAT_EQ(raw->tt.metrics[glyph].advance, 600) << glyph;
  // Side bearings stay each glyph's own.
  EXPECT_FLOAT_EQ(raw->tt.metrics[2].sideBearing, 30);
}

// post 2.0 of three glyphs using indices 3 ("space"), 258 and 260, with the
// given names after them.
std::string postFormat2(const std::vector<std::string>& names) {
  // The first 3 is the glyph count and the second is glyph 0's index. Indices below 258 mean the
  // standard Macintosh names; from 258 on they count through the names that follow, so 258 is
  // names[0] and 260 is names[2], while names[1] belongs to no glyph.
  std::string rest = u16(3) + u16(3) + u16(258) + u16(260);
  // Each name is stored behind a single length byte, so it can't be longer than 255 characters.
  for (const std::string& name : names) rest += char(name.size()) + name;
  return postTable(0x00020000, false, rest);
}

TEST_F(TTReader, PostNamesIndexEveryNameTheTableHolds) {
  TTBuilder font = baseFont();
  RawFontPtr raw = load(font.table("post", postFormat2({"alpha", "unused", "gamma"})).build());
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  const char* const* names = raw->tt.glyphNames;
  EXPECT_STREQ(names[0], "space");
  EXPECT_STREQ(names[1], "alpha");
  EXPECT_STREQ(names[2], "gamma");
  // A null entry after the last glyph ends the list, so it can be walked without the glyph count.
  EXPECT_EQ(names[3], nullptr);
  EXPECT_EQ(ttPostNameIndex(&raw->tt, "gamma"), 2);
  // The table holds this name at index 259, but no glyph refers to it, so the lookup answers -1.
  EXPECT_EQ(ttPostNameIndex(&raw->tt, "unused"), -1);
}

TEST_F(TTReader, PostNamesNoGlyphUsesCostNoMemory) {
  // 200,000 empty names after the three the glyphs use: the program grows
  // by their bytes, the names kept do not grow at all.
  auto loadedBytes = [&](std::size_t emptyNames) {
    // A zero byte is a name of length 0, so each one added is a further empty name in the table.
    std::string post = postFormat2({"alpha", "beta", "gamma"}) + std::string(emptyNames, '\0');
    const std::size_t before = trvHeapBytesRequested();
    RawFontPtr raw = load(baseFont().table("post", post).build());
    EXPECT_NE(raw, nullptr) << trvGetErrorMsg();
    if (raw) {
      EXPECT_STREQ(raw->tt.glyphNames[2], "gamma");
    }
    // The difference is taken while `raw` still holds the font, before its memory is given back.
    return trvHeapBytesRequested() - before;
  };
  const unsigned long long few = loadedBytes(0);
  const unsigned long long many = loadedBytes(200000);
  // The bound is 816,384 bytes, about four for each empty name. Keeping even one 8-byte pointer
  // per name would take 1,600,000 and fail. Both values are unsigned, so `many` falling below
  // `few` would wrap around and fail too.
  EXPECT_LT(many - few, 4 * 200000u + 16384);  // the program itself: the test's file, decoded and kept
}

TEST_F(TTReader, PostIndexPastTheNamesFails) {
  TTBuilder font = baseFont();
  // Index 260 asks for the third name and only two follow. One bad index fails the whole load, not
  // just that glyph's name.
  EXPECT_EQ(load(font.table("post", postFormat2({"alpha", "beta"})).build()), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "invalid post table index");
}

TEST_F(TTReader, PostFormat1SetsTheStandardOrder) {
  TTBuilder font = baseFont();
  RawFontPtr raw = load(font.table("post", postTable(0x00010000, false)).build());
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->tt.standardOrder, 1);
  // Format 1 stores no names: the flag stands in for them, and code that reads names has to expect
  // a null list.
  EXPECT_EQ(raw->tt.glyphNames, nullptr);
}

// Every prefix of a program, and programs with hostile counts and offsets,
// load or fail with an error; none reads outside the program.
TEST_F(TTReader, DamagedProgramsFailCleanly) {
  // The program carries each kind of table read in these tests, so that the cuts below fall inside
  // all of them.
  TTBuilder good = baseFont(3);
  good.table("hhea", hheaTable(3)).table("hmtx", hmtxTable({{600, 10}, {700, 20}, {800, 30}}));
  good.table("cmap", cmapTable({{3, 1, cmapFormat4({{0x41, 0x43, -0x40, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}));
  good.table("post", postFormat2({"alpha", "beta", "gamma"}));
  const std::string program = good.build();
  for (std::size_t length = 0; length < program.size(); ++length) {
    // Cleared so that an error left by the previous cut can't pass for one set by this load.
    trvClearError();
    RawFontPtr raw = load(program.substr(0, length));
    // A cut that loses only optional data may still load, so an error is required only when
    // nothing comes back.
    if (!raw) {
      EXPECT_NE(trvGetError(), 0) << "cut at " << length;
    }
  }
  std::vector<std::string> hostile;
  // A directory of 65,535 tables.
  hostile.push_back(u32(0x00010000) + u16(0xFFFF) + std::string(6, '\0') + "head" + u32(0) + u32(0) + u32(54));
  // Tables placed beyond the end and with huge lengths.
  hostile.push_back(u32(0x00010000) + u16(2) + std::string(6, '\0') + "head" + u32(0) + u32(0xFFFFFF00) + u32(54) +
                    "maxp" + u32(0) + u32(40) + u32(0xFFFFFFFF) + std::string(16, '\0'));
  // A format 4 map claiming 32,767 segments; a long loca with huge offsets.
  hostile.push_back(baseFont().table("cmap", cmapTable({{3, 1, u16(4) + u16(0xFFFF) + u16(0) + u16(0xFFFE)}})).build());
  // The second argument of headTable selects long offsets of four bytes. Both later offsets lie
  // far beyond the 4-byte glyf table.
  hostile.push_back(TTBuilder()
                        .table("head", headTable(1000, 1))
                        .table("maxp", maxpTable(2))
                        .table("loca", u32(0) + u32(0x7FFFFFF0) + u32(0xFFFFFFFF))
                        .table("glyf", "xxxx")
                        .build());
  // Segments that overlap over the whole code range, and a range offset
  // that points past the glyph index array.
  hostile.push_back(baseFont()
                        .table("cmap", cmapTable({{3, 1, cmapFormat4({{0, 0xFFFE, 0, 0}, {0, 0xFFFE, 0, 0},
                                                                      {0x20, 0xFFFE, 0, 0xFFF0}, {0xFFFF, 0xFFFF, 1, 0}})}}))
                        .build());
  // post naming 65,535 glyphs, and hmtx promising metrics it lacks.
  hostile.push_back(baseFont().table("post", postTable(0x00020000, false, u16(0xFFFF) + u16(300))).build());
  // 65,535 long metrics would take 262,140 bytes, while hmtx has the 4 bytes of one.
  hostile.push_back(baseFont().table("hhea", hheaTable(0xFFFF)).table("hmtx", hmtxTable({{500, 0}})).build());
  for (std::size_t k = 0; k < hostile.size(); ++k) {
    RawFontPtr raw = load(hostile[k]);
    if (!raw) {
      EXPECT_NE(trvGetError(), 0) << "program " << k;
      continue;
    }
    // A damaged font that loads must still answer lookups with a glyph inside its count, 0
    // standing for no glyph. A step of 7 samples the whole 16-bit range at little cost.
    for (int code = 0; code < 0x10000; code += 7) {
      int glyph = ttSimpleCodeToGlyphId(&raw->tt, 2, code, nullptr);
      EXPECT_TRUE(glyph >= 0 && glyph < raw->tt.glyphCount) << "program " << k << " code " << code;
    }
  }
}

// Memory running out at any allocation of a load fails it with error 4 and
// leaks nothing.
TEST_F(TTReader, AllocationFailuresFailCleanly) {
  TTBuilder font = baseFont(3);
  font.table("hhea", hheaTable(3)).table("hmtx", hmtxTable({{600, 10}, {700, 20}, {800, 30}}));
  font.table("cmap", cmapTable({{3, 1, cmapFormat4({{0x41, 0x43, -0x40, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}));
  font.table("post", postFormat2({"alpha", "beta", "gamma"}));
  const std::string program = font.build();
  bool loaded = false;
  // Each round lets the load get one allocation further than the last, until it succeeds. The cap
  // of 200 keeps the loop finite; a load that needs more would leave `loaded` false and fail the
  // last check.
  for (long limit = 0; !loaded && limit < 200; ++limit) {
    // The file is made before the limit is set, so its own allocations aren't the ones that fail.
    TextFile file(doc(), program);
    trvSetAllocationLimit(limit);
    RawFontPtr raw(fpTTLoadProgram(doc(), file.stream(), "Test"));
    // The limit is lifted straight after the load, so the checks, their messages and the next
    // round's file can allocate again.
    trvSetAllocationLimit(-1);
    loaded = raw != nullptr;
    if (!loaded) {
      EXPECT_EQ(trvGetError(), kErrOutOfMemory) << limit << ": " << trvGetErrorMsg();
    }
  }
  EXPECT_TRUE(loaded);
}

}  // namespace
