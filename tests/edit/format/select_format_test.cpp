// Formatting a text selection: spacing, sizes, scripts, fonts, colours,
// decorations and paragraph keys, their queries and their undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_props.h"
#include "doc/write/content_writer.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/undo.h"
#include "format/format_test.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Node indices used throughout: "one" is 0 to 2, "two" 4 to 6 and "six" 8 to 10, with spaces at 3
// and 7 and the paragraph end at 11.
constexpr const char* kWords = "BT /F1 12 Tf 20 50 Td (one two six) Tj ET\n";

class SelectFormatTest : public FormatTest {
 protected:
  // Runs `edit` as one undo group, as the application groups an edit.
  template <typename Edit>
  int grouped(Edit edit) {
    // The group is closed even when the edit fails, so a failing test body does not leave it open;
    // the edit's own result is what the caller gets.
    fpSelectUndoBegin(select(), "format");
    const int rc = edit();
    fpSelectUndoEnd(select());
    return rc;
  }
  // Takes back the latest undo step. The tests hold the result in an InfoPtr and treat null as a
  // failed undo.
  InfoPtr undo() { return InfoPtr(fpSelectUndoStep(select())); }
};

// A value counts thousandths of the font size: 50 at 12 points is 50 / 1000 * 12 = 0.6, -25 is
// -0.3, and 1000 is a full 12.
struct Spacing {
  int32_t value;
  float expected;  // in text space, for 12-point text
};

class CharSpaceTest : public SelectFormatTest, public ::testing::WithParamInterface<Spacing> {};

TEST_P(CharSpaceTest, ThousandthsOfTheSizeBecomeTextSpaceAndReadBack) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FormatSelectPtr selection = chars(line, 4, 6);
  ASSERT_EQ(fpTLSelectSetCharSpace(selection.get(), GetParam().value), 0) << trvGetErrorMsg();
  for (int32_t i = 4; i <= 6; ++i) {
    EXPECT_FLOAT_EQ(fpVisText(line->nodes[i])->charSpacing, GetParam().expected) << i;
    // The spacing is kept in two fields of the node, and the edit has to write both alike.
    EXPECT_FLOAT_EQ(fpVisText(line->nodes[i])->sourceCharSpacing, GetParam().expected) << i;
  }
  int32_t value = 0;
  EXPECT_EQ(fpTLSelectGetCharSpace(selection.get(), &value), 1);
  EXPECT_EQ(value, GetParam().value);
  // Nodes 2 and 3, the "e" and the space, still have no extra spacing, so the wider selection has
  // no common value. The query then returns 0 and leaves kErrUserCancel as the error.
  FormatSelectPtr wider = chars(line, 2, 6);
  EXPECT_EQ(fpTLSelectGetCharSpace(wider.get(), &value), 0) << "mixed";
  EXPECT_EQ(trvGetError(), kErrUserCancel);
}

TEST_P(CharSpaceTest, UndoPutsEveryCharactersSpacingBack) {
  // The text starts with a spacing of its own, 0.3 or 25 thousandths of 12 points, so an undo that
  // merely cleared the spacing to zero would be caught.
  TLine* line = paragraphOf("BT /F1 12 Tf 0.3 Tc 20 50 Td (one two six) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  // Whole copies are kept, since the edit changes the nodes in place and pointers would show the
  // new values.
  std::vector<VisText> before;
  for (int32_t i = 0; i < line->count; ++i) before.push_back(*fpVisText(line->nodes[i]));
  int32_t valueBefore = 0;
  ASSERT_EQ(fpTLSelectGetCharSpace(chars(line, 2, 8).get(), &valueBefore), 1);
  ASSERT_EQ(grouped([&] { return fpTLSelectSetCharSpace(chars(line, 2, 8).get(), GetParam().value); }), 0)
      << trvGetErrorMsg();
  // Proves that the edit took effect; otherwise an undo that did nothing would pass the checks
  // below.
  ASSERT_FLOAT_EQ(fpVisText(line->nodes[5])->charSpacing, GetParam().expected);
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  // The loop covers the whole line and not just nodes 2 to 8, because wider spacing also pushes
  // along the characters after the selection.
  for (int32_t i = 0; i < line->count; ++i) {
    const VisText* after = fpVisText(line->nodes[i]);
    EXPECT_FLOAT_EQ(after->charSpacing, before[static_cast<std::size_t>(i)].charSpacing) << i;
    EXPECT_FLOAT_EQ(after->sourceCharSpacing, before[static_cast<std::size_t>(i)].sourceCharSpacing) << i;
    EXPECT_FLOAT_EQ(after->textMatrix.e, before[static_cast<std::size_t>(i)].textMatrix.e) << i;
  }
  int32_t value = 0;
  EXPECT_EQ(fpTLSelectGetCharSpace(chars(line, 2, 8).get(), &value), 1);
  EXPECT_EQ(value, valueBefore);
}

INSTANTIATE_TEST_SUITE_P(Values, CharSpaceTest,
                         ::testing::Values(Spacing{50, 0.6f}, Spacing{-25, -0.3f}, Spacing{1000, 12.0f}));

TEST_F(SelectFormatTest, CharacterSpacingIsWrittenAsTc) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpTLSelectSetCharSpace(chars(line, 0, 2).get(), 50), 0) << trvGetErrorMsg();
  const auto path = dir_ / "content.txt";
  // Writes the page's list of visible objects from its first entry on to a plain file, so the
  // operators can be searched as text.
  ASSERT_EQ(fpVisListWrite(page, page->listHead.next, nullptr, path.c_str(), nullptr, page->resources), 0)
      << trvGetErrorMsg();
  // The writer sets fonts at size 1 and scales by the text matrix: 0.6 in
  // the text space of 12-point text is 0.05 at size 1.
  const std::string content = readFile(path);
  EXPECT_NE(content.find("/F1 1 Tf"), std::string::npos) << content;
  EXPECT_NE(content.find("0.05 Tc"), std::string::npos) << content;
  // The Td offset of 20 50 ends up in the text matrix, next to the scale of 12 that the font size
  // of 1 no longer carries.
  EXPECT_NE(content.find("12 0 0 12 20 50 Tm"), std::string::npos) << content;
}

TEST_F(SelectFormatTest, WordSpacingIsSetAndReadInThousandths) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FormatSelectPtr selection = chars(line, 0, 6);
  ASSERT_EQ(fpTLSelectSetWordSpace(selection.get(), 100), 0) << trvGetErrorMsg();
  // Node 3 is the space between "one" and "two", and 100 thousandths of 12 points are 1.2.
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[3])->wordSpacing, 1.2f);
  int32_t value = 0;
  EXPECT_EQ(fpTLSelectGetWordSpace(selection.get(), &value), 1);
  EXPECT_EQ(value, 100);
}

TEST_F(SelectFormatTest, SizeChangesEveryCharacterAndUndoPutsItBack) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  const FPMatrix before = fpVisText(line->nodes[5])->textMatrix;
  FormatSelectPtr selection = chars(line, 4, 6);
  ASSERT_EQ(grouped([&] { return fpTLSelectSetFontSize(selection.get(), 18); }), 0) << trvGetErrorMsg();
  float size = 0;
  EXPECT_NE(fpTLSelectGetFontAndSize(selection.get(), &size), nullptr);
  EXPECT_FLOAT_EQ(size, 18);
  // The size shows in the matrix scale as well as in textHeight, so the test looks at both after
  // the edit and again after the undo.
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->textMatrix.a, 18);
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[3])->textHeight, 12) << "outside the selection";
  // This selection holds characters of 12 and of 18 points, for which the query gives -1 in place
  // of a size.
  FormatSelectPtr all = chars(line, 0, 10);
  fpTLSelectGetFontAndSize(all.get(), &size);
  EXPECT_EQ(size, -1) << "mixed sizes";
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->textHeight, 12);
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->textMatrix.a, before.a);
  // The horizontal position is compared too, because node 5 stands after a "t" whose width changed
  // with its size.
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->textMatrix.e, before.e);
}

// The paragraph end takes the size of its line's largest character when
// the paragraph is set again; undo gives it back its own, whether the
// size stands in the font size or in the text matrix.
class MarkSizeUndoTest : public SelectFormatTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MarkSizeUndoTest, UndoGivesTheParagraphEndItsSizeBack) {
  TLine* line = paragraphOf(GetParam());
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  VisObj* mark = line->nodes[line->count - 1];
  const VisText before = *fpVisText(mark);
  // The selection ends at node 10 and leaves out the mark at 11, which gets its new size from the
  // reflow. Both steps share one group, so a single undo has to take back the two of them.
  ASSERT_EQ(grouped([&] {
              const int rc = fpTLSelectSetFontSize(chars(line, 0, 10).get(), 18);
              // A failed size change is returned at once, without reflowing a line that may be
              // half changed.
              return rc ? rc : fpTLReflow(line, nullptr, nullptr);
            }),
            0)
      << trvGetErrorMsg();
  ASSERT_FLOAT_EQ(fpVisText(mark)->textHeight, 18) << "the mark follows the text";
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  const VisText* after = fpVisText(mark);
  EXPECT_FLOAT_EQ(after->fontSize, before.fontSize);
  EXPECT_FLOAT_EQ(after->textHeight, before.textHeight);
  EXPECT_FLOAT_EQ(after->charSpacing, before.charSpacing);
  EXPECT_FLOAT_EQ(after->sourceCharSpacing, before.sourceCharSpacing);
  EXPECT_NEAR(after->wordSpacing, before.wordSpacing, 1e-4f) << "set again by justification";
  // Goes through the six matrix parts by member pointer, so a mark restored in size but not in
  // place still fails.
  for (float FPMatrix::*part : {&FPMatrix::a, &FPMatrix::b, &FPMatrix::c, &FPMatrix::d, &FPMatrix::e, &FPMatrix::f})
    EXPECT_FLOAT_EQ(after->textMatrix.*part, before.textMatrix.*part);
}

// The first text has its 12 points in Tf, the second has size 1 in Tf and 12 in Tm. Spacing scales
// with the matrix, so 0.04 there is 0.04 * 12 = 0.48 points, close to the 0.5 of the first.
INSTANTIATE_TEST_SUITE_P(ParagraphEndSizes, MarkSizeUndoTest,
                         ::testing::Values("BT /F1 12 Tf 0.5 Tc 20 50 Td (one two six) Tj ET\n",
                                           "BT /F1 1 Tf 0.04 Tc 12 0 0 12 20 50 Tm (one two six) Tj ET\n"));

TEST_F(SelectFormatTest, SizesWithinAFiftiethReportOneSize) {
  TLine* line = paragraphOf("BT /F1 12 Tf 20 50 Td (ab) Tj /F1 12.04 Tf (cd) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  float size = 0;
  // Nodes 0 and 1 are at 12 and nodes 2 and 3 at 12.04. The gap of 0.04 is too small to count as
  // mixed, and the answer is 12 rather than -1.
  fpTLSelectGetFontAndSize(chars(line, 0, 3).get(), &size);
  EXPECT_FLOAT_EQ(size, 12);
}

TEST_F(SelectFormatTest, ACharacterWithoutASizeMakesTheSizeChangeFail) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  fpVisText(line->nodes[1])->textHeight = 0;
  // The failure is not all or nothing: node 0 already has its 18 points when the error comes back,
  // so a caller cannot read kErrOutOfRange as "nothing changed".
  EXPECT_EQ(fpTLSelectSetFontSize(chars(line, 0, 2).get(), 18), kErrOutOfRange);
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[0])->textHeight, 18) << "the others are set";
}

TEST_F(SelectFormatTest, SuperscriptAndBackRestoresSizeAndRise) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FormatSelectPtr selection = chars(line, 4, 6);
  ASSERT_EQ(fpTLSelectSetScript(selection.get(), kScriptSuper), 0) << trvGetErrorMsg();
  // The pointer is used again after the second script change, which works because the edit changes
  // the node in place.
  const VisText* t = fpVisText(line->nodes[5]);
  // A superscript is the old size divided by 1.6, here 12 / 1.6 = 7.5, raised by 5 points.
  EXPECT_FLOAT_EQ(t->textHeight, 7.5f);
  EXPECT_NEAR(t->baselineShift, 5.0f, 0.001f);
  float rise = 0;
  int32_t attribute = 0;
  EXPECT_EQ(fpTLSelectGetSuperScript(selection.get(), &rise, &attribute), 1);
  EXPECT_EQ(attribute, kScriptSuper);
  ASSERT_EQ(fpTLSelectSetScript(selection.get(), kScriptNormal), 0) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(t->textHeight, 12);
  EXPECT_FLOAT_EQ(t->baselineShift, 0);
  // The property is checked besides the size and rise, since a leftover value would still mark the
  // character as a superscript.
  EXPECT_EQ(fpVisGetIntProperty(line->nodes[5], "SuperScript"), 0);
}

TEST_F(SelectFormatTest, SubscriptDropsBelowTheBaseline) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpTLSelectSetScript(chars(line, 4, 6).get(), kScriptSub), 0) << trvGetErrorMsg();
  // Half the distance a superscript of the same size rises, and downwards, hence the minus sign.
  EXPECT_NEAR(fpVisText(line->nodes[4])->baselineShift, -2.5f, 0.001f);
}

TEST_F(SelectFormatTest, ASuperscriptStartingTheStoryBecomesNormalAtOnePointSixTimesItsSize) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  // The selection starts at node 0, so there is no normal character before it whose size could be
  // taken over. The size is worked out instead: 7.5 * 1.6 = 12.
  FormatSelectPtr selection = chars(line, 0, 2);
  ASSERT_EQ(fpTLSelectSetScript(selection.get(), kScriptSuper), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpTLSelectSetScript(selection.get(), kScriptNormal), 0) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[0])->textHeight, 12);
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[0])->baselineShift, 0);
}

TEST_F(SelectFormatTest, SuperscriptRunsOfNearSizesShareSizeAndRise) {
  TLine* line = paragraphOf("BT /F1 12 Tf 20 50 Td (one two) Tj /F1 12.5 Tf ( six) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpTLSelectSetScript(chars(line, 4, 6).get(), kScriptSuper), 0) << trvGetErrorMsg();
  // "six" stands at 12.5 points and would shrink to 12.5 / 1.6 = 7.8125 by itself. With the
  // superscript "two" at 7.5 already on the line, it has to end up with the same size and rise as
  // that run.
  ASSERT_EQ(fpTLSelectSetScript(chars(line, 8, 10).get(), kScriptSuper), 0) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[9])->textHeight, fpVisText(line->nodes[5])->textHeight);
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[9])->baselineShift, fpVisText(line->nodes[5])->baselineShift);
}

TEST_F(SelectFormatTest, ScriptChangeIsUndoneAsOneGroup) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  // Node 6 is the last letter of the word, so its position depends on the widths of the two before
  // it and shows whether they were restored as well.
  const FPMatrix before = fpVisText(line->nodes[6])->textMatrix;
  ASSERT_EQ(grouped([&] { return fpTLSelectSetScript(chars(line, 4, 6).get(), kScriptSuper); }), 0);
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  const VisText* t = fpVisText(line->nodes[6]);
  EXPECT_FLOAT_EQ(t->textHeight, 12);
  EXPECT_FLOAT_EQ(t->baselineShift, 0);
  EXPECT_FLOAT_EQ(t->textMatrix.e, before.e);
  EXPECT_EQ(fpVisGetIntProperty(line->nodes[6], "SuperScript"), 0);
}

TEST_F(SelectFormatTest, ANewFontKeepsTheText) {
  TLine* line = paragraphOf("BT /F1 12 Tf 20 50 Td (one two) Tj /F2 12 Tf (x) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  // The "x" at node 7 is there to have Times-Roman loaded from the page; the test borrows its font
  // pointer.
  FPFont* times = fpVisText(line->nodes[7])->font;
  FormatSelectPtr selection = chars(line, 0, 2);
  ASSERT_EQ(fpTLSelectFontCanShow(selection.get(), times), 1);
  ASSERT_EQ(grouped([&] { return fpTLSelectSetFont(selection.get(), times); }), 0) << trvGetErrorMsg();
  // The size may be left out by passing null when the font alone is wanted.
  EXPECT_EQ(fpTLSelectGetFontAndSize(selection.get(), nullptr), times);
  EXPECT_EQ(text(line).substr(0, 3), "one");
  // The name comes back as a string the caller owns and releases with free.
  std::unique_ptr<char, decltype(&std::free)> name(fpTLSelectGetCommonFontName(selection.get()), &std::free);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name.get(), "Times-Roman");
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_NE(fpVisText(line->nodes[0])->font, times);
}

TEST_F(SelectFormatTest, AFontThatCannotShowACharacterLeavesItAsItWas) {
  TLine* line = paragraphOf("BT /F1 12 Tf 20 50 Td (one) Tj /F3 12 Tf (a) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FPFont* helvetica = fpVisText(line->nodes[0])->font;
  // The lone "a" at node 3 brings in ZapfDingbats, a font of symbols without the Latin letters of
  // "one".
  FPFont* dingbats = fpVisText(line->nodes[3])->font;
  FormatSelectPtr selection = chars(line, 0, 2);
  EXPECT_EQ(fpTLSelectFontCanShow(selection.get(), dingbats), 0);
  // The refusal agrees with the query above, and the characters keep both their font and their
  // codes.
  EXPECT_EQ(fpTLSelectSetFont(selection.get(), dingbats), kErrNotAvailable);
  EXPECT_EQ(fpVisText(line->nodes[0])->font, helvetica);
  EXPECT_EQ(text(line).substr(0, 3), "one") << "never the glyph at the old code";
}

TEST_F(SelectFormatTest, ColoursAreSetQueriedAndUndone) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FormatSelectPtr selection = chars(line, 4, 6);
  const FPColour red = fpColourMakeRGB(1, 0, 0);
  // No group is opened here, yet the undo further down takes the colour back, so a single call
  // makes an undo step by itself.
  ASSERT_EQ(fpTLSelectSetFillColour(selection.get(), &red), 0) << trvGetErrorMsg();
  FPColour fill = {}, stroke = {};
  int fillState = -1, strokeState = -1;
  ASSERT_EQ(fpTLSelectGetColours(selection.get(), &fill, &stroke, &fillState, &strokeState), 0);
  EXPECT_EQ(fillState, kColourCommon);
  EXPECT_EQ(strokeState, kColourNone);
  EXPECT_FLOAT_EQ(fill.comps[0], 1);
  // Nodes 2 and 3 are still black, so red and black together give kColourMixed.
  FormatSelectPtr wider = chars(line, 2, 6);
  fpTLSelectGetColours(wider.get(), &fill, &stroke, &fillState, &strokeState);
  EXPECT_EQ(fillState, kColourMixed);
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->fill.comps[0], 0);
  // The text was black again after the undo; removing the fill is a different state, reported as
  // kColourNone and not as a colour.
  ASSERT_EQ(fpTLSelectRemoveFill(selection.get()), 0) << trvGetErrorMsg();
  fpTLSelectGetColours(selection.get(), &fill, &stroke, &fillState, &strokeState);
  EXPECT_EQ(fillState, kColourNone);
  // A missing selection is answered with an error code, not with a state.
  EXPECT_EQ(fpTLSelectGetColours(nullptr, &fill, &stroke, &fillState, &strokeState), kErrTypeCheck);
}

TEST_F(SelectFormatTest, LineWidthIsCommonOrMinusOne) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpTLSelectSetLineWidth(chars(line, 4, 6).get(), 2), 0);
  float width = 0;
  fpTLSelectGetLineWidth(chars(line, 4, 6).get(), &width);
  EXPECT_FLOAT_EQ(width, 2);
  // Nodes 2 and 3 keep their old line width, and -1, which cannot be a real width, says that there
  // is no common one.
  fpTLSelectGetLineWidth(chars(line, 2, 6).get(), &width);
  EXPECT_FLOAT_EQ(width, -1);
}

TEST_F(SelectFormatTest, DecorationsSwitchOnAndOffWithUndo) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FormatSelectPtr selection = chars(line, 4, 6);
  ASSERT_EQ(grouped([&] { return fpTLSelectSetDecoration(selection.get(), kTDUnderline, 1); }), 0);
  EXPECT_EQ(fpTLSelectHasDecoration(selection.get(), kTDUnderline), 1);
  EXPECT_EQ(fpTLSelectHasDecoration(selection.get(), kTDStrikeThrough), 0);
  // The answer is 1 when the whole selection is underlined; here the "e" and the space are not, so
  // it is 0.
  EXPECT_EQ(fpTLSelectHasDecoration(chars(line, 2, 6).get(), kTDUnderline), 0);
  InfoPtr info = undo();
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpTLSelectHasDecoration(selection.get(), kTDUnderline), 0);
}

TEST_F(SelectFormatTest, AParagraphKeyGoesIntoTheParagraphsOwnDictionary) {
  TLine* line = paragraphOf(kWords);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FormatSelectPtr selection = chars(line, 4, 6);
  const FPObj end = fpObjMakeName(fpNameIntern("End"));
  // The selection is just "two", but the key belongs to the paragraph around it, so the whole line
  // changes from the 'L' it was built with to 'R'.
  ASSERT_EQ(fpTLSelectSetParaKey(selection.get(), "TextAlign", &end, 1), 0) << trvGetErrorMsg();
  FPObj* value = fpTLSelectGetParaProperty(selection.get(), "TextAlign");
  ASSERT_NE(value, nullptr);
  // Names are interned, so equal names share one pointer and comparing the pointers is enough.
  EXPECT_EQ(value->v.name, end.v.name);
  EXPECT_EQ(fpTLGetParaAlign(line), 'R');
  EXPECT_NE(fpTLSelectGetParaDict(selection.get()), nullptr);
  // Marking the selection as changed leaves the key CI among the paragraph's properties, where the
  // same query finds it.
  ASSERT_EQ(fpTLSelectMarkChanged(selection.get()), 0) << trvGetErrorMsg();
  EXPECT_NE(fpTLSelectGetParaProperty(selection.get(), "CI"), nullptr);
}

}  // namespace
}  // namespace folvo::test
