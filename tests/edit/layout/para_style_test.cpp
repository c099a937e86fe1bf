// Paragraph styles on paragraphs: a style given to a paragraph (with the
// leading its lines show, undone with the group), and a named style
// redefined from the look of one paragraph.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_styles.h"
#include "edit/layout/line_edit.h"
#include "edit/format/style_redefine.h"
#include "edit/layout/para_style.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

class ParaStyleTest : public LayoutTest {
 protected:
  // Takes the font of the page's first text node, so a style made from it agrees with the
  // characters. The page must already hold text.
  FPFont* styleFont() { return fpVisText(textNodes()[0])->font; }
  // A missing name reads as an empty string, so comparing it with an expected name fails the check
  // instead of following a null pointer.
  static const char* nameOf(FPName* name) { return name ? name->text : ""; }
};

TEST_F(ParaStyleTest, AStoryWithoutParagraphEndGetsOneHoldingTheStyle) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (ab) Tj ET\n");
  ASSERT_NE(line, nullptr);
  FPDict* style = fpDocCreateStyle(doc, nullptr, styleFont(), 12);
  ASSERT_EQ(fpTLSetParaStyle(line, style), 0) << trvGetErrorMsg();
  // The two letters and the paragraph end that was added to hold the style.
  EXPECT_EQ(line->count, 3);
  EXPECT_TRUE(fpTLLineEndsPara(line)) << "the story's last line ends the paragraph";
  // The dictionaries are compared by address: the paragraph points at the style itself, with no
  // dictionary of its own in between.
  EXPECT_EQ(fpTLGetParaDict(line, nullptr), style) << "one line shows no leading of its own";
  // The style is kept on a paragraph end, and a line without characters has nowhere to put one, so
  // the call reports an error.
  TLine* empty = fpTLLineCreate(page);
  EXPECT_EQ(fpTLSetParaStyle(empty, style), kErrOutOfRange) << "no character to end";
}

TEST_F(ParaStyleTest, TheLeadingOfTheLastTwoLinesIsSetOnTheParagraphAndUndone) {
  // The second baseline lies 13 points below the first, which differs from the style's automatic
  // leading and so has to be recorded on the paragraph.
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -13 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  FPDict* style = fpDocCreateStyle(doc, nullptr, styleFont(), 12);
  ASSERT_EQ(fpTLSetLineEnd(first->next, kTLParaEnd), 0);
  // The filler stands after the paragraph end. Were it taken as one of the last two lines, the
  // measured distance would not be 13.
  ASSERT_EQ(fpTLLineInsertAfter(first->next), 0) << "an empty filler line after the text";
  // The group opens only after the lines are prepared, so undoing it takes back the style call and
  // leaves the paragraph end and the filler in place.
  ASSERT_EQ(fpSelectUndoBegin(select(), "Style"), 0);
  ASSERT_EQ(fpTLSetParaStyle(first, style), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  FPDict* own = fpTLGetParaDict(first, nullptr);
  ASSERT_NE(own, style) << "the paragraph's own leading lives in a dictionary of its own";
  // The own dictionary has the style as its parent, so values it does not hold itself can still
  // come from the style.
  EXPECT_EQ(styleGetParent(own), style);
  EXPECT_STREQ(nameOf(fpTLGetParaName(first, "LeadingMode")), "Exactly");
  EXPECT_NEAR(fpTLGetParaReal(first, "Leading"), 13, 0.0001);
  EXPECT_STREQ(nameOf(styleGetName(style, "LeadingMode")), "Auto") << "the style keeps its own";
  InfoPtr info(fpSelectUndo(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  // The leading had been stored in a dictionary made within the group, so undoing drops that
  // dictionary altogether and the value read is the style's 1.2 again.
  EXPECT_EQ(fpTLGetParaDict(first, nullptr), style) << "the paragraph holds the style again";
  EXPECT_NEAR(fpTLGetParaReal(first, "Leading"), 1.2, 0.0001);
  EXPECT_EQ(info->page, 0);
  EXPECT_TRUE(info->galleyChanged);
}

TEST_F(ParaStyleTest, UndoingAPropertySetOnTheParagraphsOwnDictionaryPutsTheOldValueBack) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (ab) Tj ET\n");
  ASSERT_NE(line, nullptr);
  FPDict* style = fpDocCreateStyle(doc, nullptr, styleFont(), 12);
  ASSERT_EQ(fpTLSetLineEnd(line, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetParaStyle(line, style), 0);
  // Set before the group opens, so the paragraph already has its own dictionary holding 4. The
  // undo must put that value back and may not remove the dictionary, as it does when the group
  // itself created it.
  ASSERT_EQ(fpTLSetParaReal(line, "SpaceAfter", 4), 0);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Spacing"), 0);
  ASSERT_EQ(fpTLSetParaReal(line, "SpaceAfter", 9), 0);
  ASSERT_EQ(fpSelectUndoEnd(select()), 0);
  InfoPtr info(fpSelectUndo(select()));
  ASSERT_NE(info, nullptr);
  EXPECT_NEAR(fpTLGetParaReal(line, "SpaceAfter"), 4, 0.0001);
  EXPECT_NE(fpTLGetParaDict(line, nullptr), style) << "its own dictionary stays";
}

TEST_F(ParaStyleTest, ANamedStyleIsRedefinedFromAParagraph) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14.4 Td (cd) Tj 0 -14.4 Td (ef) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  TLine* third = second->next;
  FPDict* style = fpDocCreateStyle(doc, "Body", styleFont(), 12);
  ASSERT_EQ(fpTLSetLineEnd(first, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetLineEnd(second, kTLParaEnd), 0);
  ASSERT_EQ(fpTLSetLineEnd(third, kTLParaEnd), 0);
  for (TLine* l : {first, second, third}) ASSERT_EQ(fpTLSetParaStyle(l, style), 0);
  // Gives the second paragraph a dictionary of its own that differs from the style; this is the
  // look the style is redefined from.
  ASSERT_EQ(fpTLSetParaReal(second, "SpaceAfter", 6), 0);
  FPDict* para = fpTLGetParaDict(second, nullptr);
  ASSERT_NE(para, style);
  // Cleared so that the flags checked at the end show the redefinition reaching the other
  // paragraphs of the style, before and after the one it was called on.
  first->changed = third->changed = 0;
  ASSERT_EQ(fpTLRedefineStyle(second, para), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpDocGetStyle(doc, "Body"), style) << "the document still lists the style under its name";
  // The style keeps its address and takes new contents, so the document's list and the paragraphs
  // that point at it need no relinking.
  EXPECT_NEAR(styleGetReal(style, "SpaceAfter"), 6, 0.0001) << "the style looks as the paragraph did";
  EXPECT_STREQ(nameOf(styleGetName(style, "Name")), "Body");
  EXPECT_EQ(styleGetParent(style), nullptr);
  EXPECT_EQ(fpTLGetParaDict(second, nullptr), style) << "the paragraph holds the style";
  EXPECT_NEAR(fpTLGetParaReal(first, "SpaceAfter"), 6, 0.0001) << "every paragraph of the style follows";
  EXPECT_TRUE(first->changed);
  EXPECT_TRUE(third->changed);
}

// The style redefined from a paragraph set in another font and size: the
// characters of its paragraphs in the old font and size take the new ones,
// others keep theirs, and nothing is recorded for undo.
TEST_F(ParaStyleTest, ARedefinedStyleGivesItsParagraphsCharactersItsFontAndSize) {
  // The third line is set in another font and size than the style it will get, to show which
  // characters a redefinition leaves as they are.
  loadContent("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14.4 Td (cd) Tj /F2 9 Tf 0 -14.4 Td (ef) Tj ET\n",
              "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
              " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> >> >>");
  std::vector<TLine*> lines;
  // Builds the chain as linesOf does, but by hand, since that helper loads a page whose resources
  // name only F1.
  for (VisObj* node : textNodes()) {
    lines.push_back(fpTLLineFromNodes(page, &node, 1, nullptr));
    ASSERT_NE(lines.back(), nullptr) << trvGetErrorMsg();
    if (lines.size() > 1) fpTLLinkLines(lines[lines.size() - 2], lines.back());
  }
  ASSERT_EQ(lines.size(), 3u);
  FPFont* helvetica = fpVisText(lines[0]->nodes[0])->font;
  FPFont* times = fpVisText(lines[2]->nodes[0])->font;
  ASSERT_NE(helvetica, times);
  FPDict* style = fpDocCreateStyle(doc, "Body", helvetica, 12);
  for (TLine* l : lines) {
    ASSERT_EQ(fpTLSetLineEnd(l, kTLParaEnd), 0);
    ASSERT_EQ(fpTLSetParaStyle(l, style), 0);
  }
  ASSERT_EQ(fpTLSetParaReal(lines[1], "SpaceAfter", 6), 0);
  FPDict* para = fpTLGetParaDict(lines[1], nullptr);
  ASSERT_NE(para, style);
  // These calls change the dictionary alone. The characters still have Helvetica at 12 when the
  // redefinition starts, which is how it can tell which of them followed the old style.
  styleSetFont(para, "Font", times);
  styleSetReal(para, "FontSize", 14);
  // Taken after the setup, so the comparison at the end covers the redefinition alone.
  const int32_t depth = fpSelectUndoCount(select());
  ASSERT_EQ(fpTLRedefineStyle(lines[1], para), 0) << trvGetErrorMsg();
  EXPECT_EQ(styleGetFont(style), times);
  EXPECT_NEAR(styleGetReal(style, "FontSize"), 14, 0.0001);
  for (TLine* l : lines)
    for (int32_t i = 0; i < l->count; ++i) {
      // The paragraph ends added above are nodes of the line too, but the check concerns visible
      // characters.
      if (fpTLIsControlChar(l->nodes[i])) continue;
      const VisText* t = fpVisText(l->nodes[i]);
      EXPECT_EQ(t->font, times) << text(l);
      // The first two lines go from 12 to 14. The third was Times at 9, never the style's 12, so
      // it keeps its size.
      EXPECT_NEAR(t->textHeight, l == lines[2] ? 9 : 14, 0.0001) << text(l) << ": only the style's old size changes";
    }
  EXPECT_EQ(text(lines[0]), "ab|");
  EXPECT_EQ(fpSelectUndoCount(select()), depth) << "the redefinition is no undo step";
}

TEST_F(ParaStyleTest, OnlyANamedListedStyleCanBeRedefined) {
  TLine* line = lineOf("BT /F1 12 Tf 10 80 Td (ab) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // An empty dictionary has no name, so there is nothing to look up in the document and the first
  // refusal applies.
  FPDict* unnamed = fpDictCreate(doc);
  FPDict* para = ParaStyle(unnamed);
  ASSERT_NE(para, nullptr);
  EXPECT_EQ(fpTLRedefineStyle(line, para), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot redefine style");
  FPDict* body = fpDocCreateStyle(doc, "Body", styleFont(), 12);
  ASSERT_NE(body, nullptr);
  FPDict* stray = fpDictCreate(doc);
  // The merge copies the entries of body, its name among them, but the document's list still holds
  // body and not the copy. Having the right name is therefore not enough.
  ASSERT_EQ(fpDictMerge(stray, body), 0) << "named, but not listed by the document";
  EXPECT_EQ(fpTLRedefineStyle(line, ParaStyle(stray)), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot locate style");
}

}  // namespace
}  // namespace folvo::test
