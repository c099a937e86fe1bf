// The fallback font file: the generator's output read back glyph by glyph,
// and hand-made files with the faults the reader must refuse.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/objects/dict_find.h"
#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "fonts/raster/unifont.h"
#include "support/file_io.h"
#include "support/unifont_files.h"

using namespace folvo::test;

namespace {

const char* const kUnifontHex = "/usr/share/unifont/unifont.hex";

// The pixels a procedure of "x y w h re" lines fills, as the rows of a
// unifont.hex bitmap (64 units a pixel, the baseline above row 13).
std::string bitmapOf(const std::string& procedure, int width) {
  // Each pixel counts how often it is painted, not just whether, so overlapping rectangles can be
  // told apart from clean cover.
  std::vector<std::vector<int>> pixels(16, std::vector<int>(width, 0));
  std::istringstream lines(procedure);
  for (std::string line; std::getline(lines, line);) {
    int x, y, w, h;
    char op[3] = {};
    // Lines without four numbers and an operator are passed over, among them the closing "f".
    if (std::sscanf(line.c_str(), "%d %d %d %d %2s", &x, &y, &w, &h, op) != 5) continue;
    EXPECT_STREQ(op, "re");
    // Procedure y grows upwards and bitmap rows grow downwards, so the rectangle's top edge gives
    // the first row. For y -128 and height 1024 the first row is 13 - 14 + 1 = 0 and the last is
    // 13 + 2 = 15, all sixteen rows. The at() calls throw if a rectangle leaves the bitmap.
    for (int row = 13 - (y + h) / 64 + 1; row <= 13 - y / 64; ++row)
      for (int col = x / 64; col < (x + w) / 64; ++col) pixels.at(row).at(col) += 1;
  }
  std::string hex;
  for (const auto& row : pixels) {
    unsigned value = 0;
    for (int bit : row) {
      EXPECT_LE(bit, 1) << "overlapping rectangles";
      // The leftmost pixel ends up as the highest bit. A row is then printed with width / 4
      // digits, two for 8 pixels and four for 16, with leading zeros kept.
      value = value << 1 | (bit ? 1 : 0);
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%0*X", width / 4, value);
    hex += digits;
  }
  return hex;
}

TEST_F(UniFontTest, GeneratedGlyphsGiveBackTheirBitmaps) {
  const std::map<int, std::string> bitmaps = {
      {0x41, "0000000018242442427E424242420000"},
      {0xC4, "24240018242442427E42424242420000"},
      {0x4E00, "0000000000000000000000000000FFFE000000000000000000000000000000000000"},
      {0x2588, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
  };
  std::map<int, std::string> input = bitmaps;
  // Cut to 64 digits, sixteen rows of four. The length decides the width further down: 64 digits
  // mean 16 pixels, otherwise 8 are taken.
  input[0x4E00] = input[0x4E00].substr(0, 64);
  RawFont* raw = open(generate(input));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontUniFont);
  EXPECT_EQ(raw->filled, 1);
  const UniFont* font = fpUniFontRecord();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->xrefCount, 4);
  // A 16-pixel cell at 64 units a pixel is 1024 units, so this matrix brings the full cell to a
  // side of 1.
  EXPECT_FLOAT_EQ(font->matrix.a, 1.0f / 1024);
  EXPECT_FLOAT_EQ(font->matrix.d, 1.0f / 1024);
  ASSERT_NE(raw->programDict, nullptr);
  for (const auto& [code, bitmap] : input) {
    FPSTRING* procedure = nullptr;
    ASSERT_EQ(fpUniFontGlyphProcedure(code, &procedure), 0) << trvGetErrorMsg();
    const std::string text = procedureText(procedure);
    // The caller owns the procedure and releases it with free(), which is why its text is copied
    // out first.
    std::free(procedure);
    EXPECT_EQ(bitmapOf(text, bitmap.size() == 64 ? 16 : 8), bitmap) << std::hex << code << "\n" << text;
    EXPECT_EQ(text.substr(text.size() - 2), "f\n");
  }
  // The full block is one rectangle; a run repeated down the rows is merged.
  FPSTRING* block = nullptr;
  fpUniFontGlyphProcedure(0x2588, &block);
  // Sixteen pixels of 64 units make 1024 each way, and the two rows under the baseline put the
  // bottom edge at -128.
  EXPECT_EQ(procedureText(block), "0 -128 1024 1024 re\nf\n");
  std::free(block);
}

TEST_F(UniFontTest, AbsentCodesDrawTheMissingGlyphAndSpaceNothing) {
  ASSERT_NE(open(generate({{0x41, "0000000018242442427E424242420000"}})), nullptr) << trvGetErrorMsg();
  FPSTRING* procedure = nullptr;
  ASSERT_EQ(fpUniFontGlyphProcedure(0x42, &procedure), 0);
  EXPECT_EQ(procedureText(procedure), "100 100 m 300 0 l 0 300 l -300 0 l h f");
  std::free(procedure);
  // A junk pointer goes in so that the null afterwards proves the call wrote it. The junk must not
  // be freed or read.
  procedure = reinterpret_cast<FPSTRING*>(1);
  EXPECT_EQ(fpUniFontGlyphProcedure(32, &procedure), 0);
  EXPECT_EQ(procedure, nullptr);
}

// The record belongs to the engine: closing the document that opened it
// leaves it whole for the others.
TEST_F(UniFontTest, OutlivesTheDocumentThatOpenedIt) {
  RawFont* raw = open(generate({{0x41, "0000000018242442427E424242420000"}}));
  ASSERT_NE(raw, nullptr);
  folvo::DocPtr other(fpDocAllocate());
  // A second document gets the very same raw font, not a copy of its own.
  EXPECT_EQ(fpFontOpenUniFont(other.get()), raw);
  EXPECT_NE(fpDictFind(raw->programDict, "FontMatrix"), nullptr);
  // The explicit release ends the shared record for all documents; `raw` must not be used after
  // it.
  fpFontFreeUniFont();
  EXPECT_EQ(fpUniFontRecord(), nullptr);
  FPSTRING* procedure = nullptr;
  EXPECT_EQ(fpUniFontGlyphProcedure(0x41, &procedure), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "Unifont not loaded");
}

TEST_F(UniFontTest, TheWholeUnifontReadsBack) {
  ASSERT_TRUE(std::filesystem::exists(kUnifontHex)) << "run scripts/install-deps.sh";
  ASSERT_NE(open(generateFrom(kUnifontHex)), nullptr) << trvGetErrorMsg();
  EXPECT_GT(fpUniFontRecord()->xrefCount, 50000);
  std::ifstream hex(kUnifontHex);
  int checked = 0, line = 0;
  for (std::string text; std::getline(hex, text); ++line) {
    // Samples every 211th line, the first included; the counter also moves on skipped lines. At
    // 50000 lines that is about 237 glyphs, enough for the floor of 200 checked at the end.
    if (line % 211 != 0) continue;
    int code = std::stoi(text.substr(0, text.find(':')), nullptr, 16);
    std::string bitmap = text.substr(text.find(':') + 1);
    // The space has a null procedure, so there is no text to compare.
    if (code == 32) continue;
    FPSTRING* procedure = nullptr;
    ASSERT_EQ(fpUniFontGlyphProcedure(code, &procedure), 0);
    EXPECT_EQ(bitmapOf(procedureText(procedure), bitmap.size() == 64 ? 16 : 8), bitmap) << std::hex << code;
    std::free(procedure);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

TEST_F(UniFontTest, HandMadeFiles) {
  const std::filesystem::path path = scratch_ / "hand.ufnt";
  HandMade good;
  writeFile(path, good.text());
  // Entries in descending code order are found after the sort.
  ASSERT_NE(open(path), nullptr) << trvGetErrorMsg();
  FPSTRING* procedure = nullptr;
  ASSERT_EQ(fpUniFontGlyphProcedure(0x41, &procedure), 0);
  EXPECT_EQ(procedureText(procedure), "1 1 5 5 re f");
  std::free(procedure);
  // Drops the good record, so that the null checks below speak for the faulty files alone.
  fpFontFreeUniFont();

  struct Case {
    const char* what;
    HandMade file;
    int code;
    const char* message;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh default file, the one that has just been read without error, and
  // changes only what the case is about.
  auto add = [&](const char* what, auto change, int code, const char* message) {
    HandMade file;
    change(file);
    cases.push_back({what, file, code, message});
  };
  add("header case", [](HandMade& f) { f.header = "Unifont Format File\n"; }, kErrUnexpectedFormat, "fpFontLoadUniFont");
  add("blank trailer", [](HandMade& f) { f.trailer = "\n \t     "; }, kErrUnexpectedFormat, "XREF start missing from UniFont");
  add("count without colon", [](HandMade& f) { f.trailer = "\n      0"; }, kErrUnexpectedFormat, "Offsets in UniFont");
  add("entry without space", [](HandMade& f) { f.badXrefLine = "42-1F\n"; }, kErrUnexpectedFormat, "Bad XREF entry '42-1F'");
  add("too few entries", [](HandMade& f) { f.xrefCountExtra = 2; f.dict = ""; f.trailerAsEntry = true; }, kErrReadFailed, "EOF reading UniXref");
  // A number stands where the dictionary is due, which gives a type error and not a format error.
  add("no dictionary", [](HandMade& f) { f.dict = "42\n"; }, kErrTypeCheck, "Dictionary required for unifont");
  add("no FontMatrix", [](HandMade& f) { f.dict = "<< /FontName /X >>\n"; }, kErrMissingKey, "No FontMatrix in UniFont");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(path, c.file.text());
    EXPECT_EQ(open(path), nullptr);
    EXPECT_EQ(trvGetError(), c.code);
    EXPECT_STREQ(trvGetErrorMsg(), c.message);
    // A refused file must leave no half-built record behind for later glyph requests.
    EXPECT_EQ(fpUniFontRecord(), nullptr);
  }
  // A missing file draws nothing and leaves no error.
  EXPECT_EQ(open(scratch_ / "absent.ufnt"), nullptr);
  EXPECT_EQ(trvGetError(), 0);
}

TEST_F(UniFontTest, DamagedGlyphRecords) {
  const std::filesystem::path path = scratch_ / "hand.ufnt";
  HandMade file;
  // The first glyph has an empty procedure: it comes back as a string of length 0, unlike the
  // space, which comes back as null.
  file.glyphs = {{0x41, ""}, {0x42, "0 0 1 1 re f"}};
  std::string text = file.text();
  // The record of 0x42 loses its length.
  text.replace(text.find("g42 C\n"), 6, "g42_C\n");
  writeFile(path, text);
  // Opening still succeeds, because the damage shows only when that glyph is asked for. The intact
  // glyph beside it stays readable.
  ASSERT_NE(open(path), nullptr) << trvGetErrorMsg();
  FPSTRING* procedure = nullptr;
  ASSERT_EQ(fpUniFontGlyphProcedure(0x41, &procedure), 0);
  ASSERT_NE(procedure, nullptr);
  EXPECT_EQ(procedure->length, 0u);
  std::free(procedure);
  EXPECT_EQ(fpUniFontGlyphProcedure(0x42, &procedure), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad glyph data in UniFont 'g42_C'");
}

}  // namespace
