// The TrueType subset writer: subsets of DejaVu Sans and Liberation Sans
// that fontTools (checksums verified, decompiled to ttx) and FreeType read,
// whose characters draw exactly as in the source, and hand-made programs
// for the directory, the character map, the locations and the failures.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "fonts/sfnt/tt_subset.h"
#include "fonts/sfnt/tt_subset_internal.h"
#include "outline_test_support.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/tt_builder.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const kPython = "/usr/bin/python3";

struct SubsetFree {
  void operator()(RawFont* copy) const { fpFontFreeSubSetRf(copy); }
};
using SubsetPtr = std::unique_ptr<RawFont, SubsetFree>;

uint32_t be32(const std::string& bytes, std::size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
}
unsigned be16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) << 8 | static_cast<uint8_t>(bytes[at + 1]);
}

struct TableEntry {
  uint32_t checksum, offset, length;
};

// The file's directory, checked as the TrueType format defines it: its
// search fields, tags in ascending order, tables inside the file and on
// four-byte boundaries, each checksum (head's with checkSumAdjustment 0) and
// the whole file's checksum 0xB1B0AFBA.
struct ParsedFont {
  explicit ParsedFont(std::string file) : bytes(std::move(file)) {
    const unsigned n = be16(bytes, 4);
    unsigned power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    EXPECT_EQ(be16(bytes, 6), 16 * power);
    EXPECT_EQ(be16(bytes, 8), log2);
    EXPECT_EQ(be16(bytes, 10), 16 * n - 16 * power);
    std::string previous;
    for (unsigned k = 0; k < n; ++k) {
      const std::string tag = bytes.substr(12 + 16 * k, 4);
      EXPECT_LT(previous, tag);
      previous = tag;
      TableEntry entry{be32(bytes, 16 + 16 * k), be32(bytes, 20 + 16 * k), be32(bytes, 24 + 16 * k)};
      EXPECT_EQ(entry.offset % 4, 0u) << tag;
      EXPECT_LE(entry.offset + entry.length, bytes.size()) << tag;
      order.push_back(tag);
      tables[tag] = entry;
      std::string data = table(tag);
      if (tag == "head") data.replace(8, 4, std::string(4, '\0'));
      EXPECT_EQ(entry.checksum, ttChecksum(data)) << tag;
    }
    EXPECT_EQ(ttChecksum(bytes), 0xB1B0AFBAu);
  }
  std::string table(const std::string& tag) const {
    auto found = tables.find(tag);
    return found == tables.end() ? std::string() : bytes.substr(found->second.offset, found->second.length);
  }
  std::string bytes;
  std::map<std::string, TableEntry> tables;
  std::vector<std::string> order;
};

// A glyph as FreeType draws it, unscaled: advance, points, on-curve bits, contour ends.
std::vector<long> drawn(FT_Face face, unsigned glyph) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {-1};
  const FT_Outline& o = face->glyph->outline;
  std::vector<long> out = {face->glyph->metrics.horiAdvance, o.n_points, o.n_contours};
  for (int k = 0; k < o.n_points; ++k) out.insert(out.end(), {o.points[k].x, o.points[k].y, o.tags[k] & 1L});
  for (int k = 0; k < o.n_contours; ++k) out.push_back(o.contours[k]);
  return out;
}

class TTSubset : public TTLoadTest {
 protected:
  void SetUp() override {
    TTLoadTest::SetUp();
    dir_ = scratchDir("tt_subset");
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
  }
  void TearDown() override {
    FT_Done_FreeType(library_);
    std::filesystem::remove_all(dir_);
  }

  // The subset of `raw` for `chars`, written to subset.ttf; null on failure.
  SubsetPtr subset(RawFont* raw, const std::u16string& chars, uint32_t* largestKey = nullptr) {
    uint32_t largest = 0;
    trvClearError();
    RawFont* copy = fpFontLoadSubSetRf(raw, nullptr, reinterpret_cast<const uint16_t*>(chars.data()),
                                       static_cast<int32_t>(chars.size()), path().c_str(), &largest);
    if (largestKey) *largestKey = largest;
    return SubsetPtr(copy);
  }
  std::filesystem::path path() const { return dir_ / "subset.ttf"; }

  FacePtr face(const std::string& bytes) {
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face),
              0);
    return FacePtr(face);
  }

  // fontTools' reading of the subset file: every line of subset_fonttools.py.
  std::string fontTools() {
    const std::string script = (sourceDir() / "tests/fonts/sfnt/subset_fonttools.py").string();
    CommandResult result = runCommand(std::string(kPython) + " " + shellQuote(script) + " " + shellQuote(path().string()));
    EXPECT_EQ(result.status, 0) << "fontTools refused the subset";
    return result.output;
  }

  // Subsets the installed font at `source` for `chars` and checks what
  // every reader makes of it; returns the parsed file.
  ParsedFont expectDrawsAsSource(const char* source, const std::u16string& chars) {
    const std::string program = readFile(source);
    RawFontPtr raw = load(program);
    EXPECT_NE(raw, nullptr) << trvGetErrorMsg();
    SubsetPtr copy = raw ? subset(raw.get(), chars) : nullptr;
    EXPECT_NE(copy, nullptr) << trvGetErrorMsg();
    ParsedFont parsed(readFile(path()));
    if (!copy) return parsed;
    // Our own reader takes it back.
    EXPECT_NE(load(parsed.bytes), nullptr) << trvGetErrorMsg();
    const std::string oracle = fontTools();
    EXPECT_NE(oracle.find("glyphs " + std::to_string(copy->tt.glyphCount) + "\n"), std::string::npos) << oracle;
    EXPECT_NE(oracle.find("ttx OK"), std::string::npos) << oracle;
    FacePtr whole = face(program), part = face(parsed.bytes);
    EXPECT_EQ(part->num_glyphs, copy->tt.glyphCount);
    for (char16_t ch : chars) {
      const unsigned wanted = FT_Get_Char_Index(whole.get(), ch), got = FT_Get_Char_Index(part.get(), ch);
      EXPECT_EQ(got, copy->tt.codeTable[ch]) << int(ch);
      EXPECT_NE(oracle.find("map " + std::to_string(ch) + " " + std::to_string(got) + "\n"), std::string::npos);
      EXPECT_EQ(drawn(part.get(), got), drawn(whole.get(), wanted)) << source << " character " << int(ch);
    }
    EXPECT_EQ(drawn(part.get(), 0), drawn(whole.get(), 0)) << ".notdef";
    // The check a save makes passes too.
    std::vector<SubsetUse> uses;
    for (char16_t ch : chars) uses.push_back({ch, static_cast<int32_t>(FT_Get_Char_Index(whole.get(), ch))});
    EXPECT_EQ(ttSubsetCheck(raw.get(), copy.get(), reinterpret_cast<const uint8_t*>(parsed.bytes.data()),
                            static_cast<uint32_t>(parsed.bytes.size()), uses.data(), static_cast<int32_t>(uses.size())),
              0)
        << trvGetErrorMsg();
    return parsed;
  }

  std::filesystem::path dir_;
  FT_Library library_ = nullptr;
};

TEST_F(TTSubset, DejaVuSansForABC) {
  ParsedFont parsed = expectDrawsAsSource(kDejaVuSans, u"ABC");
  // .notdef and one glyph a character, in the characters' order.
  ASSERT_EQ(be16(parsed.table("maxp"), 4), 4u);
  EXPECT_EQ(be16(parsed.table("hhea"), 34), 4u);
  EXPECT_EQ(parsed.table("hmtx").size(), 16u);
  EXPECT_EQ(be32(parsed.table("post"), 0), 0x00030000u);
  EXPECT_EQ(parsed.table("post").size(), 32u);
  // Both Unicode subtables and the Macintosh one: the largest character is below 256.
  const std::string cmap = parsed.table("cmap");
  ASSERT_EQ(be16(cmap, 2), 3u);
  EXPECT_EQ(be16(cmap, 4), 0u);
  EXPECT_EQ(be16(cmap, 6), 3u);
  EXPECT_EQ(be16(cmap, 12), 1u);
  EXPECT_EQ(be16(cmap, 20), 3u);
  EXPECT_EQ(be16(cmap, 22), 1u);
  // Format 4: 65-67 to glyphs 1-3 (idDelta 65472), then the closing segment.
  const uint32_t format4 = be32(cmap, 8);
  ASSERT_EQ(be16(cmap, format4), 4u);
  EXPECT_EQ(be16(cmap, format4 + 6), 4u);  // segCountX2
  EXPECT_EQ(be16(cmap, format4 + 14), 67u);
  EXPECT_EQ(be16(cmap, format4 + 16), 0xFFFFu);
  EXPECT_EQ(be16(cmap, format4 + 20), 65u);
  EXPECT_EQ(be16(cmap, format4 + 24), 65472u);
  EXPECT_EQ(be16(cmap, format4 + 26), 1u);
  // The Macintosh subtable maps the same characters.
  const uint32_t format0 = be32(cmap, 16);
  EXPECT_EQ(static_cast<uint8_t>(cmap[format0 + 6 + 'B']), 2);
  // The hinting tables and names come along; what no glyph of the subset uses does not.
  for (const char* tag : {"OS/2", "cvt ", "fpgm", "name", "prep", "glyf", "loca", "head"})
    EXPECT_EQ(parsed.tables.count(tag), 1u) << tag;
  for (const char* tag : {"GSUB", "GPOS", "kern"}) EXPECT_EQ(parsed.tables.count(tag), 0u) << tag;
  EXPECT_LT(parsed.bytes.size(), 70000u);
}

TEST_F(TTSubset, CompoundGlyphsKeepTheirComponents) {
  struct Case {
    const char* font;
    std::u16string chars;
    int glyphs;  // .notdef, the characters' glyphs and their components, each once
  };
  const Case cases[] = {
      {kDejaVuSans, u"\u00C5", 2},                 // a simple glyph in DejaVu
      {kLiberationSans, u"\u00C5", 4},             // A and ring under Aring
      {kLiberationSans, u"A\u00C5", 4},            // A both a character and a component
      {kDejaVuSans, u"\u01C4", 0},                 // Zcaron inside DZcaron: compounds within compounds
      {kDejaVuSans, u"\u00E9\u20AC\u0416\u03C0 x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    ParsedFont parsed = expectDrawsAsSource(c.font, c.chars);
    if (c.glyphs) {
      EXPECT_EQ(be16(parsed.table("maxp"), 4), unsigned(c.glyphs));
    }
  }
}

// Hand-made programs: glyphs 0 and 1 triangles, 2 a square, 3 a compound
// of 2 and 4, the last glyph (4) a pentagon.
std::string simpleGlyphOf(int points) {
  std::string out = u16(1) + u16(0) + u16(0) + u16(100) + u16(100) + u16(points - 1) + u16(0);
  for (int k = 0; k < points; ++k) out += char(0x01);
  for (int k = 0; k < points; ++k) out += u16(k % 2 ? 50 : 0);
  for (int k = 0; k < points; ++k) out += u16(k % 3 ? 20 : 0);
  return out;
}
std::string compoundGlyphOf(const std::vector<unsigned>& components) {
  std::string out = u16(0xFFFF) + u16(0) + u16(0) + u16(100) + u16(100);
  for (std::size_t k = 0; k < components.size(); ++k)
    out += u16(0x0003 | (k + 1 < components.size() ? 0x0020 : 0)) + u16(components[k]) + u16(10) + u16(0);
  return out;
}

struct Program {
  std::vector<std::string> glyphs;
  std::vector<Segment> segments;  // the character map
  int locFormat = 0;
  bool post = true, hinting = false;
};

std::string build(const Program& p) {
  std::string glyf, loca;
  unsigned offset = 0;
  for (std::size_t k = 0; k <= p.glyphs.size(); ++k) {
    loca += p.locFormat ? u32(offset) : u16(offset / 2);
    if (k < p.glyphs.size()) {
      glyf += p.glyphs[k];
      if (glyf.size() % 2) glyf += '\0';
      offset = static_cast<unsigned>(glyf.size());
    }
  }
  std::vector<std::pair<unsigned, int>> metrics;
  for (std::size_t k = 0; k < p.glyphs.size(); ++k) metrics.push_back({500 + unsigned(k), int(k)});
  std::vector<Segment> segments = p.segments;
  segments.push_back({0xFFFF, 0xFFFF, 1, 0});
  TTBuilder builder;
  builder.table("head", headTable(1000, p.locFormat))
      .table("maxp", maxpTable(unsigned(p.glyphs.size())))
      .table("cmap", cmapTable({{3, 1, cmapFormat4(segments)}}))
      .table("hhea", hheaTable(unsigned(p.glyphs.size())))
      .table("hmtx", hmtxTable(metrics))
      .table("loca", loca)
      .table("glyf", glyf)
      .table("OS/2", std::string(96, '\0'))
      .table("name", u16(0) + u16(0) + u16(6));
  if (p.post) builder.table("post", postTable(0x00030000, false));
  if (p.hinting) builder.table("cvt ", std::string(51, '\1')).table("fpgm", "\x01").table("prep", "\x02\x03");
  return builder.build();
}

Program sample() {
  Program p;
  p.glyphs = {simpleGlyphOf(3), simpleGlyphOf(3), simpleGlyphOf(4), compoundGlyphOf({2, 4}), simpleGlyphOf(5)};
  p.segments = {{'A', 'D', 1 - 'A', 0}};  // A..D to glyphs 1..4
  return p;
}

TEST_F(TTSubset, DirectoryOfTenTables) {
  RawFontPtr raw = load(build(sample()));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  ASSERT_NE(subset(raw.get(), u"AB"), nullptr) << trvGetErrorMsg();
  ParsedFont parsed(readFile(path()));
  EXPECT_EQ(parsed.order, (std::vector<std::string>{"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp",
                                                     "name", "post"}));
  EXPECT_EQ(be16(parsed.bytes, 4), 10u);
  EXPECT_EQ(be16(parsed.bytes, 6), 128u);
  EXPECT_EQ(be16(parsed.bytes, 8), 3u);
  EXPECT_EQ(be16(parsed.bytes, 10), 32u);
  // The tables lie in the order the writer builds them: cmap first, after the directory.
  EXPECT_EQ(parsed.tables["cmap"].offset, 12u + 16 * 10);
  // hmtx keeps the source's own values.
  EXPECT_EQ(parsed.table("hmtx"), u16(500) + u16(0) + u16(501) + u16(1) + u16(502) + u16(2));
}

TEST_F(TTSubset, HintingTablesAreCopiedWhole) {
  Program p = sample();
  p.hinting = true;
  RawFontPtr raw = load(build(p));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  ASSERT_NE(subset(raw.get(), u"A"), nullptr) << trvGetErrorMsg();
  ParsedFont parsed(readFile(path()));
  EXPECT_EQ(parsed.order.size(), 13u);
  EXPECT_EQ(parsed.table("cvt "), std::string(51, '\1'));
  EXPECT_EQ(parsed.tables["fpgm"].offset, parsed.tables["cvt "].offset + 52);
}

TEST_F(TTSubset, CompoundComponentsAreRenumbered) {
  RawFontPtr raw = load(build(sample()));
  ASSERT_NE(raw, nullptr);
  // C (glyph 3, key 67) is built of glyphs 2 and 4, which come in under
  // their own indices as keys: .notdef 0, glyph 2 (key 2) 1, glyph 4 (key 4) 2, C 3.
  uint32_t largest = 0;
  SubsetPtr copy = subset(raw.get(), u"C", &largest);
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(largest, 67u);
  EXPECT_EQ(copy->tt.glyphCount, 4);
  EXPECT_EQ(copy->tt.codeTable['C'], 3);
  ParsedFont parsed(readFile(path()));
  const std::string glyf = parsed.table("glyf");
  const std::string loca = parsed.table("loca");
  const unsigned compound = be16(loca, 6) * 2;
  EXPECT_EQ(be16(glyf, compound), 0xFFFFu);
  EXPECT_EQ(be16(glyf, compound + 12), 1u);
  EXPECT_EQ(be16(glyf, compound + 20), 2u);
  // Without padding between glyphs: each location adds the glyph's length.
  EXPECT_EQ(be16(loca, 8) * 2u, glyf.size());
}

TEST_F(TTSubset, LongLocationsAndTheLastGlyph) {
  Program p = sample();
  p.locFormat = 1;
  p.segments = {{'A', 'D', 1 - 'A', 0}, {'Z', 'Z', 4 - 'Z', 0}};
  RawFontPtr raw = load(build(p));
  ASSERT_NE(raw, nullptr);
  SubsetPtr copy = subset(raw.get(), u"Z");
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  ParsedFont parsed(readFile(path()));
  EXPECT_EQ(be16(parsed.table("head"), 50), 1u);
  const std::string loca = parsed.table("loca");
  ASSERT_EQ(loca.size(), 12u);  // three 32-bit locations
  EXPECT_EQ(be32(loca, 8) - be32(loca, 4), simpleGlyphOf(5).size() + 1);  // the last glyph's data, its pad byte too
}

TEST_F(TTSubset, CharactersBeyond255LeaveOutTheMacintoshMap) {
  Program p = sample();
  p.segments = {{'A', 'A', 1 - 'A', 0}, {300, 300, 2 - 300, 0}};
  RawFontPtr raw = load(build(p));
  ASSERT_NE(raw, nullptr);
  uint32_t largest = 0;
  SubsetPtr copy = subset(raw.get(), u"A\u012C", &largest);
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(largest, 300u);
  EXPECT_EQ(copy->tt.codeTableSize, 301);
  const std::string cmap = ParsedFont(readFile(path())).table("cmap");
  EXPECT_EQ(be16(cmap, 2), 2u);
  EXPECT_EQ(be16(cmap, 4), 0u);
  EXPECT_EQ(be32(cmap, 8), 20u);
  EXPECT_EQ(be16(cmap, 12), 3u);
  EXPECT_EQ(be32(cmap, 16), 20u + be16(cmap, 22));
}

TEST_F(TTSubset, FailuresLeaveNoCopy) {
  Program noPost = sample();
  noPost.post = false;
  Program selfContaining = sample();
  selfContaining.glyphs[3] = compoundGlyphOf({1, 3});
  Program outside = sample();
  outside.glyphs[3] = compoundGlyphOf({1, 9});
  Program cutShort = sample();
  cutShort.glyphs[3] = compoundGlyphOf({2, 4}).substr(0, 16);
  struct Case {
    const char* what;
    Program program;
    int error;
  };
  const Case cases[] = {
      {"no post table", noPost, kErrTypeCheck},
      {"a compound glyph containing itself", selfContaining, kErrLimitCheck},
      {"a component outside the font", outside, kErrOutOfRange},
      {"a compound glyph cut short", cutShort, kErrParsing},
  };
  for (const Case& c : cases) {
    RawFontPtr raw = load(build(c.program));
    ASSERT_NE(raw, nullptr) << c.what;
    EXPECT_EQ(subset(raw.get(), u"AC"), nullptr) << c.what;
    EXPECT_EQ(trvGetError(), c.error) << c.what << ": " << trvGetErrorMsg();
  }
  RawFontPtr raw = load(build(sample()));
  uint32_t largest = 0;
  const uint16_t chars[1] = {'A'};
  EXPECT_EQ(fpFontLoadSubSetRf(nullptr, nullptr, chars, 1, path().c_str(), &largest), nullptr);
  EXPECT_EQ(trvGetError(), kErrSubsetInput);
  EXPECT_EQ(fpFontLoadSubSetRf(raw.get(), nullptr, nullptr, 1, path().c_str(), &largest), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "NULL char string pointer");
  EXPECT_EQ(fpFontLoadSubSetRf(raw.get(), nullptr, chars, 0, path().c_str(), &largest), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_EQ(fpFontLoadSubSetRf(raw.get(), nullptr, chars, 1, (dir_ / "missing" / "x.ttf").c_str(), &largest),
            nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
}

// The check fails a subset whose glyph is not the source's glyph of a use.
TEST_F(TTSubset, TheCheckRefusesAWrongGlyph) {
  RawFontPtr raw = load(readFile(kDejaVuSans));
  ASSERT_NE(raw, nullptr);
  SubsetPtr copy = subset(raw.get(), u"AB");
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  const std::string bytes = readFile(path());
  const SubsetUse swapped[2] = {{'A', 37}, {'B', 36}};  // A showed glyph 36, B 37
  EXPECT_EQ(ttSubsetCheck(raw.get(), copy.get(), reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size()), swapped, 2),
            kErrParsing);
  EXPECT_STREQ(trvGetErrorMsg(), "Subset check failed: outline (character 65)");
  const SubsetUse unmapped[1] = {{'C', 38}};
  EXPECT_EQ(ttSubsetCheck(raw.get(), copy.get(), reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size()), unmapped, 1),
            kErrParsing);
  const std::string junk(100, 'x');
  EXPECT_EQ(ttSubsetCheck(raw.get(), copy.get(), reinterpret_cast<const uint8_t*>(junk.data()),
                          static_cast<uint32_t>(junk.size()), swapped, 0),
            kErrParsing);
}

}  // namespace
