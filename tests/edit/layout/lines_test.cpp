// Text-layout lines built from a page's text: one single-glyph node per
// character standing where the source drew it, the gaps and raised glyphs
// of the source kept as spacing and rise, characters and positions read
// back, the line's box, and lines of a formula's pieces set apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "doc/content/text_node.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// One glyph's code and box, held by value so that the source positions outlive the rebuilding of
// the page's nodes.
struct Placed {
  uint32_t code;
  float x0, y0, x1, y1;
};

std::vector<Placed> glyphsOf(const std::vector<VisObj*>& nodes) {
  std::vector<Placed> out;
  for (VisObj* node : nodes) {
    const FPCharString* glyphs = fpVisText(node)->glyphs;
    for (int32_t i = 0; i < glyphs->count; ++i) {
      const FPCharEntry& e = glyphs->entries[i];
      // Entries without a box have no place to compare. Leaving them out lets the count and the
      // indices match the line, which has one node per placed glyph.
      if (!fpTextBBoxIsUnset(&e)) out.push_back({e.code, e.x0, e.y0, e.x1, e.y1});
    }
  }
  return out;
}

class LinesTest : public LayoutTest {};

// Kerned, spaced, raised and scaled text: every glyph of the line, placed
// again from its first one, stands where the source drew it.
TEST_F(LinesTest, PlacedAgainEveryGlyphStaysWhereTheSourceDrewIt) {
  // Character spacing, word spacing, 90 percent scaling, array shifts both ways and two rises are
  // mixed on purpose, since each of them moves the glyphs that follow and an error in one would
  // show in all later positions.
  const std::string content =
      "BT /F1 12 Tf 1.5 Tc 3 Tw 90 Tz 10 10 Td [(Wo) 120 (rd) -400 (s ) 33 (go)] TJ 4 Ts (up) Tj -2 Ts 0 Tc (dn) Tj ET\n";
  loadContent(content, kLayoutFonts);
  // Must be taken before the line is built: afterwards the page holds single-glyph nodes, and the
  // positions would be compared with themselves.
  const std::vector<Placed> source = glyphsOf(textNodes());
  std::vector<VisObj*> nodes = textNodes();
  TLine* line = fpTLLineFromNodes(page, nodes.data(), static_cast<int32_t>(nodes.size()), nullptr);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(static_cast<std::size_t>(line->count), source.size());
  for (int32_t i = 0; i < line->count; ++i) {
    const FPCharEntry& e = fpVisText(line->nodes[i])->glyphs->entries[0];
    const Placed& s = source[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.code, s.code) << i;
    EXPECT_NEAR(e.x0, s.x0, 0.01) << i;
    EXPECT_NEAR(e.y0, s.y0, 0.01) << i;
    EXPECT_NEAR(e.x1, s.x1, 0.01) << i;
    EXPECT_NEAR(e.y1, s.y1, 0.01) << i;
  }
  // The -400 in the array opens 0.4 * 12 = 4.8 points, 4.32 after scaling, between d and s, yet no
  // blank is made for it. The one space here is the source's own.
  EXPECT_EQ(text(line), "Words goupdn");
  EXPECT_EQ(textNodes().size(), source.size()) << "the page holds one node per glyph";
  // Counting from 0, index 9 is the p of "up", drawn under a rise of 4.
  EXPECT_NEAR(fpVisText(line->nodes[9])->baselineShift, 4, 0.01) << "the raised glyphs keep their rise";
  EXPECT_NEAR(line->baseline, 10, 0.01);
  EXPECT_NEAR(line->size, 12, 0.01);
}

TEST_F(LinesTest, WordGapsBecomeSoftSpacesAfterTheWord) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (ab) Tj 30 0 Td (cd) Tj ET\n", true);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(text(line), "ab?cd") << "a soft space in the word's font, which a save does not write";
  EXPECT_EQ(fpVisText(line->nodes[2])->font, fpVisText(line->nodes[1])->font);
  // The nodes are a, b, the soft space, c and d, so 2 is the blank between its neighbours 1 and 3.
  const FPCharEntry& blank = fpVisText(line->nodes[2])->glyphs->entries[0];
  const FPCharEntry& b = fpVisText(line->nodes[1])->glyphs->entries[0];
  EXPECT_NEAR(blank.x0, b.x1, 0.01) << "the blank starts where the word ends";
  const FPCharEntry& c = fpVisText(line->nodes[3])->glyphs->entries[0];
  // The second offset counts from the start of the first string and not from its end: 10 + 30 =
  // 40.
  EXPECT_NEAR(c.x0, 40, 0.01) << "the next word keeps its place";
}

TEST_F(LinesTest, CharactersAndTextAreReadWithinTheLine) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (Hello) Tj ET\n");
  ASSERT_NE(line, nullptr);
  // The line has 5 characters, at 0 to 4. Here the end position 5 is accepted and answers with the
  // last node, while the character code read at 5 is 0.
  EXPECT_EQ(fpTLGetTextAtPos(line, 5), line->nodes[4]) << "index = count gives the last node";
  EXPECT_EQ(fpTLGetCharCodeAtPos(line, -1), 0);
  EXPECT_EQ(fpTLGetCharCodeAtPos(line, 5), 0);
  std::unique_ptr<char16_t, decltype(&std::free)> all(fpTLGetStr(line, -3, 99), &std::free);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(std::u16string(all.get()), u"Hello") << "the range is clamped to the line";
  std::unique_ptr<char16_t, decltype(&std::free)> part(fpTLGetStr(line, 1, 3), &std::free);
  // The end of the range is not included: 1 to 3 gives the characters at 1 and 2.
  EXPECT_EQ(std::u16string(part.get()), u"el");
  // Unlike bounds outside the line, which are clamped, a start after the end is refused with an
  // error.
  EXPECT_EQ(fpTLGetStr(line, 4, 2), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  FPRect caret;
  ASSERT_EQ(fpTLGetCharBBox(line, 5, &caret), 1);
  EXPECT_FLOAT_EQ(caret.left, caret.right) << "the caret box at the end has no width";
  // Position 5, after the last character, still has a caret box; 6 is the first one refused.
  EXPECT_EQ(fpTLGetCharBBox(line, 6, &caret), 0);
}

TEST_F(LinesTest, AnEmptyLineHasNoTextToGive) {
  loadContent("", kLayoutFonts);
  // A line created directly has no nodes, so even position 0, which on a filled line gives a node,
  // is out of range. The error text carries the name of the function that refused.
  TLine* line = fpTLLineCreate(page);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(fpTLGetTextAtPos(line, 0), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "fpTLGetTextAtPos");
}

TEST_F(LinesTest, TrailingBlanksAreLeftOutOfTheBoxAndTheDrawing) {
  TLine* line = lineOf("BT /F1 12 Tf 10 10 Td (ab  ) Tj ET\n");
  ASSERT_NE(line, nullptr);
  const float bRight = line->nodes[1]->bbox.right;
  EXPECT_NEAR(line->box.right, bRight, 0.01) << "the box covers the visible characters";
  EXPECT_GT(line->extent.right, bRight + 1) << "the extent covers the blanks";
  // Characters 2 and 3 are both blanks, but only the last one, at 3, is expected to carry the
  // mark.
  EXPECT_TRUE(line->nodes[3]->excluded & kVisExcluded) << "the trailing blank is not drawn";
  EXPECT_FALSE(line->nodes[2]->excluded & kVisExcluded);
}

// Words turned a quarter, each drawn by its own matrix as recognised text
// is: the blanks made between them have no width, and the line's box
// keeps the words' direction over them.
TEST_F(LinesTest, TheBoxOfWordsTurnedAQuarterKeepsTheirDirectionOverTheBlanksBetween) {
  // The matrix 0 1 -1 0 turns the text a quarter counterclockwise, so it advances up the page. The
  // words start at heights 10 and 40, and the box's length is read from bottom to top.
  TLine* line = lineOf("BT /F1 12 Tf 0 1 -1 0 100 10 Tm (ab) Tj ET BT /F1 12 Tf 0 1 -1 0 100 40 Tm (cd) Tj ET\n", true);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(text(line), "ab?cd");
  EXPECT_NEAR(fpQuadAngle(&line->quad), 90, 0.01);
  EXPECT_NEAR(line->box.bottom, 10, 0.01) << "from the first word's start";
  // In Helvetica c is 0.5 and d 0.556 of the size wide, together 1.056, so the second word ends at
  // 40 + 12.672 = 52.672.
  EXPECT_NEAR(line->box.top, 40 + 1.056f * 12, 0.01) << "to the last word's end";
  EXPECT_LT(line->box.right - line->box.left, 20) << "one line's height across";
}

struct ApartCase {
  const char* words;  // words of 12 points, each its own text object
  bool apart;
  const char* what;
};

// Joins the page fixture with a parameter, so that each case loads its words into a page of its
// own.
class SetApartTest : public LayoutTest, public ::testing::WithParamInterface<ApartCase> {};

TEST_P(SetApartTest, ALineIsSetApartWhereAPieceStepsOffTheTextBeforeIt) {
  TLine* line = lineOf(GetParam().words, true);
  ASSERT_NE(line, nullptr);
  fpTLMarkSetApart(line);
  EXPECT_EQ(line->setApart != 0, GetParam().apart) << GetParam().what;
}

// The step counts from one piece to the next and not from the line's start: 100, 98, 96, 94 stays
// running text, while a single step of 5, down or up, sets the line apart. For 12 point words the
// limit thus lies between 2 and 5; the cases do not pin it closer.
INSTANTIATE_TEST_SUITE_P(
    Steps, SetApartTest,
    ::testing::Values(
        ApartCase{"BT /F1 12 Tf 10 100 Td (ab) Tj ET BT /F1 12 Tf 30 98 Td (cd) Tj ET"
                  " BT /F1 12 Tf 50 96 Td (ef) Tj ET BT /F1 12 Tf 70 94 Td (gh) Tj ET\n",
                  false, "words of a page that lay askew, 2 points lower each and 6 in all, are running text"},
        ApartCase{"BT /F1 12 Tf 10 100 Td (ab) Tj ET BT /F1 12 Tf 30 95 Td (cd) Tj ET"
                  " BT /F1 12 Tf 50 100 Td (ef) Tj ET\n",
                  true, "a piece 5 points below the text on either side"},
        ApartCase{"BT /F1 12 Tf 10 100 Td (ab) Tj ET BT /F1 12 Tf 30 105 Td (cd) Tj ET\n", true,
                  "a piece 5 points above the text before it"}));

TEST_F(LinesTest, PositionStepsStopAtTheStoryEnds) {
  TLine* first = linesOf("BT /F1 12 Tf 10 50 Td (ab) Tj 0 -20 Td (cd) Tj ET\n");
  ASSERT_NE(first, nullptr);
  TLine* second = first->next;
  ASSERT_NE(second, nullptr);
  TLine* line = nullptr;
  int32_t index = -1;
  EXPECT_EQ(fpTLPrevPos(&line, &index, first, 0), 0) << "nothing before the story's start";
  // Stepping back from the second line's first character crosses to the first line's last one, the
  // b at index 1.
  ASSERT_EQ(fpTLPrevPos(&line, &index, second, 0), 1);
  EXPECT_EQ(line, first);
  EXPECT_EQ(index, 1);
  // The way forward mirrors it: after the b at 1 comes index 0 of the next line, with no extra
  // position between the two lines.
  ASSERT_EQ(fpTLNextPos(&line, &index, first, 1), 1);
  EXPECT_EQ(line, second);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(fpTLNextPos(&line, &index, second, 1), 0) << "nothing after the story's end";
  EXPECT_EQ(fpTLFirstLine(second), first);
  EXPECT_EQ(fpTLLastLine(first), second);
}

}  // namespace
}  // namespace folvo::test
