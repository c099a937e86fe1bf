// The fallback font's glyphs as path nodes, parsed beside the list of a
// parsed page.
#include "doc/content/unifont_glyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "doc/model/document_open.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/content/text_glyph_path.h"
#include "doc/page/page_parse.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/unifont_files.h"

using namespace folvo::test;

namespace {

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
    // Each rectangle is a move, four lines and a close.
    EXPECT_EQ(segmentCount(node), 6 * shape.rectangles);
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
  EXPECT_EQ(segmentCount(node), 6 * 8);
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
  EXPECT_EQ(segmentCount(node), 6 * 8);
}

// A CID-keyed font drawn with the fallback font shows the characters its
// codes stand for, not the characters numbered like its codes.
TEST_F(UniFontGlyphTest, CIDKeyedCodesAreDrawnByTheirUnicodeValues) {
  RawFont* fallback = open(generate({{0x41, "0000000018242442427E424242420000"}}));
  ASSERT_NE(fallback, nullptr) << trvGetErrorMsg();
  PdfBuilder builder = parsePageBuilder("10 0 R", "<< /Font << /C 20 0 R >> >>");
  builder.stream(10, "<< >>", "BT /C 10 Tf <00010041> Tj ET")
      .object(20, "<< /Type /Font /Subtype /Type0 /BaseFont /NotThere /Encoding /Identity-H "
                  "/DescendantFonts [21 0 R] /ToUnicode 22 0 R >>")
      .object(21, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /NotThere /CIDSystemInfo << /Registry "
                  "(Adobe) /Ordering (Identity) /Supplement 0 >> >>")
      .stream(22, "<< >>",
              "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def "
              "1 begincodespacerange <0000> <FFFF> endcodespacerange "
              "2 beginbfchar <0001> <0041> <0041> <0042> endbfchar endcmap "
              "CMapName currentdict /CMap defineresource pop end end");
  const std::filesystem::path pdf = scratch_ / "cid.pdf";
  writeFile(pdf, builder.build());
  folvo::OpenDocPtr doc(fpDocOpen(pdf.c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  const VisObj* text = page->listHead.next;
  while (text && text->kind != kVisText) text = text->next;
  ASSERT_NE(text, nullptr);
  GlyphOutline outline = {};
  outline.page = page;
  outline.chain = trvChainCreate(4096);
  ASSERT_NE(outline.chain, nullptr);
  auto segments = [](const VisObj* node) {
    int count = 0;
    for (const PathOp* op = node ? fpVisPath(node)->segments : nullptr; op; op = op->next) ++count;
    return count;
  };
  // Code 1 stands for "A", the fallback's glyph; code 0x41 for "B", which it lacks.
  EXPECT_EQ(segments(fpGlyphPathBuild(doc.get(), text, fallback, &outline, 1, 0)), 6 * 8);
  EXPECT_EQ(segments(fpGlyphPathBuild(doc.get(), text, fallback, &outline, 0x41, 0)), 5);
  trvChainFree(outline.chain);
  fpPageRelease(page);
}

}  // namespace
