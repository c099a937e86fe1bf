// Type 2 charstrings of hand-made CFF programs: widths, numbers, hints and
// masks, the curve operators, subroutines with their biases, accented
// characters, and the bounds that fail a glyph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cff_builder.h"
#include "core/base/error_status.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/outline/glyph_build.h"
#include "outline_test_support.h"

using namespace folvo::test;

namespace {

class Type2 : public TTLoadTest {
 protected:
  // Builds glyph 1 of a font whose glyph 1 is `text` (glyph 0 is empty):
  // 0 or the error.
  int run(const std::string& text, const std::vector<std::string>& localSubrs = {},
          const std::vector<std::string>& globalSubrs = {}) {
    CFFFont font;
    font.glyphs = {type2("endchar"), type2(text)};
    font.localSubrs = localSubrs;
    font.globalSubrs = globalSubrs;
    // nominalWidthX 500, defaultWidthX 300.
    font.privateDict = dictInt(300) + dictOp(20) + dictInt(500) + dictOp(21);
    bytes_ = font.build();
    raw_.reset(cffParse(doc(), reinterpret_cast<const uint8_t*>(bytes_.data()), static_cast<uint32_t>(bytes_.size()), nullptr));
    EXPECT_NE(raw_, nullptr) << trvGetErrorMsg();
    if (!raw_) return -1;
    trvClearError();
    return fpGlyphOutlineOfCFFGlyph(doc(), raw_.get(), scope_.fresh(), 1);
  }
  std::vector<AbsoluteOp> ops() { return absoluteOps(scope_.get()); }
  GlyphOutline* outline() { return scope_.get(); }

  std::string bytes_;
  RawFontPtr raw_;
  OutlineScope scope_;
};

TEST_F(Type2, WidthsAndNumbers) {
  // Three operands before rmoveto: the first is the width.
  ASSERT_EQ(run("40 10 20 rmoveto endchar"), 0) << trvGetErrorMsg();
  EXPECT_EQ(outline()->advanceX, 540);
  EXPECT_EQ(outline()->statedWidth, 540);
  EXPECT_EQ(ops()[0].points, (std::vector<float>{10, 20}));
  // None: defaultWidthX.
  ASSERT_EQ(run("10 20 rmoveto endchar"), 0);
  EXPECT_EQ(outline()->advanceX, 300);
  // 255 00 01 00 00 is 1.0 in a Type 2 charstring.
  ASSERT_EQ(run("f:1 f:2.5 rmoveto endchar"), 0);
  EXPECT_EQ(ops()[0].points, (std::vector<float>{1, 2.5f}));
}

TEST_F(Type2, HintMasksSkipOneByteForEachEightStems) {
  // hstem with 4 operands and vstem with 6: five stems, one mask byte. With
  // twenty stems, three. A mask byte of FF left unskipped would read as a
  // number and move the glyph elsewhere.
  ASSERT_EQ(run("0 10 20 10 hstem 0 10 20 10 40 10 vstem hintmask mask 10 20 rmoveto endchar"), 0) << trvGetErrorMsg();
  EXPECT_EQ(ops()[0].points, (std::vector<float>{10, 20}));
  std::string twenty;
  for (int k = 0; k < 20; ++k) twenty += "5 10 ";
  ASSERT_EQ(run(twenty + "hstemhm hintmask mask mask mask 10 20 rmoveto endchar"), 0) << trvGetErrorMsg();
  EXPECT_EQ(ops()[0].points, (std::vector<float>{10, 20}));
  EXPECT_EQ(outline()->hStemEdgeCount, 40);
  // The edges accumulate: 5, 15, 20, 30, ...
  EXPECT_EQ(outline()->hStemEdges[0].y, 5);
  EXPECT_EQ(outline()->hStemEdges[1].y, 15);
  EXPECT_EQ(outline()->hStemEdges[2].y, 20);
}

TEST_F(Type2, CurveOperators) {
  // hvcurveto with five operands: the fifth ends the curve in x.
  ASSERT_EQ(run("0 0 rmoveto 10 20 30 40 7 hvcurveto endchar"), 0) << trvGetErrorMsg();
  ASSERT_EQ(ops().size(), 2u);
  EXPECT_EQ(ops()[1].points, (std::vector<float>{10, 0, 30, 30, 37, 70}));
  // flex: two curves, ending where the second ends.
  ASSERT_EQ(run("0 0 rmoveto 10 0 10 5 10 0 10 0 10 -5 10 0 50 flex endchar"), 0) << trvGetErrorMsg();
  ASSERT_EQ(ops().size(), 3u);
  EXPECT_EQ(ops()[2].points.back(), 0);
  EXPECT_EQ(ops()[2].points[4], 60);
  // rcurveline and rlinecurve.
  ASSERT_EQ(run("0 0 rmoveto 1 2 3 4 5 6 7 8 rcurveline endchar"), 0);
  EXPECT_EQ(ops()[1].code, kPathCurveTo);
  EXPECT_EQ(ops()[2].points, (std::vector<float>{16, 20}));
  ASSERT_EQ(run("0 0 rmoveto 7 8 1 2 3 4 5 6 rlinecurve endchar"), 0);
  EXPECT_EQ(ops()[1].points, (std::vector<float>{7, 8}));
  EXPECT_EQ(ops()[2].points, (std::vector<float>{8, 10, 11, 14, 16, 20}));
  // vvcurveto with a leading dx.
  ASSERT_EQ(run("0 0 rmoveto 5 10 20 30 40 vvcurveto endchar"), 0);
  EXPECT_EQ(ops()[1].points, (std::vector<float>{5, 10, 25, 40, 25, 80}));
}

TEST_F(Type2, SubroutinesWithTheirBias) {
  // Bias 107 for fewer than 1240 subroutines: -107 calls subroutine 0.
  ASSERT_EQ(run("0 0 rmoveto -107 callsubr endchar", {type2("30 0 rlineto return")}), 0) << trvGetErrorMsg();
  ASSERT_EQ(ops().size(), 2u);
  EXPECT_EQ(ops()[1].points, (std::vector<float>{30, 0}));
  ASSERT_EQ(run("0 0 rmoveto -106 callgsubr endchar", {}, {type2("return"), type2("0 30 rlineto return")}), 0);
  EXPECT_EQ(ops()[1].points, (std::vector<float>{0, 30}));
}

TEST_F(Type2, ArithmeticOperators) {
  // 2 3 add: 5; arithmetic before the first move leaves the width alone.
  ASSERT_EQ(run("2 3 add 0 rmoveto endchar"), 0) << trvGetErrorMsg();
  EXPECT_EQ(ops()[0].points, (std::vector<float>{5, 0}));
  EXPECT_EQ(outline()->advanceX, 300);
  // 1 2 3 3 1 roll: 3 1 2.
  ASSERT_EQ(run("0 0 rmoveto 1 2 3 3 1 roll rlineto endchar"), 0) << trvGetErrorMsg();
  EXPECT_EQ(ops()[1].points, (std::vector<float>{3, 1}));
  // 4 9 1 index: 4 9 4.
  ASSERT_EQ(run("0 0 rmoveto 4 9 1 index 0 rlineto endchar"), 0) << trvGetErrorMsg();
  EXPECT_EQ(ops()[1].points, (std::vector<float>{4, 9}));
  EXPECT_EQ(ops()[2].points, (std::vector<float>{8, 9}));
}

TEST_F(Type2, BoundsFailTheGlyph) {
  std::string stems, pushes;
  for (int op = 0; op < 9; ++op) {  // 24 stems an operator, 216 in all
    for (int k = 0; k < 24; ++k) stems += "1 1 ";
    stems += "hstemhm ";
  }
  for (int k = 0; k < 49; ++k) pushes += "1 ";
  struct Row {
    const char* what;
    std::string program;
    std::vector<std::string> gsubrs;
    int error;
  };
  const Row rows[] = {
      {"over 96 stems", stems + "endchar", {}, kErrLimitCheck},
      {"49 operands", pushes + "endchar", {}, kErrStackOverflow},
      {"a global subroutine calling itself", "-107 callgsubr endchar", {type2("-107 callgsubr return")}, kErrLimitCheck},
      {"a subroutine past the array", "5 callgsubr endchar", {type2("return")}, kErrOutOfRange},
      {"an operator short of operands", "0 0 rmoveto 5 rlineto endchar", {}, kErrStackUnderflow},
      {"a hint mask cut short", "0 10 hstem hintmask", {}, kErrParsing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(run(row.program, {}, row.gsubrs), row.error);
    EXPECT_NE(trvGetErrorMsg()[0], '\0');
  }
  // Subroutines nesting past ten levels: each calls the next.
  std::vector<std::string> chain;
  for (int k = 0; k < 12; ++k) chain.push_back(type2(std::to_string(k + 1 - 107) + " callgsubr return"));
  EXPECT_EQ(run("-107 callgsubr endchar", {}, chain), kErrLimitCheck);
}

TEST_F(Type2, EndcharDrawsAnAccentedCharacter) {
  CFFFont font;
  font.glyphs = {type2("endchar"), type2("0 0 rmoveto 500 0 rlineto endchar"),
                 type2("0 600 rmoveto 100 100 rlineto endchar"), type2("200 50 65 194 endchar")};
  font.charset = std::string("\x00\x00\x22\x00\x7d\x01\x87", 7);  // A, acute, and a custom name
  font.strings = {"Aacute"};
  bytes_ = font.build();
  raw_.reset(cffParse(doc(), reinterpret_cast<const uint8_t*>(bytes_.data()), static_cast<uint32_t>(bytes_.size()), nullptr));
  ASSERT_NE(raw_, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpGlyphOutlineNamed(doc(), raw_.get(), scope_.fresh(), "Aacute"), 0) << trvGetErrorMsg();
  const auto drawn = ops();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[1].points, (std::vector<float>{500, 0}));
  EXPECT_EQ(drawn[2].points, (std::vector<float>{200, 650}));
}

}  // namespace
