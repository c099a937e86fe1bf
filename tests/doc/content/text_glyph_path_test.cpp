// Glyph outlines of text nodes as path nodes: the node takes the outline's
// elements and paints as the text's render mode paints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/objects/object_make.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/text/pdf_string.h"
#include "doc/content/text_glyph_path.h"
#include "fonts/font/font_record.h"
#include "node_builder.h"
#include "support/interp_helpers.h"

namespace folvo::test {
namespace {

// Builds a tiny Type 1 font in memory and checks that one of its characters becomes a path node.
// SetUp stores a charstring under the glyph name A, and font_ maps the code 'A' to that name, so a
// build goes from code to name to outline to node. The outline takes its memory from chain_, which
// must exist before the first build and outlive outline_. Tests share outline_, so a second build
// needs a reset first.
class TextGlyphPath : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    chain_ = trvChainCreate(4096);
    outline_.chain = chain_;
    raw_.kind = kRawFontType1;
    raw_.privateDict = fpDictCreate(doc);
    raw_.charStrings = fpDictCreate(doc);
    // A lenIV of -1 marks the charstrings as not encrypted. Without it the bytes would be
    // decrypted first and the leading ones dropped.
    fpDictPut(raw_.privateDict, fpNameIntern("lenIV"), fpObjInt(-1));
    // 0 500 hsbw 0 0 rmoveto 100 0 rlineto endchar, unencrypted.
    const char program[] = "\x8b\xf8\x88\x0d\x8b\x8b\x15\xef\x8b\x05\x0e";
    // The length leaves out the literal's closing zero byte. The bytes f8 88 encode the width:
    // (248 - 247) * 256 + 136 + 108 = 500.
    glyph_ = fpStringCreate(nullptr, program, sizeof program - 1);
    FPObj value = fpObjMakeString(glyph_);
    fpDictPut(raw_.charStrings, fpNameIntern("A"), &value);
    font_.names['A'] = "A";
  }
  void TearDown() override {
    // The string was made without a chain, so freeing chain_ does not release it.
    std::free(glyph_);
    trvChainFree(chain_);
    InterpTest::TearDown();
  }
  VisObj* textNode(int mode) {
    VisObj* node = page_.text({{0, 0, 1, 1}}, kIdentity, mode);
    fpVisText(node)->font = &font_;
    fpVisText(node)->lineWidth = 2.5f;
    return node;
  }

  TRVChain* chain_ = nullptr;
  GlyphOutline outline_ = {};
  RawFont raw_ = {};
  FPFont font_ = {};
  FPSTRING* glyph_ = nullptr;
  NodePage page_;
};

TEST_F(TextGlyphPath, PaintsAsTheRenderModePaints) {
  // Modes 4 to 6 paint as 0 to 2 do, and only 7 gives a pure clip path. The invisible mode 3 still
  // yields a fill path.
  const struct {
    int mode;
    int paintCode;
  } rows[] = {{0, kPaintFill}, {1, kPaintStroke}, {2, kPaintFillStroke}, {3, kPaintFill}, {4, kPaintFill},
              {5, kPaintStroke}, {6, kPaintFillStroke}, {7, kPaintClip}};
  for (const auto& row : rows) {
    fpGlyphPathReset(&outline_);
    VisObj* path = fpGlyphPathBuild(doc, textNode(row.mode), &raw_, &outline_, 'A', 0);
    ASSERT_NE(path, nullptr) << row.mode;
    EXPECT_EQ(outline_.pathNode, path);
    EXPECT_EQ(path->kind, kVisPath);
    EXPECT_EQ(fpVisPath(path)->paintCode, row.paintCode) << row.mode;
    // The node points at the outline's own element list rather than at a copy.
    EXPECT_EQ(fpVisPath(path)->segments, outline_.first);
    EXPECT_EQ(fpVisPath(path)->lineWidth, 2.5f);
    EXPECT_EQ(fpVisPath(path)->flatness, 1.0f);
    // The advance is the hsbw operand in glyph units, not scaled by a font size.
    EXPECT_EQ(outline_.advanceX, 500);
  }
}

TEST_F(TextGlyphPath, NoNodeWithoutElements) {
  // A code without glyph draws nothing; Type 3 glyphs run their procedures.
  EXPECT_EQ(fpGlyphPathBuild(doc, textNode(0), &raw_, &outline_, 'B', 0), nullptr);
  EXPECT_EQ(outline_.first, nullptr);
  RawFont type3 = {};
  type3.kind = kRawFontType3;
  EXPECT_EQ(fpGlyphPathBuild(doc, textNode(0), &type3, &outline_, 'A', 0), nullptr);
  // Both builds above left the outline empty, so converting it directly gives no node either.
  EXPECT_EQ(fpGlyphPathToVisObj(textNode(0), &outline_), nullptr);
}

}  // namespace
}  // namespace folvo::test
