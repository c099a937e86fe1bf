// CFF programs from hand-made bytes: DICT numbers, the choice of a font in a
// set, subroutine biases, charsets and FDSelects, and the checks that refuse
// damaged programs.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "cff_builder.h"
#include "fonts/cff/cff_charset_internal.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/cff_reader.h"
#include "core/objects/dict_find.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

class CFFReader : public TTLoadTest {
 protected:
  RawFontPtr parse(const CFFFont& font, const char* wanted = nullptr) {
    bytes_ = font.build();
    trvClearError();
    return RawFontPtr(cffParse(doc(), reinterpret_cast<const uint8_t*>(bytes_.data()),
                               static_cast<uint32_t>(bytes_.size()), wanted));
  }
  std::string bytes_;
};

TEST_F(CFFReader, DictNumbers) {
  CFFFont font;
  // UniqueID as 28 FF 9C; ItalicAngle as the real -12.5 (nibbles 1 2 . 5 after -).
  font.topExtra = std::string("\x1c\xff\x9c", 3) + dictOp(13) + std::string("\x1e\xe1\x2a\x5f", 4) + dictOp(1202);
  RawFontPtr raw = parse(font);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpDictIntOr(raw->programDict, "UniqueID", 0), -100);
  EXPECT_EQ(raw->uniqueId, -100);
  EXPECT_FLOAT_EQ(fpDictNumberOr(raw->fontInfo, "ItalicAngle", 0), -12.5f);
  // Defaults the Top DICT did not override.
  FPArray* matrix = fpDictFindArray(raw->programDict, "FontMatrix");
  ASSERT_NE(matrix, nullptr);
  EXPECT_FLOAT_EQ(fpObjToFloat(fpArrayGetObj(matrix, 0)), 0.001f);
}

TEST_F(CFFReader, SubroutineBiases) {
  EXPECT_EQ(cffSubrBias(0), 107);
  EXPECT_EQ(cffSubrBias(1239), 107);
  EXPECT_EQ(cffSubrBias(1240), 1131);
  EXPECT_EQ(cffSubrBias(33899), 1131);
  EXPECT_EQ(cffSubrBias(33900), 32768);
}

TEST_F(CFFReader, FontOfASetByName) {
  CFFFont font;
  font.names = {"Alpha", "Beta"};
  EXPECT_NE(parse(font, "Alpha"), nullptr);
  // The second name, found without the wanted name's subset tag: its Top
  // DICT is missing from this set, so the program is refused.
  EXPECT_EQ(parse(font, "XYZABC+Beta"), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Damaged CFF program: no Top DICT for the font");
  EXPECT_NE(parse(font, "Gamma"), nullptr);  // no match: the first
}

TEST_F(CFFReader, CharsetsAndGlyphNames) {
  CFFFont font;
  font.glyphs.assign(4, type2("endchar"));
  // Format 2: one range of SIDs 34 (A) to 36 covers glyphs 1 to 3.
  font.charset = std::string("\x02\x00\x22\x00\x02", 5);
  RawFontPtr raw = parse(font);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(raw->cff->charStrings.count, 4);
  EXPECT_EQ(raw->cff->charset[1], 34);
  EXPECT_EQ(raw->cff->charset[3], 36);
  FPObj* b = fpDictFind(raw->charStrings, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->v.integer, 2);
  // The Standard encoding names A for code 65, the glyph of that name.
  EXPECT_STREQ(fpArrayGetObj(raw->encoding, 65)->v.name->text, "A");
}

TEST_F(CFFReader, ThePredefinedExpertEncodingNamesItsGlyphs) {
  FPArray* encoding = nullptr;
  int32_t rangeFormat = -1;
  ASSERT_EQ(cffEncodingRead(doc(), nullptr, 0, 1, nullptr, 0, &encoding, &rangeFormat), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpArrayCount(encoding), 256);
  EXPECT_EQ(rangeFormat, 0);
  const std::pair<int, const char*> cases[] = {
      {32, "space"},       {33, "exclamsmall"},  {35, ".notdef"},       {48, "zerooldstyle"},
      {65, "asuperior"},   {97, "Asmall"},       {122, "Zsmall"},       {188, "onequarter"},
      {201, "onesuperior"}, {210, "zeroinferior"}, {255, "Ydieresissmall"}};
  for (const auto& [code, name] : cases) EXPECT_STREQ(fpArrayGetObj(encoding, code)->v.name->text, name) << code;
}

TEST_F(CFFReader, FDSelectRanges) {
  // Format 3: [0, fd 0), [10, fd 1), sentinel 20.
  const std::string select("\x03\x00\x02\x00\x00\x00\x00\x0a\x01\x00\x14", 11);
  uint8_t* fds = nullptr;
  ASSERT_EQ(cffFDSelectRead(reinterpret_cast<const uint8_t*>(select.data()), static_cast<uint32_t>(select.size()), 0, 20,
                            2, &fds),
            0);
  for (int g = 0; g < 20; ++g) EXPECT_EQ(fds[g], g < 10 ? 0 : 1) << g;
  std::free(fds);
  // A range past the glyph count, or a font dictionary past the FDArray.
  for (int32_t glyphs : {15}) {
    EXPECT_EQ(cffFDSelectRead(reinterpret_cast<const uint8_t*>(select.data()), 11, 0, glyphs, 2, &fds), kErrParsing);
  }
  EXPECT_EQ(cffFDSelectRead(reinterpret_cast<const uint8_t*>(select.data()), 11, 0, 20, 1, &fds), kErrParsing);
}

TEST_F(CFFReader, CIDKeyedPrograms) {
  CFFFont font;
  font.cid = true;
  font.glyphs.assign(3, type2("endchar"));
  font.charset = std::string("\x00\x00\x07\x00\x09", 5);  // format 0: CIDs 7 and 9
  RawFontPtr raw = parse(font);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontCIDCFF);
  EXPECT_EQ(cffGlyphOfCID(raw->cff, 9), 2);
  EXPECT_EQ(cffGlyphOfCID(raw->cff, 8), -1);
  EXPECT_NE(fpDictFind(raw->charStrings, "7"), nullptr);
  ASSERT_EQ(cffFontDictLoad(doc(), raw.get(), 0), 0) << trvGetErrorMsg();
  EXPECT_NE(raw->cff->fdArray[0].privateDict, nullptr);
  EXPECT_EQ(cffFontDictLoad(doc(), raw.get(), 1), kErrOutOfRange);
}

TEST_F(CFFReader, DamagedProgramsAreRefused) {
  struct Row {
    const char* what;
    CFFFont font;
    const char* message;
  };
  CFFFont base;
  base.glyphs.assign(3, type2("endchar"));
  std::vector<Row> rows;
  rows.push_back({"a charset range past the glyph count", base, "Damaged CFF program: charset"});
  rows.back().font.charset = std::string("\x01\x00\x22\x05", 4);
  rows.push_back({"a string ID past the strings", base, "Damaged CFF program: glyph name string ID"});
  rows.back().font.charset = std::string("\x00\x01\x90\x01\x91", 5);  // SIDs 400 and 401: no custom strings
  rows.push_back({"an offset size of 5", base, "Damaged CFF program: INDEX offset size"});
  rows.back().font.offSize = 5;
  rows.push_back({"a CID font whose FDSelect names a missing dictionary", base, "Damaged CFF program: FDSelect font dictionary"});
  rows.back().font.cid = true;
  rows.back().font.fdSelect = std::string("\x00\x00\x01\x00", 4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(parse(row.font), nullptr);
    EXPECT_EQ(trvGetError(), kErrParsing);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
  // The program cut anywhere: refused, or read from what is left.
  const std::string whole = base.build();
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    const std::string part = whole.substr(0, cut);
    trvClearError();
    RawFontPtr raw(cffParse(doc(), reinterpret_cast<const uint8_t*>(part.data()), static_cast<uint32_t>(part.size()), nullptr));
    if (!raw) {
      EXPECT_EQ(trvGetError(), kErrParsing) << cut;
    }
  }
}

}  // namespace
