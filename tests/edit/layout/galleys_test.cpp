// Galleys and paragraphs: new text frames with their filler lines, lines
// chained into galleys, split at paragraph ends and joined again, overset
// lines hidden, leading detected from baselines, alignment from edges.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_flags.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_paint.h"
#include "doc/model/galley_services.h"
#include "doc/page/page.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/text_select.h"
#include "edit/styles/styles.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// Adds two small helpers to the layout fixture: a font to make styles and frames with, and a count
// of the lines in a chain.
class GalleysTest : public LayoutTest {
 protected:
  FPFont* font() { return fpVisText(textNodes()[0])->font; }
  // Counts from the given line onwards along next, across galley borders, so a story's full count
  // needs its first line.
  int lineCount(TLine* first) {
    int n = 0;
    for (TLine* l = first; l; l = l->next) ++n;
    return n;
  }
};

// Height of the frame and the number of lines expected in it at size 10.
struct FrameCase {
  float height;
  int lines;
};

class TextFrameTest : public GalleysTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TextFrameTest, ANewFrameHasFillerLinesThatFit) {
  loadContent("BT /F1 10 Tf 0 0 Td (x) Tj ET\n", kLayoutFonts);
  // The top stays at 60 and only the bottom varies: 20 for a height of 40, 49 for a height of 11.
  const FPRect rect = {60, 10, 60 - GetParam().height, 190};
  TLine* first = fpTLNewTextFrame(page, &rect, font(), 10, nullptr);
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  // Baselines start at 60 - 10 = 50 and go down by 12. With the bottom at 20 the lines at 50, 38
  // and 26 fit and the next, at 14, does not; with the bottom at 49 only the first fits.
  EXPECT_EQ(lineCount(first), GetParam().lines);
  // A new frame is one empty paragraph. Its end sits in the first line, whatever number of filler
  // lines follows.
  EXPECT_EQ(first->count, 1) << "its paragraph end";
  EXPECT_TRUE(fpTLLineEndsPara(first));
  EXPECT_EQ(fpTLGetParaAlign(first), 'L');
  ASSERT_NE(first->galley, nullptr);
  EXPECT_EQ(page->galleys, first->galley);
  EXPECT_EQ(fpGalleyIsOverset(first->galley), 0) << "empty filler lines are no hidden text";
  EXPECT_NEAR(first->baseline, 50, 0.01);
  if (first->next) {
    // The step is 1.2 times the size of 10.
    EXPECT_NEAR(first->next->baseline, 38, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, TextFrameTest, ::testing::Values(FrameCase{40, 3}, FrameCase{11, 1}));

struct LeadingCase {
  float distance;
  const char* mode;
  // The unit depends on the mode: with "Auto" it is a multiple of the font size, with "Exactly"
  // the distance itself.
  float leading;
};

class LeadingTest : public GalleysTest, public ::testing::WithParamInterface<LeadingCase> {};

TEST_P(LeadingTest, LeadingIsDetectedFromTheBaselines) {
  const std::string content = "BT /F1 12 Tf 10 80 Td (ab) Tj 0 -" + std::to_string(GetParam().distance) + " Td (cd) Tj ET\n";
  TLine* first = linesOf(content);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  // Set to null so that the check after the call shows that a mode was really written.
  const char* mode = nullptr;
  const float leading = fpTLDetectLeading(first, first->next, &mode);
  ASSERT_NE(mode, nullptr);
  EXPECT_STREQ(mode, GetParam().mode);
  EXPECT_NEAR(leading, GetParam().leading, 0.001);
}

// At size 12, 14.4 is 1.2 lines and 21.6 is 1.8 lines, both taken as multiples. 13 would be about
// 1.083 and is kept as a plain distance instead.
INSTANTIATE_TEST_SUITE_P(Distances, LeadingTest,
                         ::testing::Values(LeadingCase{14.4f, "Auto", 1.2f}, LeadingCase{21.6f, "Auto", 1.8f},
                                           LeadingCase{13, "Exactly", 13}));

TEST_F(GalleysTest, AlignmentComesFromTheLinesEdges) {
  struct Shape {
    const char* content;
    int letter;
  };
  // In the first content the last line has just two letters and the answer is still 'F', so a
  // short last line does not count against justified text. In the second it is the middle line
  // that is short, which makes the right edge ragged.
  const Shape shapes[] = {
      // Three lines flush on both sides: justified.
      {"BT /F1 12 Tf 10 80 Td (aaaa) Tj 0 -14 Td (bbbb) Tj 0 -14 Td (cc) Tj ET\n", 'F'},
      // Ragged right.
      {"BT /F1 12 Tf 10 80 Td (aaaa) Tj 0 -14 Td (b) Tj 0 -14 Td (cccc) Tj ET\n", 'L'},
      // Centred: each line about the same middle.
      {"BT /F1 12 Tf 40 80 Td (aa) Tj -13.344 -14 Td (aaaaaa) Tj 6.672 -14 Td (aaaa) Tj ET\n", 'C'},
  };
  for (const Shape& shape : shapes) {
    TLine* first = linesOf(shape.content);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fpTLAlignmentOfLines(first), shape.letter) << shape.content;
  }
}

TEST_F(GalleysTest, ParagraphPropertiesAreSetOnTheParagraphAndInherited) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  FPDict* style = fpDocCreateStyle(doc, nullptr, font(), 12);
  ASSERT_NE(style, nullptr);
  // The paragraph end goes on the second line, so the two lines form one paragraph. Calls made on
  // the first line have to find their properties through the end on the second.
  ASSERT_EQ(fpTLSetLineEnd(second, kTLParaEnd), 0) << trvGetErrorMsg();
  VisObj* end = nullptr;
  FPDict* para = fpTLGetParaDict(first, &end);
  ASSERT_EQ(para, nullptr) << "a paragraph end made without a dictionary";
  // The style is attached directly as the paragraph's dictionary. Other paragraphs may share it,
  // so later changes must not be written into it.
  FPObj styleObj = fpObjMakeDict(style);
  end->tag = styleObj;
  EXPECT_NEAR(fpTLGetParaReal(first, "Leading"), 1.2, 0.0001) << "inherited from the style";
  // Both marks are cleared so that the next checks see only what the property calls do.
  first->changed = second->changed = 0;
  // The value equals the inherited one. The paragraph is not marked for layout again.
  ASSERT_EQ(fpTLSetParaReal(first, "Leading", 1.2f), 0);
  EXPECT_FALSE(first->changed) << "an equal value changes nothing";
  // A different value gives the paragraph a dictionary of its own with the style as its parent.
  // The new value goes there, and everything else is still inherited.
  ASSERT_EQ(fpTLSetParaReal(first, "SpaceAfter", 6), 0);
  EXPECT_TRUE(first->changed);
  para = fpTLGetParaDict(first, nullptr);
  ASSERT_NE(para, style) << "the shared style was replaced by the paragraph's own";
  EXPECT_EQ(styleGetParent(para), style);
  EXPECT_NEAR(styleGetReal(style, "SpaceAfter"), 0, 0.0001) << "the style keeps its value";
  // Read through the other line of the same paragraph, the value is the same, since both lines
  // reach one dictionary.
  EXPECT_NEAR(fpTLGetParaReal(second, "SpaceAfter"), 6, 0.0001);
  // The property is a multiple, 1.2, while this call gives the distance between baselines, 14.4.
  EXPECT_NEAR(fpTLGetLeading(first, nullptr), 1.2 * 12, 0.01);
}

TEST_F(GalleysTest, LinesBelowTheGalleyAreHiddenAsOverset) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n");
  ASSERT_NE(first, nullptr);
  const FPRect rect = {95, 5, 60, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  TextGalley* galley = first->galley;
  // The shape is set outright with its bottom at 60, so that this is the limit the marking works
  // with. The baselines 80 and 66 lie above it and 52 below.
  galley->node.obj.quad = {{{5, 60}, {5, 95}, {195, 95}, {195, 60}}};
  fpTLStoryMarkOverset(first);
  EXPECT_EQ(fpGalleyIsOverset(galley), 1);
  EXPECT_FALSE(fpTLLineIsInvisible(first));
  EXPECT_TRUE(fpTLLineIsInvisible(first->next->next)) << "the line at 52 lies below 60";
  // Overset characters still count: two in each of the three lines, with no paragraph end among
  // them.
  EXPECT_EQ(fpGalleyCountChars(galley), 6);
}

TEST_F(GalleysTest, AGalleySplitsAtParagraphEndsAndJoinsAgain) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n");
  ASSERT_NE(first, nullptr);
  // The only paragraph end is on the first line. The other two lines form a paragraph without an
  // end and still move together.
  ASSERT_EQ(fpTLSetLineEnd(first, kTLParaEnd), 0);
  FPDict* style = fpDocCreateStyle(doc, nullptr, font(), 12);
  ASSERT_NE(style, nullptr);
  first->nodes[first->count - 1]->tag = fpObjMakeDict(style);
  const FPRect rect = {95, 5, 40, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  TextGalley* galley = first->galley;
  ASSERT_EQ(fpGalleySplitAtParas(galley), 0);
  TextGalley* second = first->next->galley;
  ASSERT_NE(second, galley) << "the second paragraph has a galley of its own";
  EXPECT_EQ(first->next->next->galley, second);
  // The new galley goes to the head of the page's list, although it comes second in the story.
  EXPECT_EQ(page->galleys, second);
  EXPECT_EQ(fpGalleyLastLine(galley), first);
  // The lines return to the galley that comes first in the story, so pointers to that one stay
  // good across a split and a join.
  ASSERT_EQ(fpTLStoryJoinGalleys(first), 0) << trvGetErrorMsg();
  EXPECT_EQ(first->next->galley, galley) << "lines stacked below are joined back";
  EXPECT_EQ(first->next->next->galley, galley);
}

TEST_F(GalleysTest, ColouringAGalleyFillsOrStrokesItsCharacters) {
  TLine* first = linesOf("BT /F1 12 Tf 1 Tr 10 80 Td (ab) Tj 0 -14 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  const FPRect rect = {95, 5, 40, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  // The galley is passed as a display node, so the general colour calls have to hand the colour on
  // to the characters in its lines.
  VisObj* galley = &first->galley->node.obj;
  const FPColour red = fpColourMakeRGB(1, 0, 0), blue = fpColourMakeRGB(0, 0, 1);
  fpVisPutFillColour(galley, &red);
  fpVisPutStrokeColour(galley, &blue);
  for (TLine* line = first; line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i) {
      const VisText* text = fpVisText(line->nodes[i]);
      // Red has its 1 in the first component and blue in the third, so swapping fill and stroke
      // would fail both checks. The text is in stroke mode (1 Tr), yet the fill colour is still
      // stored.
      EXPECT_FLOAT_EQ(text->fill.comps[0], 1) << "a fill request reaches the fill colour";
      EXPECT_FLOAT_EQ(text->stroke.comps[2], 1);
      EXPECT_EQ(text->renderMode & 0x0F, 1) << "the mode is left as it is";
    }
  EXPECT_EQ(fpGalleyFirstChar(galley), first->nodes[0]);
}

// A page leaving text editing ends its stories there: each galley's lines
// stand alone, let go of their characters (which stay in the page's list,
// drawn as before) and are committed, control characters hidden.
TEST_F(GalleysTest, APageLeavingEditingCutsEachGalleysLinesAndEmptiesThem) {
  TLine* first = linesOf("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(fpTLSetLineEnd(first, kTLParaEnd), 0);
  FPDict* style = fpDocCreateStyle(doc, nullptr, font(), 12);
  first->nodes[first->count - 1]->tag = fpObjMakeDict(style);
  const FPRect rect = {95, 5, 40, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpGalleySplitAtParas(first->galley), 0);
  TLine* second = first->next;
  ASSERT_NE(second->galley, first->galley);
  // The node is kept here because the lines drop their characters on leaving, and it could not be
  // reached through the line afterwards.
  VisObj* end = first->nodes[first->count - 1];
  // Control characters are shown first, so the hidden paragraph end found later is the work of
  // leaving the editing and not its earlier state.
  fpTLShowControlChars(first);
  const std::size_t textNodesBefore = textNodes().size();
  ASSERT_EQ(fpPageEndTextEdit(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(first->next, nullptr) << "the first galley's lines end with it";
  EXPECT_EQ(second->prev, nullptr);
  // The link from the second line to the third is still followed here: only links between galleys
  // are cut, not those inside one.
  for (TLine* line : {first, second, second->next}) EXPECT_EQ(line->count, 0);
  // Mode 3 is text that is neither filled nor stroked.
  EXPECT_EQ(fpVisText(end)->renderMode & 0x0F, 3) << "the paragraph end hidden";
  EXPECT_EQ(page->galleys, nullptr);
  EXPECT_EQ(textNodes().size(), textNodesBefore - 1) << "the modified page's text compacted, its paragraph end gone";
}

// A text block's line width (a stroked outline's pen) reaches every one of
// its characters.
TEST_F(GalleysTest, ALineWidthGivenAGalleyReachesItsCharacters) {
  TLine* first = linesOf("BT /F1 12 Tf 1 Tr 0.5 w 10 80 Td (ab) Tj 0 -14 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  const FPRect rect = {95, 5, 40, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  VisObj* galley = &first->galley->node.obj;
  // Called through the general display node function, which has to pass the width on to every line
  // of the galley and not just to the galley's own node.
  fpVisSetLineWidth(page, galley, 2.5f, 3);
  int chars = 0;
  for (TLine* line = first; line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i, ++chars) EXPECT_FLOAT_EQ(fpVisGetLineWidth(line->nodes[i]), 2.5f);
  // Guards the loop above, which would pass without checking anything if the lines held no
  // characters.
  EXPECT_GE(chars, 2);
  // The galley's own function is called directly, with another width, and read back through the
  // text node's own getter.
  EXPECT_EQ(fpGalleySetLineWidth(page, galley, 1, 1), 0);
  EXPECT_FLOAT_EQ(fpTextGetLineWidth(first->nodes[0]), 1);
}

}  // namespace
}  // namespace folvo::test
