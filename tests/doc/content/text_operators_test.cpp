// Text nodes and the text state: what a node records of the state, render
// modes and clip runs, operand errors, fonts that cannot be had, and arrays
// and strings far longer than usual.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/parser/interp_stacks.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_space.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page.h"
#include "core/text/pdf_string.h"
#include "doc/content/text_layout.h"
#include "doc/content/text_node.h"
#include "doc/content/text_show.h"
#include "doc/content/text_state.h"
#include "doc/content/text_type3.h"
#include "fonts/font/font.h"
#include "support/geometry_expect.h"
#include "text_test_support.h"

namespace folvo::test {
namespace {

using TextNodes = TextContentTest;

// The operators set a different value for nearly every field, so a mixed-up copy shows. Both
// letters are 500 wide, 5 points at size 10: A covers 10 to 15, B starts after the 0.5 spacing and
// covers 15.5 to 20.5, and the pen stops at 21.
TEST_F(TextNodes, NodeRecordsTheState) {
  page->changeId = 7;
  ASSERT_EQ(run("0 0 150 90 re W n 1 0 0 rg 0 0 1 RG 2 w 1 j 2 J "
                "BT /W 10 Tf 0.5 Tc 0.25 Tw 10 20 Td (AB) Tj ET"),
            0)
      << trvGetErrorMsg();
  std::vector<VisText*> list = texts();
  ASSERT_EQ(list.size(), 1u);
  const VisText* text = list[0];
  const VisObj* node = &text->obj;
  EXPECT_EQ(text->font, font("W"));
  EXPECT_STREQ(text->font->resourceName, "W");
  EXPECT_EQ(text->fontSize, 10);
  EXPECT_FLOAT_EQ(text->textHeight, 10);
  EXPECT_FLOAT_EQ(page->gstate.textHeight, 10);
  EXPECT_EQ(text->charSpacing, 0.5f);
  EXPECT_EQ(text->wordSpacing, 0.25f);
  EXPECT_EQ(text->lineWidth, 2);
  EXPECT_EQ(text->lineJoin, 1);
  EXPECT_EQ(text->lineCap, 2);
  EXPECT_EQ(text->fill.space, kSpaceDeviceRGB);
  EXPECT_EQ(text->fill.comps[0], 1);
  EXPECT_EQ(text->stroke.space, kSpaceDeviceRGB);
  EXPECT_EQ(text->stroke.comps[2], 1);
  EXPECT_EQ(node->changeId, 7);
  // The rectangle made into a clip by W n is the clip parent of the text that follows it.
  ASSERT_NE(node->clipParent, nullptr);
  EXPECT_EQ(node->clipParent->kind, kVisPath);
  // The matrix has the font size multiplied in: size 10 under an unscaled text matrix gives 10,
  // while e and f are the Td operands.
  EXPECT_EQ(text->textMatrix.a, 10);
  EXPECT_EQ(text->textMatrix.e, 10);
  EXPECT_EQ(text->textMatrix.f, 20);
  // From the font's descent (no FontBBox: -216) to one em; the last
  // character's spacing is not part of the run.
  FPQuad expected = {{{10, 17.84f}, {10, 30}, {20.5f, 30}, {20.5f, 17.84f}}};
  EXPECT_TRUE(quadNear(node->quad, expected, 1e-3f));
  EXPECT_TRUE(quadNear(text->runQuad, expected, 1e-3f));
  EXPECT_NEAR(node->bbox.left, 10, 1e-3);
  EXPECT_NEAR(node->bbox.right, 20.5, 1e-3);
  EXPECT_NEAR(node->bbox.top, 30, 1e-3);
  EXPECT_NEAR(node->bbox.bottom, 17.84, 1e-3);
  // The text position moved to the end of the string, spacing included.
  EXPECT_NEAR(page->gstate.renderMatrix.e, 21, 1e-4);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
}

// A ends at 15, the number 80 pulls the pen back by 80 / 1000 * 10 = 0.8 to 14.2, and B ends at
// 19.2. One node must cover both strings, so its box and run quad grow to B's end.
TEST_F(TextNodes, ArrayMergeWidensTheNode) {
  ASSERT_EQ(run("BT /W 10 Tf 10 20 Td [(A) 80 (B)] TJ ET"), 0) << trvGetErrorMsg();
  ASSERT_EQ(texts().size(), 1u);
  const VisText* text = texts()[0];
  EXPECT_NEAR(text->obj.bbox.right, 19.2, 1e-4);
  EXPECT_NEAR(text->runQuad.p[2].x, 19.2, 1e-4);
  EXPECT_EQ(text->textMatrix.e, 10) << "the node keeps the matrix of its first string";
  EXPECT_NEAR(page->gstate.renderMatrix.e, 19.2, 1e-4);
}

// Appending a string to the last node: its characters join the node's,
// the node widens and the text position moves; the node's matrix stays.
// A last node that is no text node gets a node of its own.
TEST_F(TextNodes, StringAppendedToTheLastNode) {
  // The text object stays open, without ET, so that the append continues from the pen position at
  // 15.
  ASSERT_EQ(run("BT /W 10 Tf 10 20 Td (A) Tj"), 0) << trvGetErrorMsg();
  FPSTRING* b = fpStringCreate(page->chain, "B", 1);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(fpTextAppendToLast(b, page), 0) << trvGetErrorMsg();
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_TRUE(glyphsNear(glyphs(), {{'A', 10, 20, 15, 20}, {'B', 15, 20, 20, 20}}));
  const VisText* text = texts()[0];
  EXPECT_NEAR(text->obj.bbox.right, 20, 1e-4);
  EXPECT_EQ(text->textMatrix.e, 10);
  EXPECT_NEAR(page->gstate.renderMatrix.e, 20, 1e-4);
  // The stroked line is now the last node, so the same string cannot join the earlier text and
  // starts a second node at the new position.
  ASSERT_EQ(run("ET 0 0 m 5 5 l S BT /W 10 Tf 30 20 Td"), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpTextAppendToLast(b, page), 0) << trvGetErrorMsg();
  ASSERT_EQ(texts().size(), 2u);
  EXPECT_TRUE(glyphsNear(glyphsOf(texts()[1]), {{'B', 30, 20, 35, 20}}));
}

// Re-placing a node's glyphs from a new start: unplaced entries stay as
// they are, the spacing is the node's own, the baseline shift lifts the
// glyphs (not the end point) and the matrix comes back at the end point.
TEST_F(TextNodes, GlyphsPlacedAgainFromANewStart) {
  ASSERT_EQ(run("BT /W 10 Tf 10 20 Td 3 Tc (AB) Tj ET"), 0) << trvGetErrorMsg();
  ASSERT_EQ(texts().size(), 1u);
  VisText* text = texts()[0];
  // The shift raises the glyphs from 60 to 62, while start.f must still come back as 60.
  text->baselineShift = 2;
  FPMatrix start = {10, 0, 0, 10, 50, 60};
  fpTextPlaceGlyphs(&text->obj, &start);
  EXPECT_TRUE(glyphsNear(glyphsOf(text), {{'A', 50, 62, 55, 62},
                                          {' ', kUnplacedX0, kUnplacedY0, kUnplacedX1, kUnplacedY1},
                                          {'B', 58, 62, 63, 62}}));
  // A covers 50 to 55 and B, after 3 of spacing, 58 to 63. The end point also counts the spacing
  // after B, hence 66.
  EXPECT_NEAR(start.e, 66, 1e-4);
  EXPECT_NEAR(start.f, 60, 1e-4);
  EXPECT_NEAR(text->obj.bbox.left, 50, 1e-4);
  EXPECT_NEAR(text->runQuad.p[2].x, 63, 1e-4) << "the run ends before the last character's spacing";
  // A node of size 0 leaves the spacing undivided rather than infinite.
  text->fontSize = 0;
  // The call before moved start to its end point, so it has to be set again.
  start = {10, 0, 0, 10, 50, 60};
  fpTextPlaceGlyphs(&text->obj, &start);
  EXPECT_TRUE(std::isfinite(start.e));
  // Two widths of 0.5 make 1, and two spacings of 3, taken as they are, make 6. The matrix scales
  // the sum by 10.
  EXPECT_NEAR(start.e, 50 + 10 * (1 + 6), 1e-3);
}

TEST_F(TextNodes, TextObjectUsesThePageChain) {
  ASSERT_EQ(run("BT /W 10 Tf"), 0);
  EXPECT_EQ(doc->currentChain, page->chain);
  // The list is still empty at BT, so the mark is the list head, the place after which this
  // object's nodes will follow.
  EXPECT_EQ(page->blockMark, &page->listHead);
  // This run continues the object opened by the previous one, since the text state and the font
  // carry over between runs.
  ASSERT_EQ(run("(A) Tj ET"), 0);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
  EXPECT_EQ(page->blockMark, &page->listHead) << "no clip run: the mark stays until the next BT";
}

TEST_F(TextNodes, EveryRenderMode) {
  for (int mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(mode);
    // Dropping the nodes of the previous mode keeps the count at one for each pass.
    fpPageUnparse(page);
    ASSERT_EQ(run("BT /W 10 Tf " + std::to_string(mode) + " Tr (A) Tj ET"), 0) << trvGetErrorMsg();
    ASSERT_EQ(texts().size(), 1u);
    VisObj* node = &texts()[0]->obj;
    bool fills = mode == 0 || mode == 2 || mode == 4 || mode == 6;
    bool strokes = mode == 1 || mode == 2 || mode == 5 || mode == 6;
    EXPECT_EQ(texts()[0]->renderMode, mode);
    EXPECT_EQ(fpTextIsFilled(node), fills);
    EXPECT_EQ(fpTextIsStroked(node), strokes);
    // Modes 3 and 7 neither fill nor stroke, and for them the stroke colour is the answer.
    EXPECT_EQ(fpTextGetPaintColour(node), fills ? &texts()[0]->fill : &texts()[0]->stroke);
    // Mode 3 shares the fill code 5, so the paint code alone cannot tell invisible text from
    // filled text. fpTextIsFilled can.
    const int paintCodes[8] = {5, 15, 1, 5, 5, 15, 1, 18};
    EXPECT_EQ(fpTextModeToPaintCode(mode), paintCodes[mode]);
  }
}

TEST_F(TextNodes, ClipTextOfOneObjectSharesARunId) {
  // The first object clips with A only, yet B gets the same id, because the id goes to the whole
  // object at its end. The second object takes the next id, and the third, which has no clipping
  // text, keeps 0.
  ASSERT_EQ(run("BT /W 10 Tf 7 Tr (A) Tj 0 Tr (B) Tj ET BT 7 Tr (C) Tj ET BT 0 Tr (D) Tj ET"), 0)
      << trvGetErrorMsg();
  std::vector<VisText*> list = texts();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->clipRunId, list[1]->clipRunId) << "every text node after the mark";
  // The id is eight bits wide. The cast makes the expected value wrap from 255 to 0 as the stored
  // one does.
  EXPECT_EQ(list[2]->clipRunId, static_cast<uint8_t>(list[0]->clipRunId + 1));
  EXPECT_EQ(list[3]->clipRunId, 0);
  // C was the last node when the final BT ran, so the mark rests on it and D comes after it.
  EXPECT_EQ(page->blockMark, &list[2]->obj) << "the last object did not clip";
  ASSERT_EQ(run("BT 7 Tr (E) Tj ET"), 0);
  EXPECT_EQ(page->blockMark, nullptr) << "a clip run clears the mark";
}

// One failing piece of content with the error it must raise. Rows whose message is null compare
// the code alone.
struct ErrorCase {
  std::string content;
  int code;
  const char* message;  // null: not checked
};

TEST_F(TextNodes, OperandErrors) {
  const ErrorCase cases[] = {
      {"BT /Missing 10 Tf", kErrDoesNotExist, "No such Font 'Missing' in resource"},
      {"BT 12 10 Tf", kErrTypeCheck, "Tf requires a name"},
      {"BT (x) Tf", kErrTypeCheck, nullptr},
      {"BT /W 10 Tf 1.5 Tr", kErrTypeCheck, "Tr requires an integer"},
      {"BT /W 10 Tf 5 Tj", kErrTypeCheck, "Tj requires a string"},
      {"BT /W 10 Tf (A) TJ", kErrTypeCheck, "Tj requires a string"},
      {"BT /W 10 Tf 1 2 3 \"", kErrTypeCheck, "String required for \""},
      {"BT /W 10 Tf \"", kErrStackUnderflow, nullptr},
      {"BT /W 10 Tf (A) \"", kErrStackUnderflow, nullptr},
      {"BT (A) Tc", kErrTypeCheck, nullptr},
      {"BT 1 Td", kErrStackUnderflow, nullptr},
      {"BT 1 2 3 4 5 Tm", kErrStackUnderflow, nullptr},
      {"BT 1 d0", kErrStackUnderflow, nullptr},
      {"BT 1 2 3 4 5 d1", kErrStackUnderflow, nullptr},
      {"BT TL", kErrStackUnderflow, nullptr},
      {"BT (A) Tj", kErrNotReady, "No font for text"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.content);
    // A fresh state keeps the font set by one row from reaching the next. The last row depends on
    // this, as it expects text to fail for want of a font.
    fpvGStateInit(&page->gstate, nullptr);
    EXPECT_EQ(run(c.content), c.code);
    // The code must come back from the run and also stay set as the current error.
    EXPECT_EQ(trvGetError(), c.code);
    if (c.message) {
      EXPECT_STREQ(trvGetErrorMsg(), c.message);
    }
  }
  // The failing operators must not leave a half-made text node on the page.
  EXPECT_TRUE(texts().empty());
}

TEST_F(TextNodes, EmptyOperandsDoNothing) {
  // Tf with a size alone, and Tr, Tj and TJ without operands, pass without an error, whereas the
  // \" operator underflows in the cases above. Empty strings and arrays also make no node.
  ASSERT_EQ(run("BT 10 Tf Tr Tj TJ /W 10 Tf () Tj [] TJ [()] TJ ET"), 0) << trvGetErrorMsg();
  EXPECT_TRUE(texts().empty());
  // The later, complete Tf still takes effect after the incomplete ones.
  EXPECT_EQ(page->gstate.fontSize, 10);
}

TEST_F(TextNodes, FontThatCannotBeLoadedLeavesTheStateAlone) {
  // The run stops at the failing Tf, so B is not shown and only the node for A exists.
  EXPECT_EQ(run("BT /W 10 Tf (A) Tj /Bad 12 Tf (B) Tj ET"), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "/Subtype missing from font dict");
  EXPECT_EQ(page->gstate.font, font("W"));
  // The size is still 10, not 12: a failed load changes neither half of the font and size pair.
  EXPECT_EQ(page->gstate.fontSize, 10);
  EXPECT_EQ(texts().size(), 1u);
  // The content may go on after the failure: text shows in the font before.
  ASSERT_EQ(run("(B) Tj ET"), 0);
  EXPECT_EQ(texts().size(), 2u);
}

TEST_F(TextNodes, TextStateOperators) {
  ASSERT_EQ(run("BT /W 12 Tf 1 Tc 2 Tw 14 TL 80 Tz 3 Ts 2 Tr ET"), 0) << trvGetErrorMsg();
  const GState& gs = page->gstate;
  EXPECT_EQ(gs.charSpacing, 1);
  EXPECT_EQ(gs.wordSpacing, 2);
  // Leading is stored with its sign turned, as the y offset of the next line. TL takes 14 and
  // stores -14, while TD below takes -14 and stores it unchanged.
  EXPECT_EQ(gs.leading, -14);
  EXPECT_EQ(gs.horizScale, 80);
  EXPECT_EQ(gs.rise, 3);
  EXPECT_EQ(gs.renderMode, 2);
  EXPECT_EQ(gs.fontSize, 12);
  // The horizontal scale affects x only: 12 * 80 / 100 = 9.6. The rise of 3 appears as the y
  // offset.
  EXPECT_TRUE(matrixNear(gs.renderMatrix, {9.6f, 0, 0, 12, 0, 3}));
  ASSERT_EQ(run("BT 0 -14 TD ET"), 0);
  EXPECT_EQ(page->gstate.leading, -14);
  // The line matrix holds the move alone. Size, scale and rise belong to the rendering matrix and
  // must not build up from line to line.
  EXPECT_TRUE(matrixNear(page->gstate.lineMatrix, {1, 0, 0, 1, 0, -14}));
}

TEST_F(TextNodes, TextUnderTheCTM) {
  ASSERT_EQ(run("2 0 0 2 5 5 cm BT /W 10 Tf 10 20 Td (A) Tj ET"), 0) << trvGetErrorMsg();
  // The start maps to 2 * 10 + 5 = 25 and 2 * 20 + 5 = 45, and the width of 5 doubles to 10.
  EXPECT_TRUE(glyphsNear(glyphs(), {{'A', 25, 45, 35, 45}}));
  EXPECT_FLOAT_EQ(texts()[0]->textHeight, 20);
}

TEST_F(TextNodes, SizeZeroGivesFinitePoints) {
  // Size 0 meets spacing, a kerning number and a wide gap here, the places where a value might be
  // divided by the size. The number of nodes is left open; each one found must have finite points.
  ASSERT_EQ(run("BT /W 0 Tf 10 20 Td 3 Tc [(A) 80 (B) -500 (C)] TJ ET"), 0) << trvGetErrorMsg();
  for (const VisText* text : texts()) {
    for (float v : {text->obj.bbox.top, text->obj.bbox.left, text->obj.bbox.bottom, text->obj.bbox.right,
                    text->textHeight}) {
      EXPECT_TRUE(std::isfinite(v));
    }
  }
  for (const Glyph& g : glyphs()) EXPECT_TRUE(std::isfinite(g.x0) && std::isfinite(g.y1));
  EXPECT_EQ(page->gstate.fontSize, 0) << "the state keeps its size";
}

TEST_F(TextNodes, LongArraysAndStrings) {
  std::string array = "[";
  // Each step advances by a width of 500 less 10 units, which is 5 - 0.1 = 4.9 points. Without a
  // Td the first letter starts at 0, so the last one starts near 4999 * 4.9.
  for (int i = 0; i < 5000; ++i) array += "(A) 10 ";
  ASSERT_EQ(run("BT /W 10 Tf " + array + "] TJ ET"), 0) << trvGetErrorMsg();
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0]->glyphs->count, 5000);
  const FPCharEntry& last = texts()[0]->glyphs->entries[4999];
  EXPECT_NEAR(last.x0, 4999 * 4.9, 5) << "float sums over 10000 moves";

  fpPageUnparse(page);
  std::string letters(70000, 'A');
  // In a short string 3 Tc puts an unplaced space between letters, since 300 units exceed the 250
  // of the font's space. Here the count must equal the number of letters, so none were added.
  ASSERT_EQ(run("BT /W 10 Tf 3 Tc (" + letters + ") Tj ET"), 0) << trvGetErrorMsg();
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0]->glyphs->count, 70000) << "too long for synthetic spaces";
}

TEST_F(TextNodes, Type3GlyphRunsIntoItsOwnList) {
  // The page gets a red fill and a saved state, so that a leaked colour or an unbalanced state
  // depth would show in the checks further down.
  ASSERT_EQ(run("1 0 0 rg q"), 0);
  FPFont* type3 = font("T3");
  ASSERT_NE(type3, nullptr);
  FPObj* procs = fpFontDictGet(type3, "CharProcs", kObjDict);
  ASSERT_NE(procs, nullptr);
  FPObj* square = fpDictGetObj(procs->v.dict, "square", kObjFile);
  ASSERT_NE(square, nullptr);
  TRVChain* chain = trvChainCreate(4096);
  // Starting from black fills in the members that are not set here. The green differs from the
  // page's red, which tells apart the colour passed in and the page's own.
  FPColour green = *fpColourGetBlack();
  green.space = kSpaceDeviceRGB;
  green.count = 3;
  green.comps[1] = 1;
  // Glyph units shrink to a hundredth and move by 5, so the square's edge at 750 lands on 7.5 + 5
  // = 12.5.
  FPMatrix matrix = {0.01f, 0, 0, 0.01f, 5, 5};
  VisObj* first = page->listHead.next;
  int depth = page->gstateDepth;
  trvClearError();
  VisObj* glyph = fpFontParseType3Charstring(page, square, chain, &green, &matrix);
  ASSERT_NE(glyph, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(glyph->kind, kVisPath);
  // The result is a list of its own, ended after one node and not linked to the page's nodes.
  EXPECT_EQ(glyph->next, nullptr);
  EXPECT_NEAR(glyph->bbox.right, 12.5, 1e-4);
  EXPECT_NEAR(glyph->bbox.top, 12.5, 1e-4);
  EXPECT_EQ(fpVisPath(glyph)->fill.space, kSpaceDeviceRGB);
  EXPECT_EQ(fpVisPath(glyph)->fill.comps[1], 1);
  // The page is as it was.
  EXPECT_EQ(page->listHead.next, first);
  EXPECT_EQ(page->gstateDepth, depth);
  EXPECT_EQ(page->gstate.fill.comps[0], 1);
  EXPECT_EQ(page->formResourcesTop, -1);
  EXPECT_EQ(page->parsed, 0);
  EXPECT_EQ(doc->currentChain, doc->mainChain);

  // The copy is a dictionary object, the wrong type for a procedure, which has to be a stream.
  FPObj notStream = *procs;
  EXPECT_EQ(fpFontParseType3Charstring(page, &notStream, chain, nullptr, &matrix), nullptr);
  EXPECT_EQ(trvGetError(), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "fpFontParseType3Charstring: Stream required");
  EXPECT_EQ(page->parsed, 0);

  // With the resources stack at its last slot there is no room for the glyph's entry. The call
  // then returns null but sets no error, so a caller cannot rely on the error code alone.
  page->formResourcesTop = kFormResourcesDepth - 1;
  trvClearError();
  EXPECT_EQ(fpFontParseType3Charstring(page, square, chain, nullptr, &matrix), nullptr);
  EXPECT_EQ(trvGetError(), 0);
  // The stack top was set by hand, so it is put back by hand to the empty value.
  page->formResourcesTop = -1;
  trvChainFree(chain);
}

// A procedure without resources of its own finds what it names in its
// font's /Resources, and the resources stack is as before afterwards.
TEST_F(TextNodes, Type3GlyphFindsItsFontsResources) {
  // The dictionaries nest as Resources, ExtGState, G, LW, which is the path the gs operator
  // follows from the font's dictionary to the line width.
  FPDict* state = fpDictCreate(doc);
  FPDict* states = fpDictCreate(doc);
  FPDict* resources = fpDictCreate(doc);
  FPDict* fontDict = fpDictCreate(doc);
  const FPObj width = fpObjMakeInt(7), stateObj = fpObjMakeDict(state), statesObj = fpObjMakeDict(states),
              resourcesObj = fpObjMakeDict(resources);
  ASSERT_EQ(fpDictPutKey(state, "LW", &width), 0);
  ASSERT_EQ(fpDictPutKey(states, "G", &stateObj), 0);
  ASSERT_EQ(fpDictPutKey(resources, "ExtGState", &statesObj), 0);
  ASSERT_EQ(fpDictPutKey(fontDict, "Resources", &resourcesObj), 0);
  TRVChain* chain = trvChainCreate(4096);
  ASSERT_NE(chain, nullptr);
  const FPMatrix matrix = {0.01f, 0, 0, 0.01f, 0, 0};
  TextFile file(doc, "/G gs 0 0 m 5 5 l S");
  const FPObj glyph = fpObjMakeFile(file.stream());
  trvClearError();
  // Without a font dictionary the name G cannot be resolved and the glyph fails. This shows that
  // the success below comes from the font's resources and not from the page.
  EXPECT_EQ(fpFontParseType3Glyph(page, nullptr, &glyph, chain, nullptr, &matrix), nullptr);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  // The expected error is cleared so that it does not carry over into the second call.
  trvClearError();
  VisObj* list = fpFontParseType3Glyph(page, fontDict, &glyph, chain, nullptr, &matrix);
  ASSERT_NE(list, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(list->kind, kVisPath);
  EXPECT_NEAR(fpVisPath(list)->lineWidth, 0.07, 1e-5);  // 7 units at the glyph's scale
  EXPECT_EQ(page->formResourcesTop, -1);
  trvChainFree(chain);
}

// A glyph drawn once the page is read leaves the page's state as it was:
// an inline image cut short in the glyph does not mark the page incomplete
// (the page's edits would then never be saved), and marked content or a
// text object the glyph leaves open does not reach what is read next.
TEST_F(TextNodes, Type3GlyphLeavesThePageStateAsItWas) {
  TRVChain* chain = trvChainCreate(4096);
  ASSERT_NE(chain, nullptr);
  const FPMatrix matrix = {0.01f, 0, 0, 0.01f, 0, 0};
  // Each procedure leaves one thing unfinished: an image that needs 16 bytes but has two, marked
  // content without its end, a text object without ET, and three spare operands on the stack.
  for (const char* procedure : {"0 0 m 5 5 l S BI /W 4 /H 4 /BPC 8 /CS /G ID \x01\x02", "/Span BMC 0 0 m 5 5 l S",
                                "BT 0 0 m 5 5 l S", "1 2 3 0 0 m 5 5 l S"}) {
    SCOPED_TRACE(procedure);
    TextFile file(doc, procedure);
    const FPObj glyph = fpObjMakeFile(file.stream());
    // The result is ignored on purpose, because the checks hold whether or not the broken
    // procedure yields a glyph.
    fpFontParseType3Charstring(page, &glyph, chain, nullptr, &matrix);
    EXPECT_EQ(page->incomplete, 0);
    // A tag stack top of -1 means that no marked content is open.
    EXPECT_EQ(doc->tagTop, -1);
    EXPECT_EQ(page->blockMark, nullptr);
    EXPECT_EQ(fpOpStackCount(doc), 0);
  }
  trvChainFree(chain);
  ASSERT_EQ(run("0 0 m 0 9 l S"), 0) << trvGetErrorMsg();
  ASSERT_EQ(paths().size(), 1u);
  // The path read afterwards carries no tag, so the Span opened in a glyph has not spread to the
  // page's content.
  EXPECT_EQ(paths()[0]->obj.tag.type, kObjNull);
}

}  // namespace
}  // namespace folvo::test
