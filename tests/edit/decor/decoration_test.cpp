// Text decorations: the record's automatic values and equality, the lines
// drawn for decorated runs of a modified page, and a selection's
// decorations read, changed and undone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page_state.h"
#include "doc/write/content_writer.h"
#include "edit/decor/decorations.h"
#include "edit/undo/undo.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// The offset is signed and measured from the baseline: negative lies below it, positive above.
struct AutoCase {
  int slot;
  float size, weight, offset;
};

class DecorationAutoTest : public ::testing::TestWithParam<AutoCase> {};

TEST_P(DecorationAutoTest, AutomaticValuesFollowTheSize) {
  TextEditRecord record;
  fpTDSetDefaults(&record);
  int isAuto = 0;
  // The underline's weight is 0.0493 of the size and its offset -0.0757 of it: at 12 points 0.5916
  // and -0.9084, at 10 points 0.493 and -0.757.
  EXPECT_NEAR(fpTDGetWeight(&record, GetParam().slot, GetParam().size, &isAuto), GetParam().weight, 1e-4);
  EXPECT_EQ(isAuto, 1);
  EXPECT_NEAR(fpTDGetOffset(&record, GetParam().slot, GetParam().size, &isAuto), GetParam().offset, 1e-4);
  EXPECT_EQ(isAuto, 1);
  // Storing an offset and turning the automatic one off are separate calls. After both, the stored
  // -1 is returned whatever the size, and the flag passed in reads 0.
  fpTDSetOffset(&record, GetParam().slot, -1);
  fpTDSetAutoOffset(&record, GetParam().slot, 0);
  EXPECT_FLOAT_EQ(fpTDGetOffset(&record, GetParam().slot, GetParam().size, &isAuto), -1);
  EXPECT_EQ(isAuto, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DecorationAutoTest,
                         ::testing::Values(AutoCase{kTDUnderline, 12, 0.5916f, -0.9084f},
                                           AutoCase{kTDStrikeThrough, 12, 0.5916f, 4},
                                           AutoCase{kTDUnderline, 10, 0.493f, -0.757f}));

TEST(DecorationRecordTest, SlotsOutOfRangeAndNullRecordsGiveNothing) {
  TextEditRecord record;
  fpTDSetDefaults(&record);
  // There are two slots, 0 and 1, so 2 is the first index out of range. Setters ignore it, as they
  // do a null record, and getters answer 0.
  fpTDSetFlag(&record, 2, 1);
  fpTDSetFlag(nullptr, 0, 1);
  EXPECT_EQ(fpTDGetFlag(&record, 2), 0);
  EXPECT_EQ(fpTDGetFlag(nullptr, 0), 0);
  EXPECT_EQ(fpTDGetWeight(nullptr, 0, 12, nullptr), 0);
  // The colour starts as red so that the black found afterwards must have been written by the
  // call.
  FPColour colour = fpColourMakeRGB(1, 0, 0);
  fpTDGetColour(nullptr, 0, &colour);
  EXPECT_EQ(colour.space, kSpaceDeviceGray);
  EXPECT_EQ(colour.comps[0], 0);
}

TEST(DecorationRecordTest, SettersClearTheirMixedBits) {
  TextEditRecord record;
  fpTDSetDefaults(&record);
  // The last argument says whether the attribute is clear: 0 marks the given bits as mixed, 1 as
  // agreed. Here all the bits of slot 1 start as mixed, and each setter settles only its own.
  fpTDSetMixed(&record, 1, 0x7F, 0);
  fpTDSetWeight(&record, 1, 2);
  fpTDSetColourMode(&record, 1, 0);
  EXPECT_EQ(fpTDFlagIsClear(&record, 1, kTDMixedWeight), 1);
  EXPECT_EQ(fpTDFlagIsClear(&record, 1, kTDMixedColourMode), 1);
  EXPECT_EQ(fpTDFlagIsClear(&record, 1, kTDMixedOffset), 0);
  EXPECT_EQ(fpTDFlagIsClear(&record, 0, kTDMixedOffset), 1) << "the other slot";
}

TEST(DecorationRecordTest, EqualityLooksAtOnSlotsOnly) {
  TextEditRecord a, b;
  fpTDSetDefaults(&a);
  fpTDSetDefaults(&b);
  fpTDSetOffset(&b, 0, 3);  // off: the offset does not count
  EXPECT_EQ(fpTDEqual(&a, &b), 1);
  // One slot is on and the other off, which is a difference by itself.
  fpTDSetFlag(&a, 0, 1);
  EXPECT_EQ(fpTDEqual(&a, &b), 0);
  fpTDSetFlag(&b, 0, 1);
  fpTDSetOffset(&a, 0, 3);
  const FPColour red = fpColourMakeRGB(1, 0, 0);
  // The stored red doesn't count yet, because by default a slot follows the text's colour. Once
  // both modes are set to 0 below, each slot uses its own colour and the records differ.
  fpTDSetColour(&a, 0, &red);
  EXPECT_EQ(fpTDEqual(&a, &b), 1) << "both in the text's colour";
  fpTDSetColourMode(&a, 0, 0);
  fpTDSetColourMode(&b, 0, 0);
  EXPECT_EQ(fpTDEqual(&a, &b), 0) << "colours of their own that differ";
  EXPECT_EQ(fpTDEqual(&a, nullptr), 0);
  // Two missing records are equal, while a record and a missing one are not.
  EXPECT_EQ(fpTDEqual(nullptr, nullptr), 1);
}

// One word at 12 points on the baseline y = 50, from x = 10.
constexpr const char* kWord = "BT /F1 12 Tf 10 50 Td (Word) Tj ET\n";

class DecorationPageTest : public LayoutTest {
 protected:
  // Installed lines are nodes in the page's list, so they have to leave it before the base fixture
  // takes the page down. This also runs after tests that installed none or have already freed
  // them.
  void TearDown() override {
    fpTDFreeDecorations(page);
    LayoutTest::TearDown();
  }
  // The range includes from and leaves out to; a negative to stands for the end of the line.
  void decorate(TLine* line, int slot, int from = 0, int to = -1) {
    if (to < 0) to = line->count;
    for (int i = from; i < to; ++i) ASSERT_EQ(fpTDSetCharFlag(page, line->nodes[i], slot, 1), 0);
  }
  // The page is marked as modified first, as an unmodified one gets no lines.
  int install() {
    fpPageSetModified(page);
    return fpTDInstallDecorations(page, page->listHead.next, nullptr);
  }
  // The contents used with this fixture draw no paths, so each path found here is an installed
  // line.
  std::vector<VisPath*> paths() const {
    std::vector<VisPath*> out;
    for (VisObj* node : nodes())
      if (node->kind == kVisPath) out.push_back(fpVisPath(node));
    return out;
  }
  // Only the first two values of a segment are read. For moves and straight lines that is the end
  // point; for a curve it would be a control point.
  static std::vector<FPPoint> points(const VisPath* path) {
    std::vector<FPPoint> out;
    for (const PathOp* op = path->segments; op; op = op->next) out.push_back({op->values[0], op->values[1]});
    return out;
  }
};

TEST_F(DecorationPageTest, AnUnderlinedWordGetsAThinLineBelowItsBaseline) {
  TLine* line = lineOf(kWord);
  ASSERT_NE(line, nullptr);
  decorate(line, kTDUnderline);
  ASSERT_EQ(install(), 0) << trvGetErrorMsg();
  std::vector<VisPath*> lines = paths();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->lineWidth, 0.5916, 1e-4);
  EXPECT_EQ(lines[0]->paintCode, kPaintStroke);
  std::vector<FPPoint> p = points(lines[0]);
  ASSERT_GE(p.size(), 2u);
  EXPECT_NEAR(p.front().x, 10, 1e-3);
  // The line ends at the right edge of the last character, taken from the fourth corner of its
  // quad.
  EXPECT_NEAR(p.back().x, line->nodes[line->count - 1]->quad.p[3].x, 1e-3);
  for (const FPPoint& q : p) EXPECT_NEAR(q.y, 50 - 0.9084, 1e-3);
  // Nodes are painted in list order. An underline goes just before the first character and so lies
  // beneath the text; a strike-through goes just after the last one and covers it.
  EXPECT_EQ(lines[0]->obj.next, line->nodes[0]) << "drawn below the text";
}

TEST_F(DecorationPageTest, AStrikeThroughLiesFourAboveAndIsDrawnOverTheText) {
  TLine* line = lineOf(kWord);
  ASSERT_NE(line, nullptr);
  decorate(line, kTDStrikeThrough);
  ASSERT_EQ(install(), 0) << trvGetErrorMsg();
  std::vector<VisPath*> lines = paths();
  ASSERT_EQ(lines.size(), 1u);
  for (const FPPoint& q : points(lines[0])) EXPECT_NEAR(q.y, 54, 1e-3);
  EXPECT_EQ(lines[0]->obj.prev, line->nodes[line->count - 1]);
}

TEST_F(DecorationPageTest, APageNotModifiedGetsNoLines) {
  TLine* line = lineOf(kWord);
  ASSERT_NE(line, nullptr);
  decorate(line, kTDUnderline);
  // The mark is cleared after decorating, so the test holds even if setting the flags has marked
  // the page.
  page->modified = 0;
  ASSERT_EQ(fpTDInstallDecorations(page, page->listHead.next, nullptr), 0);
  EXPECT_TRUE(paths().empty());
}

TEST_F(DecorationPageTest, FreeingTakesEveryLineOutAgain) {
  TLine* line = lineOf(kWord);
  ASSERT_NE(line, nullptr);
  decorate(line, kTDUnderline);
  decorate(line, kTDStrikeThrough);
  const std::size_t before = nodes().size();
  ASSERT_EQ(install(), 0);
  EXPECT_EQ(paths().size(), 2u);
  // A second call succeeds without adding lines, so callers may install again before the first set
  // is freed.
  EXPECT_EQ(install(), 0) << "installed once";
  EXPECT_EQ(paths().size(), 2u);
  fpTDFreeDecorations(page);
  EXPECT_EQ(nodes().size(), before);
  EXPECT_EQ(page->decorations, nullptr);
}

TEST_F(DecorationPageTest, DifferentColoursMakeTwoRunsAndTwoLines) {
  // The space before Blue belongs to the blue text, so the runs meet there. Each line takes the
  // fill colour of its text as its stroke, and the lines come in reading order.
  TLine* line = lineOf("BT /F1 12 Tf 10 50 Td 1 0 0 rg (Red) Tj 0 0 1 rg ( Blue) Tj ET\n");
  ASSERT_NE(line, nullptr);
  decorate(line, kTDUnderline);
  ASSERT_EQ(install(), 0);
  std::vector<VisPath*> lines = paths();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0]->stroke.comps[0], 1) << "the first in red";
  EXPECT_FLOAT_EQ(lines[1]->stroke.comps[2], 1) << "the second in blue";
}

TEST_F(DecorationPageTest, TwoBaselinesInOneRunGiveTwoSegments) {
  TLine* line = linesOf("BT /F1 12 Tf 10 50 Td (One ) Tj 0 -20 Td (Two) Tj ET\n");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->next, nullptr);
  decorate(line, kTDUnderline);
  // The two baselines are 50 and 50 - 20 = 30. A run can't be drawn as one straight line across
  // them, so each baseline gets its own path at its own height less 0.9084.
  decorate(line->next, kTDUnderline);
  ASSERT_EQ(install(), 0);
  std::vector<VisPath*> lines = paths();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(points(lines[0]).front().y, 50 - 0.9084, 1e-3);
  EXPECT_NEAR(points(lines[1]).front().y, 30 - 0.9084, 1e-3);
  // The space that ended the first baseline is not underlined.
  EXPECT_LT(points(lines[0]).back().x, line->nodes[3]->quad.p[3].x - 0.01);
}

TEST_F(DecorationPageTest, AWrittenPageCarriesItsLinesAndItsListKeepsNone) {
  TLine* line = lineOf(kWord);
  ASSERT_NE(line, nullptr);
  decorate(line, kTDUnderline);
  fpPageSetModified(page);
  // The template has to be a writable array because mkstemp puts the name into it. The writer
  // opens the file by its path, so the descriptor is closed at once.
  char path[] = "/tmp/decorXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // Nothing is installed by hand here: the write puts the lines in, writes them and takes them out
  // again, so the page's list is the same before and after.
  ASSERT_EQ(fpVisListWrite(page, page->listHead.next, nullptr, path, nullptr, nullptr), 0) << trvGetErrorMsg();
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  std::remove(path);
  EXPECT_NE(content.str().find("\nS\n"), std::string::npos) << content.str();
  // The weight 0.5916 is written with three decimals as .592. The search leaves out a leading
  // zero, so it matches with or without one.
  EXPECT_NE(content.str().find(".592 w"), std::string::npos) << content.str();
  EXPECT_TRUE(paths().empty());
  EXPECT_EQ(page->decorations, nullptr);
}

TEST_F(DecorationPageTest, ADecoratedLineIsRedrawnFurtherAboveAndBelow) {
  TLine* line = lineOf(kWord);
  ASSERT_NE(line, nullptr);
  FPRect plain, decorated;
  fpTLLineTakeRedrawRect(line, &plain);
  // Only the second character is decorated, yet the rectangle of the whole line grows by half its
  // plain height at the top and at the bottom.
  decorate(line, kTDUnderline, 1, 2);
  fpTLLineTakeRedrawRect(line, &decorated);
  const float height = plain.top - plain.bottom;
  EXPECT_NEAR(decorated.top, plain.top + height / 2, 1e-3);
  EXPECT_NEAR(decorated.bottom, plain.bottom - height / 2, 1e-3);
}

TEST_F(DecorationPageTest, ASelectionReadsMixedAndAppliesWithUndo) {
  TLine* line = lineOf(kWord);
  ASSERT_NE(line, nullptr);
  decorate(line, kTDUnderline, 0, 2);
  // The selection is released with free, not delete, which is why the pointer carries its own
  // deleter.
  std::unique_ptr<TLSelect, decltype(&std::free)> all(fpTLSelectLine(line), &std::free);
  ASSERT_NE(all, nullptr);
  const TextEditRecord* got = fpTLSelectGetDecoration(all.get(), kTDUnderline);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->slots[0].on, 1) << "the first character's";
  // Two of the four characters are underlined, so the on flag is mixed. The offset isn't, as no
  // character has one of its own.
  EXPECT_EQ(fpTDFlagIsClear(got, 0, kTDMixedOn), 0);
  EXPECT_EQ(fpTDFlagIsClear(got, 0, kTDMixedOffset), 1);

  TextEditRecord wanted = *got;
  // Everything is marked as mixed and then only the on flag as agreed. Mixed attributes are left
  // alone when the record is applied, so this turns the underline on for all the characters and
  // changes nothing else.
  fpTDSetMixed(&wanted, 0, 0x7F, 0);
  fpTDSetMixed(&wanted, 0, kTDMixedOn, 1);
  // The group around the change lets one undo take back all the characters together.
  ASSERT_EQ(fpSelectUndoBegin(select(), "Underline"), 0);
  ASSERT_EQ(fpTLSelectApplyDecoration(all.get(), &wanted, kTDUnderline), 0) << trvGetErrorMsg();
  fpSelectUndoEnd(select());
  got = fpTLSelectGetDecoration(all.get(), kTDUnderline);
  EXPECT_EQ(fpTDFlagIsClear(got, 0, kTDMixedOn), 1);
  for (int i = 0; i < line->count; ++i) EXPECT_EQ(fpTDGetFlag(fpVisText(line->nodes[i])->editRecord, 0), 1) << i;

  InfoPtr info(fpSelectUndo(select()));
  ASSERT_NE(info, nullptr) << trvGetErrorMsg();
  // The undo restores what each character had before: the first keeps the underline set at the
  // start, and the last goes back to having no record, not to a record with its slot off.
  EXPECT_EQ(fpTDGetFlag(fpVisText(line->nodes[0])->editRecord, 0), 1);
  EXPECT_EQ(fpVisText(line->nodes[3])->editRecord, nullptr) << "a character that had none loses it again";
}

}  // namespace
}  // namespace folvo::test
