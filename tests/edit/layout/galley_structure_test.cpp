// Galleys changing shape and structure: resized, handing text on, flowing
// overset text, copied, deleted, turned upright and back, gaps after
// paragraphs made into empty paragraphs, space after counted over a story,
// and the undo records of these changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/quad.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_copy.h"
#include "doc/content/vis_list.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// Shared ground for the structure tests: it builds stories with styled paragraph ends, reads them
// back as text, asks whether a node is in the page's display list and takes back one undo step.
class GalleyStructureTest : public LayoutTest {
 protected:
  // Takes the font of the page's first text node, so content with some text must be loaded before
  // this is called.
  FPFont* font() { return fpVisText(textNodes()[0])->font; }

  // One line per text node, each of the lines listed in `ends` ending a
  // paragraph of one shared style.
  TLine* story(const std::string& content, std::initializer_list<int> ends) {
    // Each index in ends must name an existing line, since the line found is used without a null
    // check. The style is kept in the fixture so that tests can look at it after the paragraphs
    // have changed.
    TLine* first = linesOf(content);
    if (!first) return nullptr;
    style = fpDocCreateStyle(doc, nullptr, font(), 12);
    EXPECT_NE(style, nullptr);
    for (int n : ends) {
      TLine* line = nth(first, n);
      EXPECT_EQ(fpTLSetLineEnd(line, kTLParaEnd), 0) << trvGetErrorMsg();
      // The paragraph end is the last node of its line, and its tag is what ties the paragraph to
      // the style. All listed paragraphs share this one dictionary until one of them gets its own.
      line->nodes[line->count - 1]->tag = fpObjMakeDict(style);
    }
    return first;
  }

  static TLine* nth(TLine* line, int n) {
    while (n-- > 0 && line) line = line->next;
    return line;
  }

  // The story's text, lines joined by '/'.
  static std::string storyText(TLine* first) {
    // Goes back to the story's first line, so any line may be passed in. A paragraph end reads as
    // '|', which makes two paragraphs look like "ab|/cd/ef|".
    std::string out;
    for (TLine* line = fpTLFirstLine(first); line; line = line->next) {
      if (!out.empty()) out += '/';
      out += text(line);
    }
    return out;
  }

  // Looks for the node itself by address. A character can be held by a line and yet be absent from
  // the page's list, and several tests here turn on that difference.
  bool inList(const VisObj* node) const {
    for (VisObj* n : nodes())
      if (n == node) return true;
    return false;
  }

  // Takes back one whole step, that is, everything recorded between a begin and its end. The info
  // is owned by the caller; tests that need only the effect drop it.
  InfoPtr undo() { return InfoPtr(fpSelectUndoStep(select())); }

  FPDict* style = nullptr;
};

TEST_F(GalleyStructureTest, UndoingANewFrameTakesItsGalleyAndParagraphEndAway) {
  // The page's own text serves only to supply a font. It has no galley, so the page's galley list
  // is empty before the frame is made and must be empty again after the undo.
  loadContent("BT /F1 10 Tf 0 0 Td (x) Tj ET\n", kLayoutFonts);
  const FPRect rect = {60, 10, 20, 190};
  ASSERT_EQ(fpSelectUndoBegin(select(), "New Frame"), 0);
  TLine* first = fpTLNewTextFrame(page, &rect, font(), 10, nullptr);
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  fpSelectUndoEnd(select());
  // The new frame's first line holds just its paragraph end. The pointer is kept so that the node
  // can be looked for once the line is gone.
  VisObj* end = first->nodes[0];
  ASSERT_TRUE(inList(end));
  ASSERT_NE(page->galleys, nullptr);
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(page->galleys, nullptr);
  EXPECT_FALSE(inList(end));
  EXPECT_EQ(info->textSelectionCleared, 1);
}

TEST_F(GalleyStructureTest, UndoingASplitOrAJoinGivesTheLinesBack) {
  TLine* first = story("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj ET\n", {0, 2});
  ASSERT_NE(first, nullptr);
  const FPRect rect = {95, 5, 40, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  TextGalley* a = first->galley;
  ASSERT_EQ(fpSelectUndoBegin(select(), "Split"), 0);
  ASSERT_EQ(fpGalleySplitAtParas(a), 0) << trvGetErrorMsg();
  fpSelectUndoEnd(select());
  TextGalley* b = first->next->galley;
  ASSERT_NE(b, a);
  // Undoing the split hands both lines back to a. The second galley is left without lines, though
  // its struct can still be read.
  undo();
  EXPECT_EQ(first->next->galley, a);
  EXPECT_EQ(first->next->next->galley, a);
  EXPECT_EQ(b->firstLine, nullptr);

  // Split again, this time outside any undo step, so that the next undo takes back the join alone.
  // The galley pointer is fetched anew because the one from the first split was emptied.
  ASSERT_EQ(fpGalleySplitAtParas(a), 0);
  b = first->next->galley;
  // The box is noted between split and join, since this is the state the undo has to restore.
  FPRect aBox;
  fpGalleyGetBox(a, &aBox);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Join"), 0);
  ASSERT_EQ(fpGalleyJoinNext(first), 0) << trvGetErrorMsg();
  fpSelectUndoEnd(select());
  ASSERT_EQ(first->next->galley, a);
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(b->firstLine, first->next) << "the second galley has its lines back";
  EXPECT_EQ(first->next->galley, b);
  EXPECT_EQ(first->next->next->galley, b);
  EXPECT_NEAR(a->node.obj.bbox.bottom, aBox.bottom, 0.001) << "and the first its box";
  EXPECT_EQ(storyText(first), "ab|/cd/ef|");
}

// Galley A holds "ab", "cd" and "ef" at 80, 66 and 52; galley B, below,
// the story's last line "gh" at 20.
class TwoGalleysTest : public GalleyStructureTest {
 protected:
  // Builds one story over two galleys that do not touch, which the page reader alone would not
  // give: the lines are first parted, then each part gets its galley, then the parts are linked
  // again.
  void SetUp() override {
    GalleyStructureTest::SetUp();
    first = story("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj 0 -14 Td (ef) Tj 0 -32 Td (gh) Tj ET\n", {2, 3});
    ASSERT_NE(first, nullptr);
    TLine* last = nth(first, 3);
    // The chain is cut before the galleys are made, because a galley is created from a line and
    // those linked after it. Uncut, "gh" would land in a.
    last->prev->next = nullptr;
    last->prev = nullptr;
    const FPRect aRect = {95, 5, 45, 195}, bRect = {35, 5, 5, 195};
    ASSERT_EQ(fpGalleyCreate(first, &aRect), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpGalleyCreate(last, &bRect), 0) << trvGetErrorMsg();
    // Linked only now, so the story runs on from "ef" to "gh" while each line keeps the galley it
    // was given.
    fpTLLinkLines(nth(first, 2), last);
    a = first->galley;
    b = last->galley;
  }

  TLine* first = nullptr;
  TextGalley* a = nullptr;
  TextGalley* b = nullptr;
};

TEST_F(TwoGalleysTest, SplittingAStorySplitsEachOfItsGalleysAtParagraphEnds) {
  // With an end after "ab" the first galley holds two paragraphs and b still holds one. The split
  // should therefore give three galleys: "ab", then "cd" with "ef", then "gh".
  ASSERT_EQ(fpTLSetLineEnd(first, kTLParaEnd), 0);
  first->nodes[first->count - 1]->tag = fpObjMakeDict(style);
  ASSERT_EQ(fpTLStorySplitGalleys(first), 0) << trvGetErrorMsg();
  EXPECT_EQ(first->galley, a);
  ASSERT_NE(first->next->galley, a) << "the paragraph after ab has a galley of its own";
  EXPECT_EQ(nth(first, 2)->galley, first->next->galley);
  EXPECT_EQ(b->firstLine->galley, b) << "a galley of one paragraph stays whole";
}

TEST_F(TwoGalleysTest, ShrinkingAGalleyHandsItsLastLinesOnToTheNextGalley) {
  const std::string before = storyText(first);
  FPRect box;
  fpGalleyGetBox(a, &box);
  // Only the bottom edge moves, from 45 up to 60. The baselines at 80 and 66 stay inside, and the
  // one at 52 falls out.
  FPRect smaller = box;
  smaller.bottom = 60;
  ASSERT_EQ(fpSelectUndoBegin(select(), "Resize"), 0);
  ASSERT_EQ(fpGalleyResize(a, &smaller), 0) << trvGetErrorMsg();
  fpSelectUndoEnd(select());
  EXPECT_EQ(fpGalleyLastLine(a), first->next) << "the line at 52 went";
  ASSERT_NE(a->spares, nullptr) << "parked";
  EXPECT_EQ(text(b->firstLine).substr(0, 3), "ef|") << "its text starts the next galley";
  std::string after = storyText(first);
  // The next galley may break its lines differently once it has taken the text in, so the line
  // separators are dropped and only the run of characters is compared: "abcdef|gh|" before and
  // after.
  std::string joined;
  for (char c : after)
    if (c != '/') joined += c;
  std::string original;
  for (char c : before)
    if (c != '/') original += c;
  EXPECT_EQ(joined, original) << "no character is lost: " << after;
  // The characters that moved must also be in the page's display list; being held by a line of b
  // is not enough for them to be drawn.
  for (TLine* line = b->firstLine; line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i) EXPECT_TRUE(inList(line->nodes[i]));
  EXPECT_NEAR(a->node.obj.bbox.bottom, 60, 0.001);
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_NEAR(a->node.obj.bbox.bottom, box.bottom, 0.001) << "the box is put back";
}

TEST_F(TwoGalleysTest, MakingAGalleyTallerMarksTheNextGalleyForPullingTextBack) {
  // The bottom goes from 45 down to 30, making room below "ef".
  const FPRect taller = {95, 5, 30, 195};
  // Cleared first, so that a 1 afterwards can only come from the resize.
  b->firstLine->changed = 0;
  ASSERT_EQ(fpGalleyResize(a, &taller), 0) << trvGetErrorMsg();
  EXPECT_EQ(b->firstLine->changed, 1);
  // The resize itself moves no text: a still ends with "ef", and "gh" waits in b with its mark.
  EXPECT_EQ(fpGalleyLastLine(a), nth(first, 2));
}

TEST_F(TwoGalleysTest, ResizingMovesTheLinesWithTheTopAndTheLimitsWithTheEdges) {
  FPRect moved;
  fpGalleyGetBox(a, &moved);
  // Three edges move by different amounts, so a mix-up between them would show: the top by -10,
  // the left by 10, the right by 30.
  moved.top -= 10;
  moved.left += 10;
  moved.right += 30;
  // Values are copied out because the resize changes the line and its glyphs in place.
  const float baseline = first->baseline;
  const float x = fpVisText(first->nodes[0])->glyphs->entries[0].x0;
  const float left = first->leftLimit, right = first->rightLimit;
  ASSERT_EQ(fpGalleyResize(a, &moved), 0) << trvGetErrorMsg();
  // Baselines follow the top edge, here from 80 to 70. The characters do not follow the left edge:
  // their x stays until the line is laid out again within its new limits.
  EXPECT_NEAR(first->baseline, baseline - 10, 0.001);
  EXPECT_NEAR(fpVisText(first->nodes[0])->glyphs->entries[0].y0, baseline - 10, 0.01);
  EXPECT_NEAR(fpVisText(first->nodes[0])->glyphs->entries[0].x0, x, 0.001);
  EXPECT_NEAR(first->leftLimit, left + 10, 0.001);
  EXPECT_NEAR(first->rightLimit, right + 30, 0.001);
  EXPECT_NEAR(a->node.obj.bbox.top, moved.top, 0.001);
}

TEST_F(TwoGalleysTest, OversetLinesFlowIntoTheNextGalley) {
  TLine* hidden = nth(first, 2);
  // The overset state is made by hand, on the line and on the galley, without the box being
  // changed. "ef" would otherwise fit.
  fpTLLineSetInvisible(hidden, 1);
  a->overset = 1;
  int32_t count = -1;
  ASSERT_EQ(fpTLStoryFlowOverset(first, &count), 0) << trvGetErrorMsg();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(fpGalleyLastLine(a), first->next);
  // The text that flowed in stands in front of what b had, in the same line. The '|' between the
  // two still marks the end of the first paragraph.
  EXPECT_EQ(text(b->firstLine), "ef|gh|");
  for (int32_t i = 0; i < b->firstLine->count; ++i) EXPECT_TRUE(inList(b->firstLine->nodes[i]));
  // A second run on the same story must find nothing to do and must write 0 over the -1.
  int32_t again = -1;
  ASSERT_EQ(fpTLStoryFlowOverset(first, &again), 0);
  EXPECT_EQ(again, 0) << "nothing is overset any more";
}

TEST_F(TwoGalleysTest, ACopyHoldsCopiesOfTheLinesAndTheHeaderOfTheGalley) {
  TextGalley* copy = fpTLGalleyCopy(nullptr, page->chain, a);
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(copy->node.obj.kind, a->node.obj.kind);
  EXPECT_EQ(std::memcmp(&copy->node.obj.bbox, &a->node.obj.bbox, sizeof(FPRect)), 0);
  // The copied display node must point to the copy. Had the pointer been taken over with the
  // header, work on the copy would reach the lines of a.
  EXPECT_EQ(copy->node.galley, copy);
  // The copy is not linked to another galley; the next of the original belongs to the page's list
  // and must not come along.
  EXPECT_EQ(copy->next, nullptr);
  int lines = 0;
  // Walks both chains side by side. The copy ends after three lines while the source chain goes on
  // to "gh" in b, which is why the copy's line decides when to stop.
  for (TLine *line = copy->firstLine, *source = first; line; line = line->next, source = source->next, ++lines) {
    EXPECT_EQ(line->galley, copy);
    EXPECT_EQ(text(line), text(source));
    for (int32_t i = 0; i < line->count; ++i) EXPECT_NE(line->nodes[i], source->nodes[i]);
  }
  EXPECT_EQ(lines, 3) << "the galley's own lines only";
  // Through the page model's copy of a display node too.
  VisObj* viaModel = fpVisCopy(nullptr, page->chain, &b->node.obj);
  ASSERT_NE(viaModel, nullptr);
  EXPECT_EQ(text(fpVisGalley(viaModel)->galley->firstLine), "gh|");
}

TEST_F(GalleyStructureTest, AnEmptyGalleyCannotBeCopied) {
  loadContent("BT /F1 10 Tf 0 0 Td (x) Tj ET\n", kLayoutFonts);
  const FPRect rect = {60, 10, 20, 190};
  TLine* frame = fpTLNewTextFrame(page, &rect, font(), 10, nullptr);
  ASSERT_NE(frame, nullptr);
  // Taking the paragraph end out of the count leaves the frame without any character, since its
  // filler lines hold none.
  frame->count = 0;
  // The failure is reported in three ways: a null result, the error code and the message.
  EXPECT_EQ(fpTLGalleyCopy(page, page->chain, frame->galley), nullptr);
  EXPECT_EQ(trvGetError(), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot copy empty galley");
}

TEST_F(TwoGalleysTest, DeletingAGalleyTakesItsCharactersAndLinesAwayUntilUndone) {
  // A character of the other galley, kept to show that the deletion goes no further than b.
  VisObj* ab = first->nodes[0];
  ASSERT_EQ(fpSelectUndoBegin(select(), "Delete"), 0);
  ASSERT_EQ(fpGalleyDelete(b), 0) << trvGetErrorMsg();
  fpSelectUndoEnd(select());
  // The deletion cuts the story on both sides. The line of b keeps its characters, although the
  // page no longer lists them, and so the undo can bring them back.
  EXPECT_EQ(nth(first, 2)->next, nullptr) << "the story ends before the galley";
  EXPECT_EQ(b->firstLine->prev, nullptr);
  for (int32_t i = 0; i < b->firstLine->count; ++i) EXPECT_FALSE(inList(b->firstLine->nodes[i]));
  EXPECT_TRUE(inList(ab));
  undo();
  // Its characters come back; a paragraph end's place is the layout's.
  for (int32_t i = 0; i < b->firstLine->count; ++i)
    EXPECT_EQ(inList(b->firstLine->nodes[i]), !fpTLIsControlChar(b->firstLine->nodes[i]));
  EXPECT_EQ(nth(first, 2)->next, b->firstLine) << "linked again";
}

TEST_F(TwoGalleysTest, UnlinkingAndAppendingGalleysChangesTheStory) {
  // Taking out the galley at the front moves the start of the story, so callers have to go on with
  // the line returned and not with the one they held.
  EXPECT_EQ(fpGalleyUnlinkFromStory(a), b->firstLine) << "the story now starts in b";
  EXPECT_EQ(b->firstLine->prev, nullptr);
  // Appending puts a behind b, the reverse of the order it started in.
  ASSERT_EQ(fpTLStoryAppendGalley(b->firstLine, a), 0);
  EXPECT_EQ(b->firstLine->next, first);
  fpTLStoryUnlinkGalleys(b->firstLine);
  EXPECT_EQ(b->firstLine->next, nullptr);
  EXPECT_EQ(first->prev, nullptr);
}

TEST_F(TwoGalleysTest, TurningAGalleyUprightAndBackKeepsEveryGlyph) {
  FPMatrix turn;
  const FPPoint centre = {0, 0};
  fpMatrixRotateAbout(&turn, 30 * 3.14159265358979 / 180, &centre);
  // Turns the characters and the galley's quad together about the page's origin, which the angle
  // read from the quad afterwards confirms.
  ASSERT_EQ(fpTLGalleyTransform(page, a, &turn, 1), 0) << trvGetErrorMsg();
  // Copied by value, because the next calls rewrite the glyph entries in place. The second letter
  // is used since its height differs from its neighbour's while the line is turned.
  const FPCharEntry before = fpVisText(first->nodes[1])->glyphs->entries[0];
  EXPECT_NEAR(fpQuadAngle(&a->node.obj.quad), 30, 0.01);
  // The angle moves from the quad into the galley's own field: the quad reads 0 while upright and
  // the field keeps the 30 that the way back needs. The two calls belong together, in this order.
  ASSERT_EQ(fpTLGalleysUpright(first), 0);
  EXPECT_NEAR(a->angle, 30, 0.01);
  EXPECT_NEAR(fpQuadAngle(&a->node.obj.quad), 0, 0.01);
  // Both letters of "ab" at the same height means that the baseline is level again.
  EXPECT_NEAR(fpVisText(first->nodes[1])->glyphs->entries[0].y0, fpVisText(first->nodes[0])->glyphs->entries[0].y0,
              0.01);
  ASSERT_EQ(fpTLGalleysBack(first), 0);
  const FPCharEntry after = fpVisText(first->nodes[1])->glyphs->entries[0];
  EXPECT_NEAR(after.x0, before.x0, 0.01);
  EXPECT_NEAR(after.y0, before.y0, 0.01);
}

struct GapCase {
  // The expected 14.4 is 1.2 times the size of 12. An extra of 16 puts the two baselines 30.4
  // apart.
  float extra;     // beyond the expected 14.4
  int emptyParas;  // made
};

class GapsToParasTest : public GalleyStructureTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapsToParasTest, ExtraSpaceAfterAParagraphBecomesEmptyParagraphs) {
  // The largest case gives 44.4, which puts "cd" at 35.6, still well above the galley's bottom at
  // 5.
  const float distance = 14.4f + GetParam().extra;
  TLine* first = story("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -" + std::to_string(distance) + " Td (cd) Tj ET\n", {0, 1});
  ASSERT_NE(first, nullptr);
  TLine* cd = first->next;
  const float cdBaseline = cd->baseline;
  const FPRect rect = {95, 5, 5, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  int made = 0;
  // New paragraphs are inserted between the two original lines, so walking from "ab" until "cd"
  // turns up counts exactly those.
  for (TLine* line = first->next; line != cd; line = line->next) {
    ++made;
    EXPECT_EQ(text(line), "|");
    EXPECT_EQ(line->galley, first->galley);
    // Each made paragraph has a dictionary apart from the one of "ab", so setting a property on
    // one leaves the other as it was.
    EXPECT_NE(fpTLGetParaDict(line, nullptr), fpTLGetParaDict(first, nullptr)) << "a clone of its own";
  }
  EXPECT_EQ(made, GetParam().emptyParas);
  EXPECT_NEAR(cd->baseline, cdBaseline, 0.001) << "the next paragraph stays";
  if (made > 0) {
    // The rest of the gap is spread evenly.
    const float step = (first->baseline - cd->baseline) / static_cast<float>(made + 1);
    EXPECT_NEAR(first->baseline - first->next->baseline, step, 0.01);
  }
}

// The counts match the whole lines of 14.4 that fit in the extra: none in 0.05 or 6, one in 16,
// two in 30 (28.8).
INSTANTIATE_TEST_SUITE_P(Gaps, GapsToParasTest,
                         ::testing::Values(GapCase{0.05f, 0}, GapCase{6, 0}, GapCase{16, 1}, GapCase{30, 2}));

TEST_F(GalleyStructureTest, SpaceAfterIsTheGapMostParagraphsShow) {
  // Four paragraphs of one style; gaps beyond the leading of 6, 6 and 3.
  TLine* first = story("BT /F1 12 Tf 10 100 Td (ab) Tj 0 -20.4 Td (cd) Tj 0 -20.4 Td (ef) Tj 0 -17.4 Td (gh) Tj ET\n",
                       {0, 1, 2, 3});
  ASSERT_NE(first, nullptr);
  // Making the galley adds no empty paragraphs here, since gaps of 6 and 3 are too small, so nth
  // still counts the four original lines.
  const FPRect rect = {115, 5, 5, 195};
  ASSERT_EQ(fpGalleyCreate(first, &rect), 0) << trvGetErrorMsg();
  {
    // Text undo is switched off for as long as this object lives, hence the braces around the one
    // call.
    const TextUndoOff building(doc);
    ASSERT_EQ(fpTLDeriveSpaceAfter(first), 0) << trvGetErrorMsg();
  }
  // The gaps come from the baselines less the leading: 20.4 - 14.4 = 6 twice and 17.4 - 14.4 = 3
  // once. The shared style takes 6, so "ab" inherits it, and "ef" has to carry 3 itself.
  EXPECT_NEAR(styleGetReal(style, "SpaceAfter"), 6, 0.001) << "the style takes the most frequent gap";
  EXPECT_NEAR(fpTLGetParaReal(first, "SpaceAfter"), 6, 0.001);
  EXPECT_NEAR(fpTLGetParaReal(nth(first, 2), "SpaceAfter"), 3, 0.001) << "a paragraph apart keeps its own";
}

TEST_F(GalleyStructureTest, AParagraphIsSnapshotOnceUntilItsFirstEditIsUndone) {
  TLine* first = story("BT /F1 12 Tf 10 80 Td (ab) Tj 0 -14 Td (cd) Tj ET\n", {1});
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(fpSelectUndoBegin(select(), "Edit"), 0);
  // The paragraph runs over both lines, since its end is on "cd". A snapshot asked for on the
  // first line therefore has to cover the second one too.
  ASSERT_EQ(fpTLRecordSnapShot(first, 0), 0) << trvGetErrorMsg();
  fpSelectUndoEnd(select());
  // The count kept in the paragraph's properties is what stops further snapshots: it goes to 1
  // with the first.
  FPObj* count = fpTLGetParaProperty(first, "EditCount");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->v.integer, 1);
  const int32_t records = fpSelectUndoCount(select());
  ASSERT_EQ(fpTLRecordSnapShot(first, 0), 0);
  EXPECT_EQ(fpSelectUndoCount(select()), records) << "edited before: no second snapshot";
  // The paragraph's lines change; the snapshot brings them back.
  VisObj* c = first->next->nodes[0];
  // Three kinds of damage are done by hand: the first character is dropped from the line, the
  // paragraph end is cut off by the shorter count, and the dropped character is moved from x 10 to
  // 60.
  first->next->nodes[0] = first->next->nodes[1];
  first->next->count = 2;
  fpVisText(c)->textMatrix.e += 50;
  undo();
  EXPECT_EQ(first->next->nodes[0], c);
  EXPECT_EQ(first->next->count, 3);
  EXPECT_NEAR(fpVisText(c)->textMatrix.e, 10, 0.01) << "its matrix too";
  // The count must go back with the undo. Left at 1, it would keep the next edit from being
  // recorded. A missing property counts as zero.
  count = fpTLGetParaProperty(first, "EditCount");
  EXPECT_TRUE(!count || count->v.integer == 0) << "the next edit snapshots it again";
}

TEST(LayoutUndoNames, EachSubtypeHasItsName) {
  struct Case {
    uint8_t subtype;
    const char* name;
  };
  // The table holds two ways to have no name: a subtype with a constant but no text, and a number
  // that stands for no entry here. Both give "<unknown>".
  const Case cases[] = {{kTLUndoReflow, "reflow"},          {kTLUndoSnapShot, "snap-shot"},
                        {kTLUndoGalleyBox, "galley-bbox"},  {kTLUndoGalleyRect, "<unknown>"},
                        {kTLUndoGalleySnapshot, "galley-snapshot"}, {kTLUndoLink, "galley-link"},
                        {kTLUndoNewGalley, "new-galley"},   {kTLUndoSpares, "make spares"},
                        {kTLUndoSplitGalleys, "split-galleys"}, {kTLUndoJoinGalleys, "join-galleys"},
                        {kTLUndoLinesMoved, "lines-moved"}, {kTLUndoLinesKept, "lines-kept"}, {kTLUndoLineLimits, "line-limits"},
                        {17, "<unknown>"}};
  for (const Case& c : cases) {
    // Record and payload are zeroed except for the subtype, so the name depends on that field
    // alone and no document is needed.
    TLUndoLayout payload = {};
    payload.subtype = c.subtype;
    FPUndoRecord record = {};
    record.payload = &payload;
    EXPECT_STREQ(fpTLUndoRecordName(&record), c.name);
  }
  // A record without a payload has no subtype to read and gets a text of its own, different from
  // that of an unknown subtype.
  FPUndoRecord bare = {};
  EXPECT_STREQ(fpTLUndoRecordName(&bare), "<NULL>");
}

}  // namespace
}  // namespace folvo::test
