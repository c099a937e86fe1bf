// Colours and line widths of the selection, each edit one undo step that
// gives every node back its paint, and a gradient its strips.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "core/geometry/path_op.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_paint.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

// A grey square, and a rectangle filled with an axial shading pattern.
constexpr const char* kGradientResources =
    "<< /Pattern << /P1 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
    "/Coords [20 0 120 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >> >>";
// The square covers 140..180 by 10..50 and the gradient 20..120 by 60..90, so a click at (160, 30)
// hits the first and one at (50, 75) the second.
constexpr const char* kGreyAndGradient = "0.5 g 140 10 40 40 re f /Pattern cs /P1 scn 20 60 100 30 re f\n";

// The other components stay 0 from the initialisation, which gives 1 0 0.
FPColour red() {
  FPColour colour = {};
  colour.space = kSpaceDeviceRGB;
  colour.count = 3;
  colour.comps[0] = 1;
  return colour;
}

// Each test starts from a prepared page on which the gradient has already been expanded into
// strips. Node counts taken at the start of a test therefore include those strips.
class SelectPaintTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    loadContent(kGreyAndGradient, kGradientResources);
    // Must follow the loading, as it is the loaded page whose gradient is expanded.
    ASSERT_EQ(prepare(), 0) << trvGetErrorMsg();
  }
  InfoPtr undo() {
    // With the selection emptied first, an object found selected afterwards was selected by the
    // undo.
    fpSelectClear(select());
    InfoPtr info(fpSelectUndoStep(select()));
    EXPECT_NE(info, nullptr) << trvGetErrorMsg();
    return info;
  }
  int gradientEnds() const {
    int ends = 0;
    // Adds up the end marks of the nodes, so one expanded gradient counts as 1 however many strips
    // it has.
    for (VisObj* node : nodes()) ends += node->gradientEnd;
    return ends;
  }
};

TEST_F(SelectPaintTest, AFillColourAndItsUndo) {
  VisObj* grey = nth(kVisPath, 0);
  ASSERT_EQ(click(160, 30), 0);
  // Copied by value, because the edit changes the colour that the node hands out.
  const FPColour before = *fpVisGetFillColour(grey);
  const FPColour colour = red();
  ASSERT_EQ(fpSelectSetFillColour(select(), &colour, 0, 1), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpVisGetFillColour(grey)->space, kSpaceDeviceRGB);
  EXPECT_FLOAT_EQ(fpVisGetFillColour(grey)->comps[0], 1);
  EXPECT_STREQ(fpSelectUndoGetLabel(select()), "change colour");
  undo();
  EXPECT_EQ(fpVisGetFillColour(grey)->space, before.space);
  EXPECT_FLOAT_EQ(fpVisGetFillColour(grey)->comps[0], before.comps[0]);
  EXPECT_TRUE(fpSelectContainsNode(select(), grey)) << "the undone object is selected";
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
}

TEST_F(SelectPaintTest, AFlatFillReplacesAGradientUntilUndone) {
  const size_t before = nodes().size();
  ASSERT_EQ(gradientEnds(), 1) << "the page was prepared with its gradient expanded";
  ASSERT_EQ(click(50, 75), 0);
  // The gradient with all its strips is a single entry of the selection, though it counts as
  // several objects.
  ASSERT_EQ(select()->count, 1);
  const FPColour colour = red();
  ASSERT_EQ(fpSelectSetFillColour(select(), &colour, 0, 1), 0) << trvGetErrorMsg();
  EXPECT_EQ(gradientEnds(), 0) << "no strip is left";
  EXPECT_LT(nodes().size(), before);
  ASSERT_EQ(fpSelectCount(select()), 1);
  EXPECT_EQ(fpSelectCountObjects(select()), 1) << "the shape is a plain object now";
  EXPECT_FALSE(fpSelectHasGroup(select()));
  undo();
  EXPECT_EQ(nodes().size(), before) << "the strips are back";
  EXPECT_EQ(gradientEnds(), 1);
  // The undo may leave the shape selected; the click has to start from an empty selection.
  fpSelectClear(select());
  ASSERT_EQ(click(50, 75), 0);
  EXPECT_GT(fpSelectCountObjects(select()), 1) << "a click takes the gradient's clip group again";
}

TEST_F(SelectPaintTest, StrokeWidthAndRemovalGoBack) {
  VisObj* grey = nth(kVisPath, 0);
  ASSERT_EQ(click(160, 30), 0);
  const int code = fpVisGetPaintCode(grey);
  const float width = fpVisGetLineWidth(grey);
  // The edits take different arguments, so lambdas without captures bring them to one function
  // pointer type.
  struct Row {
    const char* what;
    int (*edit)(FPSelect*, int32_t);
  } rows[] = {
      {"stroke", [](FPSelect* s, int32_t i) {
         const FPColour colour = red();
         return fpSelectSetStrokeColour(s, &colour, i, 1);
       }},
      {"width", [](FPSelect* s, int32_t i) { return fpSelectSetLineWidth(s, 7, i); }},
      {"no stroke", [](FPSelect* s, int32_t i) { return fpSelectRemoveStroke(s, i, 1); }},
      {"no fill", [](FPSelect* s, int32_t i) { return fpSelectRemoveFill(s, i, 1); }},
  };
  for (const Row& row : rows) {
    // There is one click for all rows: each undo selects the square again, and the next row relies
    // on that.
    ASSERT_EQ(row.edit(select(), 0), 0) << row.what << ": " << trvGetErrorMsg();
    // The beginning and the end of the group count as entries too, hence 3 for a single record.
    EXPECT_EQ(fpSelectUndoCount(select()), 3) << row.what << ": one group of one record";
    undo();
    EXPECT_EQ(fpVisGetPaintCode(grey), code) << row.what;
    EXPECT_FLOAT_EQ(fpVisGetLineWidth(grey), width) << row.what;
    EXPECT_EQ(fpSelectUndoCount(select()), 0) << row.what;
  }
}

TEST_F(SelectPaintTest, RemovingAStrokeThatNeverWasStillRecords) {
  VisObj* grey = nth(kVisPath, 0);
  ASSERT_EQ(click(160, 30), 0);
  ASSERT_EQ(fpVisGetPaintCode(grey), kPaintFill);
  // The square is only filled, so its paint code does not change, yet the edit leaves the same
  // three entries as a real change.
  ASSERT_EQ(fpSelectRemoveStroke(select(), 0, 1), 0);
  EXPECT_EQ(fpVisGetPaintCode(grey), kPaintFill);
  EXPECT_EQ(fpSelectUndoCount(select()), 3);
}

TEST_F(SelectPaintTest, NothingSelectedChangesNothing) {
  const FPColour colour = red();
  EXPECT_EQ(fpSelectSetFillColour(select(), &colour, 0, 1), 0);
  EXPECT_EQ(fpSelectSetLineWidth(select(), 3, 0), 0);
  EXPECT_EQ(fpSelectUndoCount(select()), 0);
  // The page index is checked even with nothing selected, while the same call for page 0 succeeds
  // without a record.
  EXPECT_EQ(fpSelectSetFillColour(select(), &colour, 5, 1), kErrOutOfRange) << "a page that is not loaded";
}

}  // namespace
}  // namespace folvo::test
