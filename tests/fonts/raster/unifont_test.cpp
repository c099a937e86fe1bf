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

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/model/document_open.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "font_test_support.h"
#include "fonts/outline/glyph_outline.h"
#include "fonts/raster/unifont.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

const char* const kUnifontHex = "/usr/share/unifont/unifont.hex";

std::string procedureText(const FPSTRING* procedure) {
  return procedure ? std::string(reinterpret_cast<const char*>(procedure->bytes), procedure->length) : std::string();
}

// The pixels a procedure of "x y w h re" lines fills, as the rows of a
// unifont.hex bitmap (64 units a pixel, the baseline above row 13).
std::string bitmapOf(const std::string& procedure, int width) {
  std::vector<std::vector<int>> pixels(16, std::vector<int>(width, 0));
  std::istringstream lines(procedure);
  for (std::string line; std::getline(lines, line);) {
    int x, y, w, h;
    char op[3] = {};
    if (std::sscanf(line.c_str(), "%d %d %d %d %2s", &x, &y, &w, &h, op) != 5) continue;
    EXPECT_STREQ(op, "re");
    for (int row = 13 - (y + h) / 64 + 1; row <= 13 - y / 64; ++row)
      for (int col = x / 64; col < (x + w) / 64; ++col) pixels.at(row).at(col) += 1;
  }
  std::string hex;
  for (const auto& row : pixels) {
    unsigned value = 0;
    for (int bit : row) {
      EXPECT_LE(bit, 1) << "overlapping rectangles";
      value = value << 1 | (bit ? 1 : 0);
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%0*X", width / 4, value);
    hex += digits;
  }
  return hex;
}

class UniFontTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    scratch_ = scratchDir("unifont");
  }
  void TearDown() override {
    fpFontFreeUniFont();
    std::filesystem::remove_all(scratch_);
  }
  // Opens the file at `path` as the engine's fallback font.
  RawFont* open(const std::filesystem::path& path) {
    fpSetUniFontPath(path.c_str());
    folvo::DocPtr doc(fpDocAllocate());
    trvClearError();
    return fpFontOpenUniFont(doc.get());
  }
  std::filesystem::path generate(const std::map<int, std::string>& bitmaps) {
    std::ofstream hex(scratch_ / "in.hex");
    for (const auto& [code, bitmap] : bitmaps) {
      char label[16];
      std::snprintf(label, sizeof label, "%04X:", code);
      hex << label << bitmap << "\n";
    }
    hex.close();
    return generateFrom(scratch_ / "in.hex");
  }
  std::filesystem::path generateFrom(const std::filesystem::path& hex) {
    std::filesystem::path out = scratch_ / "unifont.ufnt";
    std::string command = "python3 '" + (sourceDir() / "scripts/gen-unifont.py").string() + "' '" + hex.string() +
                          "' '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return out;
  }
  std::filesystem::path scratch_;

 private:
  folvo::EngineScope engine_;
};

TEST_F(UniFontTest, GeneratedGlyphsGiveBackTheirBitmaps) {
  const std::map<int, std::string> bitmaps = {
      {0x41, "0000000018242442427E424242420000"},
      {0xC4, "24240018242442427E42424242420000"},
      {0x4E00, "0000000000000000000000000000FFFE000000000000000000000000000000000000"},
      {0x2588, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
  };
  std::map<int, std::string> input = bitmaps;
  input[0x4E00] = input[0x4E00].substr(0, 64);
  RawFont* raw = open(generate(input));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontUniFont);
  EXPECT_EQ(raw->filled, 1);
  const UniFont* font = fpUniFontRecord();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->xrefCount, 4);
  EXPECT_FLOAT_EQ(font->matrix.a, 1.0f / 1024);
  EXPECT_FLOAT_EQ(font->matrix.d, 1.0f / 1024);
  ASSERT_NE(raw->programDict, nullptr);
  for (const auto& [code, bitmap] : input) {
    FPSTRING* procedure = nullptr;
    ASSERT_EQ(fpUniFontGlyphProcedure(code, &procedure), 0) << trvGetErrorMsg();
    const std::string text = procedureText(procedure);
    std::free(procedure);
    EXPECT_EQ(bitmapOf(text, bitmap.size() == 64 ? 16 : 8), bitmap) << std::hex << code << "\n" << text;
    EXPECT_EQ(text.substr(text.size() - 2), "f\n");
  }
  // The full block is one rectangle; a run repeated down the rows is merged.
  FPSTRING* block = nullptr;
  fpUniFontGlyphProcedure(0x2588, &block);
  EXPECT_EQ(procedureText(block), "0 -128 1024 1024 re\nf\n");
  std::free(block);
}

TEST_F(UniFontTest, AbsentCodesDrawTheMissingGlyphAndSpaceNothing) {
  ASSERT_NE(open(generate({{0x41, "0000000018242442427E424242420000"}})), nullptr) << trvGetErrorMsg();
  FPSTRING* procedure = nullptr;
  ASSERT_EQ(fpUniFontGlyphProcedure(0x42, &procedure), 0);
  EXPECT_EQ(procedureText(procedure), "100 100 m 300 0 l 0 300 l -300 0 l h f");
  std::free(procedure);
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
  EXPECT_EQ(fpFontOpenUniFont(other.get()), raw);
  EXPECT_NE(fpDictFindValue(raw->programDict, "FontMatrix"), nullptr);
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
    if (line % 211 != 0) continue;
    int code = std::stoi(text.substr(0, text.find(':')), nullptr, 16);
    std::string bitmap = text.substr(text.find(':') + 1);
    if (code == 32) continue;
    FPSTRING* procedure = nullptr;
    ASSERT_EQ(fpUniFontGlyphProcedure(code, &procedure), 0);
    EXPECT_EQ(bitmapOf(procedureText(procedure), bitmap.size() == 64 ? 16 : 8), bitmap) << std::hex << code;
    std::free(procedure);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

// A hand-made file: header, glyph records, cross-reference lines (in the
// given order), header dictionary and trailer, each replaceable.
struct HandMade {
  std::string header = "UniFont Format File and the rest of the line\n";
  std::vector<std::pair<int, std::string>> glyphs = {{0x42, "0 0 10 10 re f"}, {0x41, "1 1 5 5 re f"}};
  std::string dict = "<< /FontMatrix [0.001 0 0 0.001 0 0] >>\n";
  std::string badXrefLine;   // replaces the first cross-reference line when set
  int xrefCountExtra = 0;    // entries promised beyond those written
  std::string trailer;       // the last 8 bytes when set
  bool trailerAsEntry = false;  // the trailer also reads as one more entry line
  std::string text() const {
    std::string out = header;
    std::vector<std::pair<int, std::size_t>> offsets;
    for (const auto& [code, proc] : glyphs) {
      offsets.emplace_back(code, out.size());
      char line[64];
      std::snprintf(line, sizeof line, "g%X %zX\n", code, proc.size());
      out += line + proc;
    }
    const std::size_t xref = out.size();
    char line[64];
    std::snprintf(line, sizeof line, "Offsets:%zX\n", offsets.size() + xrefCountExtra);
    out += line;
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      std::snprintf(line, sizeof line, "%X %zX\n", offsets[k].first, offsets[k].second);
      out += k == 0 && !badXrefLine.empty() ? badXrefLine : std::string(line);
    }
    out += dict;
    std::snprintf(line, sizeof line, trailerAsEntry ? "%5zX 1\n" : "\n   %4zX", xref);
    return out + (trailer.empty() ? std::string(line) : trailer);
  }
};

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
  fpFontFreeUniFont();

  struct Case {
    const char* what;
    HandMade file;
    int code;
    const char* message;
  };
  std::vector<Case> cases;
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
  add("no dictionary", [](HandMade& f) { f.dict = "42\n"; }, kErrTypeCheck, "Dictionary required for unifont");
  add("no FontMatrix", [](HandMade& f) { f.dict = "<< /FontName /X >>\n"; }, kErrMissingKey, "No FontMatrix in UniFont");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(path, c.file.text());
    EXPECT_EQ(open(path), nullptr);
    EXPECT_EQ(trvGetError(), c.code);
    EXPECT_STREQ(trvGetErrorMsg(), c.message);
    EXPECT_EQ(fpUniFontRecord(), nullptr);
  }
  // A missing file draws nothing and leaves no error.
  EXPECT_EQ(open(scratch_ / "absent.ufnt"), nullptr);
  EXPECT_EQ(trvGetError(), 0);
}

TEST_F(UniFontTest, DamagedGlyphRecords) {
  const std::filesystem::path path = scratch_ / "hand.ufnt";
  HandMade file;
  file.glyphs = {{0x41, ""}, {0x42, "0 0 1 1 re f"}};
  std::string text = file.text();
  // The record of 0x42 loses its length.
  text.replace(text.find("g42 C\n"), 6, "g42_C\n");
  writeFile(path, text);
  ASSERT_NE(open(path), nullptr) << trvGetErrorMsg();
  FPSTRING* procedure = nullptr;
  ASSERT_EQ(fpUniFontGlyphProcedure(0x41, &procedure), 0);
  ASSERT_NE(procedure, nullptr);
  EXPECT_EQ(procedure->length, 0u);
  std::free(procedure);
  EXPECT_EQ(fpUniFontGlyphProcedure(0x42, &procedure), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad glyph data in UniFont 'g42_C'");
}

// Glyphs as path nodes, parsed beside the list of a parsed page.
class UniFontGlyphTest : public UniFontTest {
 protected:
  void SetUp() override {
    UniFontTest::SetUp();
    const std::filesystem::path pdf = scratch_ / "page.pdf";
    writeFile(pdf, parsePageBuilder("10 0 R").stream(10, "<< >>", "0 0 10 10 re f 5 5 m 20 20 l S").build());
    doc_.reset(fpDocOpen(pdf.c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
    page_ = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(page_, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(fpPageParse(page_), 0) << trvGetErrorMsg();
    outline_.page = page_;
    outline_.chain = trvChainCreate(4096);
    ASSERT_NE(outline_.chain, nullptr);
  }
  void TearDown() override {
    trvChainFree(outline_.chain);
    doc_.reset();
    UniFontTest::TearDown();
  }
  // The glyph of `code`, the error status cleared first.
  VisObj* glyph(int code) {
    trvClearError();
    return fpFontUniFontGlyph(&outline_, code);
  }
  static int segmentCount(const VisObj* node) {
    int count = 0;
    for (const PathOp* op = fpVisPath(node)->segments; op; op = op->next) ++count;
    return count;
  }
  // The page's own list, node kinds in order.
  std::vector<int> pageKinds() const {
    std::vector<int> kinds;
    for (const VisObj* node = page_->listHead.next; node; node = node->next) kinds.push_back(node->kind);
    return kinds;
  }

  folvo::OpenDocPtr doc_;
  FPPage* page_ = nullptr;
  GlyphOutline outline_ = {};
};

// The rectangles of a generated procedure: their count and the box around
// them, as a path node of the procedure must have.
struct ProcedureShape {
  int rectangles = 0;
  FPRect box = {-1e9f, 1e9f, 1e9f, -1e9f};
};

ProcedureShape shapeOf(const std::string& procedure) {
  ProcedureShape shape;
  std::istringstream lines(procedure);
  for (std::string line; std::getline(lines, line);) {
    float x, y, w, h;
    if (std::sscanf(line.c_str(), "%f %f %f %f re", &x, &y, &w, &h) != 4) continue;
    ++shape.rectangles;
    shape.box = {std::max(shape.box.top, y + h), std::min(shape.box.left, x), std::min(shape.box.bottom, y),
                 std::max(shape.box.right, x + w)};
  }
  return shape;
}

// The file the build assembles: real glyphs, Latin and CJK, come out as
// one filled path each, in glyph space, whatever the page holds.
TEST_F(UniFontGlyphTest, AssembledFileGivesFilledPathsInGlyphSpace) {
  const std::filesystem::path file = assembledDataFile("fonts/unifont.ufnt");
  if (file.empty()) GTEST_SKIP() << "the fallback font is not assembled (scripts/prepare-data.sh)";
  ASSERT_NE(open(file), nullptr) << trvGetErrorMsg();
  const std::vector<int> before = pageKinds();
  for (int code : {0x41, 0x67, 0x4E00, 0x9F8D, 0xAC00}) {
    SCOPED_TRACE(testing::Message() << std::hex << code);
    FPSTRING* procedure = nullptr;
    ASSERT_EQ(fpUniFontGlyphProcedure(code, &procedure), 0);
    const ProcedureShape shape = shapeOf(procedureText(procedure));
    std::free(procedure);
    ASSERT_GT(shape.rectangles, 0);
    VisObj* node = glyph(code);
    ASSERT_NE(node, nullptr) << trvGetErrorMsg();
    EXPECT_TRUE(trvChainOwns(outline_.chain, node));
    EXPECT_EQ(node->kind, kVisPath);
    EXPECT_EQ(fpVisPath(node)->paintCode, kPaintFill);
    // Each rectangle is a move, three lines and a close.
    EXPECT_EQ(segmentCount(node), 5 * shape.rectangles);
    EXPECT_FLOAT_EQ(node->bbox.left, shape.box.left);
    EXPECT_FLOAT_EQ(node->bbox.right, shape.box.right);
    EXPECT_FLOAT_EQ(node->bbox.bottom, shape.box.bottom);
    EXPECT_FLOAT_EQ(node->bbox.top, shape.box.top);
    // Inside the em: 16 pixels of 64 units, two of them below the baseline.
    EXPECT_GE(node->bbox.left, 0);
    EXPECT_LE(node->bbox.right, 1024);
    EXPECT_GE(node->bbox.bottom, -128);
    EXPECT_LE(node->bbox.top, 896);
    EXPECT_EQ(node->next, nullptr);
  }
  EXPECT_EQ(pageKinds(), before);
  EXPECT_EQ(doc_->currentChain, doc_->mainChain);
}

TEST_F(UniFontGlyphTest, AbsentCodesDrawTheMissingGlyphAndSpaceNothing) {
  ASSERT_NE(open(generate({{0x41, "0000000018242442427E424242420000"}})), nullptr) << trvGetErrorMsg();
  VisObj* node = glyph(0x42);
  ASSERT_NE(node, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpVisPath(node)->paintCode, kPaintFill);
  // Its points are absolute: (100 100) (300 0) (0 300) (-300 0), closed.
  std::vector<std::pair<int, std::vector<float>>> segments;
  for (const PathOp* op = fpVisPath(node)->segments; op; op = op->next)
    segments.emplace_back(pathOpKind(op), std::vector<float>(op->values, op->values + pathOpCount(op)));
  const std::vector<std::pair<int, std::vector<float>>> expected = {
      {kPathMoveTo, {100, 100}}, {kPathLineTo, {300, 0}}, {kPathLineTo, {0, 300}},
      {kPathLineTo, {-300, 0}},  {kPathClose, {}}};
  EXPECT_EQ(segments, expected);
  EXPECT_FLOAT_EQ(node->bbox.left, -300);
  EXPECT_FLOAT_EQ(node->bbox.right, 300);
  EXPECT_FLOAT_EQ(node->bbox.bottom, 0);
  EXPECT_FLOAT_EQ(node->bbox.top, 300);

  EXPECT_EQ(glyph(32), nullptr);
  EXPECT_EQ(trvGetError(), 0);
  // A present code after the missing one: each glyph starts a fresh list.
  node = glyph(0x41);
  ASSERT_NE(node, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(segmentCount(node), 5 * 8);
  EXPECT_EQ(node->next, nullptr);
}

TEST_F(UniFontGlyphTest, WithoutTheFontOrAParsedPage) {
  EXPECT_EQ(glyph(0x41), nullptr);
  EXPECT_EQ(trvGetError(), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "Unifont not loaded");
  // Even a space asks for the font first.
  EXPECT_EQ(glyph(32), nullptr);
  EXPECT_EQ(trvGetError(), kErrDoesNotExist);

  ASSERT_NE(open(generate({{0x41, "0000000018242442427E424242420000"}})), nullptr) << trvGetErrorMsg();
  fpPageUnparse(page_);
  EXPECT_EQ(glyph(0x41), nullptr);
  EXPECT_EQ(trvGetError(), kErrParsing);
}

// Glyph records of a hand-made file whose procedures are no single path.
TEST_F(UniFontGlyphTest, ProceduresThatDrawNoPath) {
  const std::filesystem::path path = scratch_ / "hand.ufnt";
  HandMade file;
  file.glyphs = {{0x41, ""},
                 {0x42, "% nothing drawn\n1 0 0 1 5 5 cm\n"},
                 {0x43, "q 0 0 m 10 0 l 10 10 l h f Q"},
                 {0x45, "0 0 m 10 0 l zz f"},
                 {0x46, "0 0 m 10 0 l 10 10 l h f 0 0 1 1 re S"}};
  writeFile(path, file.text());
  ASSERT_NE(open(path), nullptr) << trvGetErrorMsg();
  const std::vector<int> before = pageKinds();
  struct Case {
    int code;
    int error;  // left in the error status
    const char* message;
  };
  const Case cases[] = {
      {0x41, 0, ""},  // an empty procedure
      {0x42, 0, ""},  // a comment and a matrix
      {0x43, kErrUnexpectedFormat, "Expected path from unifont glyph"},
      {0x45, kErrNoSuchObject, "zz"},  // an operator that cannot run ends the procedure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(glyph(c.code), nullptr);
    EXPECT_EQ(trvGetError(), c.error);
    if (c.error) {
      EXPECT_STREQ(trvGetErrorMsg(), c.message);
    }
  }
  // Only the first node counts.
  VisObj* node = glyph(0x46);
  ASSERT_NE(node, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpVisPath(node)->paintCode, kPaintFill);
  ASSERT_NE(node->next, nullptr);
  EXPECT_EQ(fpVisPath(node->next)->paintCode, kPaintStroke);
  EXPECT_EQ(pageKinds(), before);
}

// Memory running out anywhere in a glyph gives null with error 4 and
// leaves the page as it was; with enough, the glyph is drawn.
TEST_F(UniFontGlyphTest, MemoryRunningOutFailsCleanly) {
  ASSERT_NE(open(generate({{0x41, "0000000018242442427E424242420000"}})), nullptr) << trvGetErrorMsg();
  const std::vector<int> before = pageKinds();
  VisObj* node = nullptr;
  long allowed = 0;
  for (; !node && allowed < 500; ++allowed) {
    trvClearError();
    trvSetAllocationLimit(allowed);
    node = fpFontUniFontGlyph(&outline_, 0x41);
    trvSetAllocationLimit(-1);
    if (!node) {
      EXPECT_EQ(trvGetError(), kErrOutOfMemory) << allowed << ": " << trvGetErrorMsg();
    }
    EXPECT_EQ(pageKinds(), before);
    EXPECT_EQ(doc_->currentChain, doc_->mainChain);
  }
  ASSERT_NE(node, nullptr) << "still failing after " << allowed << " allocations";
  EXPECT_GT(allowed, 1);
  EXPECT_EQ(segmentCount(node), 5 * 8);
}

}  // namespace
