// What the selection answers about what it holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "doc/colour/colour_families.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_paint.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

class SelectQueryTest : public EditPageTest {
 protected:
  // A failed ASSERT in these void helpers returns from the helper alone; the test that called it
  // records the failure and runs on.
  void selectAll() { ASSERT_EQ(fpSelectAll(select(), 0), 0) << trvGetErrorMsg(); }
  // The same call adds a node or takes it back, so the state left by earlier calls in a test
  // decides what a toggle does.
  void toggle(VisObj* node) { ASSERT_EQ(fpSelectToggleObject(select(), node, page), 0); }
};

// An empty selection still gives definite answers: a box of zeros rather than null, and yes to
// being both top-most and bottom-most. Only a page that is not loaded gives a null box.
TEST_F(SelectQueryTest, NothingSelected) {
  loadContent("0 0 1 rg 10 10 30 30 re f\n");
  const FPRect* box = fpSelectGetBBox(select(), 0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->left, 0);
  EXPECT_EQ(box->top, 0);
  EXPECT_EQ(fpSelectIsTopMost(select(), 0), 1);
  EXPECT_EQ(fpSelectIsBottomMost(select(), 0), 1);
  // The colour model is answered as RGB although nothing is selected, but the component count is
  // left unwritten. The odd starting value shows that: it must come back as -7, so a caller has to
  // set its own default first.
  int components = -7;
  EXPECT_EQ(fpSelectGetColourModel(select(), 0, &components), kSpaceDeviceRGB);
  EXPECT_EQ(components, -7);
  FPQuad quad;
  FPRect rect;
  EXPECT_FALSE(fpSelectGetBoundsQuad(select(), &quad, 0, 1, &rect));
  EXPECT_EQ(fpSelectGetBBox(select(), 5), nullptr) << "a page that is not loaded";
}

TEST_F(SelectQueryTest, AGroupOfOneCountsOneObjectButIsNoPlainObject) {
  loadContent("0 0 0 RG 50 10 m 50 90 l S\n");
  toggle(nth(kVisPath));
  EXPECT_TRUE(fpSelectIsVerticalLine(select()));
  EXPECT_FALSE(fpSelectIsHorizontalLine(select()));
  EXPECT_NE(fpSelectGetMatrix(select())->a, 0);
  // The addresses are compared, not the values: for a single plain path the answer points at the
  // path's own matrix and is no copy, so it lasts no longer than the path and follows its changes.
  EXPECT_EQ(fpSelectGetMatrix(select()), &fpVisPath(nth(kVisPath))->ctm);
  ASSERT_EQ(fpSelectGroup(select(), 0, 0), 0);
  EXPECT_EQ(fpSelectCountObjects(select()), 1);
  const FPMatrix* matrix = fpSelectGetMatrix(select());
  // Once the path lies in a group, even alone, the answer is another matrix with a = 1 and e = 0.
  // The group still counts as one object, so a count of 1 does not tell a caller that it has a
  // plain object.
  EXPECT_NE(matrix, &fpVisPath(nth(kVisPath))->ctm);
  EXPECT_EQ(matrix->a, 1);
  EXPECT_EQ(matrix->e, 0);
  EXPECT_FALSE(fpSelectIsVerticalLine(select()));
  EXPECT_EQ(fpSelectCheckGroups(select(), 1, 0), 0);
  EXPECT_EQ(fpSelectCheckGroups(select(), 0, 1), 1);
}

TEST_F(SelectQueryTest, ASelectedClippingPathBringsItsSaveLevels) {
  loadContent("q 10 10 50 50 re W n 0 0 1 rg 0 0 100 100 re f Q 1 0 0 rg 120 10 20 20 re f\n");
  VisObj* clip = nth(kVisPath, 0);
  ASSERT_EQ(fpVisGetPaintCode(clip), kPaintClip);
  // Path 0 is the clip, path 1 the blue fill inside it and path 2 the red fill after the Q. The
  // red one is toggled first on purpose, to show that the order of selecting does not matter.
  toggle(nth(kVisPath, 2));
  toggle(clip);
  EXPECT_TRUE(fpSelectHasClipPath(select()));
  int32_t count = 0;
  // Two nodes are selected but four come back, in the order of the page: the q, the clip, the Q
  // and then the red path. The blue fill between the clip and the Q is not selected and stays out.
  VisObj** array = fpSelectGetVisArray(select(), page, &count, 1);
  ASSERT_NE(array, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(count, 4);
  EXPECT_EQ(array[0], nth(kVisGSave));
  EXPECT_EQ(array[1], clip);
  EXPECT_EQ(array[2], nth(kVisGRestore));
  EXPECT_EQ(array[3], nth(kVisPath, 2));
  // The array belongs to the caller and is freed with free, not delete; the nodes in it still
  // belong to the page.
  std::free(array);
}

TEST_F(SelectQueryTest, SharedColoursAndStates) {
  struct Row {
    const char* what;
    const char* content;
    int fillState, strokeState;
    float width;
    int model, components;
  } rows[] = {
      {"same red fill, different strokes",
       "1 0 0 rg 0 1 0 RG 2 w 10 10 30 30 re B 1 0 0 rg 0 0 1 RG 2 w 60 10 30 30 re B\n", kSelectColourCommon,
       kSelectColourMixed, 2, kSpaceDeviceRGB, 3},
      {"a fill without a stroke", "0.5 g 10 10 30 30 re f\n", kSelectColourCommon, kSelectColourNone, 1,
       kSpaceDeviceGray, 1},
      {"gray and RGB", "0.5 g 10 10 30 30 re f 1 0 0 rg 60 10 30 30 re f\n", kSelectColourMixed, kSelectColourNone,
       1, kSpaceDeviceRGB, 3},
      {"a fill and a stroke only", "0 0 0 1 k 10 10 30 30 re f 0 0 0 1 K 3 w 60 10 30 30 re S\n",
       kSelectColourMixed, kSelectColourMixed, -1, kSpaceDeviceCMYK, 4},
  };
  // In the last row one path is filled only and the other stroked only, so neither colour is
  // shared and both states are mixed. Their widths, the default 1 and the 3 set by w, differ too,
  // which gives -1. Gray beside RGB answers RGB with 3 components.
  for (const Row& row : rows) {
    loadContent(row.content);
    selectAll();
    FPColour* fill = nullptr;
    FPColour* stroke = nullptr;
    // Width and component count start at 0, which no row expects, so a query that left them
    // unwritten would fail the row.
    int fillState = -1, strokeState = -1, components = 0;
    float width = 0;
    ASSERT_EQ(fpSelectGetColours(select(), 0, &fill, &stroke, &fillState, &strokeState, &width), 0);
    EXPECT_EQ(fillState, row.fillState) << row.what;
    EXPECT_EQ(strokeState, row.strokeState) << row.what;
    EXPECT_EQ(width, row.width) << row.what;
    // Only a common fill has one colour to compare, and as all the selected paths share it, the
    // first path can stand for them.
    if (row.fillState == kSelectColourCommon) {
      ASSERT_NE(fill, nullptr) << row.what;
      EXPECT_FALSE(fpColourDiffers(fill, fpVisGetFillColour(nth(kVisPath, 0)))) << row.what;
    }
    EXPECT_EQ(fpSelectGetColourModel(select(), 0, &components), row.model) << row.what;
    EXPECT_EQ(components, row.components) << row.what;
  }
}

TEST_F(SelectQueryTest, BoxesQuadsAndOrder) {
  loadContent("1 0 0 rg 10 10 30 30 re f 0 1 0 rg 60 20 30 30 re f 0 0 1 rg 120 10 30 30 re f\n");
  // The middle path has one path below it and one above, so it is neither the bottom-most nor the
  // top-most.
  toggle(nth(kVisPath, 1));
  EXPECT_EQ(fpSelectIsTopMost(select(), 0), 0);
  EXPECT_EQ(fpSelectIsBottomMost(select(), 0), 0);
  EXPECT_EQ(fpSelectTopIsPath(select(), 0), 1);
  toggle(nth(kVisPath, 0));
  // The box is the union of 10..40 by 10..40 and 60..90 by 20..50, which is 10..90 by 10..50.
  // Corner 2 of the quad is its top right, (90, 50).
  const FPRect* box = fpSelectGetBBox(select(), 0);
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->left, 10);
  EXPECT_FLOAT_EQ(box->bottom, 10);
  EXPECT_FLOAT_EQ(box->right, 90);
  EXPECT_FLOAT_EQ(box->top, 50);
  FPQuad quad;
  FPRect rect;
  ASSERT_TRUE(fpSelectGetBoundsQuad(select(), &quad, 0, 1, &rect));
  EXPECT_FLOAT_EQ(quad.p[2].x, 90);
  EXPECT_FLOAT_EQ(quad.p[2].y, 50);
  // The bottom-most path is among the selected ones here, yet the answer is 0, because it is yes
  // only for that path on its own, as the end of this test shows.
  EXPECT_EQ(fpSelectIsBottomMost(select(), 0), 0) << "two items";
  // The first point lies in the selected second square, the other in the third square, which is
  // not selected.
  const FPPoint inside = {70, 30}, outside = {130, 20};
  EXPECT_TRUE(fpSelectContainsPoint(select(), &inside));
  EXPECT_FALSE(fpSelectContainsPoint(select(), &outside));
  EXPECT_TRUE(fpSelectIsHit(select(), 0, &inside));
  EXPECT_FALSE(fpSelectIsHit(select(), 0, &outside));
  fpSelectClear(select());
  toggle(nth(kVisPath, 2));
  EXPECT_EQ(fpSelectIsTopMost(select(), 0), 1);
  fpSelectClear(select());
  toggle(nth(kVisPath, 0));
  EXPECT_EQ(fpSelectIsBottomMost(select(), 0), 1);
}

TEST_F(SelectQueryTest, ImagesAmongTheSelection) {
  loadContent(
      "q 20 0 0 20 10 10 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q "
      "q 20 0 0 20 60 10 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x40 EI Q 0 g 120 10 20 20 re f\n");
  VisObj* first = nth(kVisInlineImage, 0);
  ASSERT_NE(first, nullptr);
  // The path is selected before any image, so the first query has something to look through and
  // must still answer null.
  toggle(nth(kVisPath, 0));
  EXPECT_EQ(fpSelectGetFirstImage(select()), nullptr);
  EXPECT_FALSE(fpSelectIsSingleImage(select()));
  toggle(first);
  EXPECT_EQ(fpSelectGetFirstImage(select()), first);
  // This holds with a path selected as well: other objects do not count against a single image,
  // while a second image does, as the group below shows.
  EXPECT_TRUE(fpSelectIsSingleImage(select()));
  toggle(nth(kVisInlineImage, 1));
  ASSERT_EQ(fpSelectGroup(select(), 0, 0), 0);
  EXPECT_EQ(fpSelectGetFirstImage(select()), first) << "found inside the group";
  EXPECT_FALSE(fpSelectIsSingleImage(select()));
  // The path is drawn last and so lies on top, but as a member of the group it no longer answers
  // as a path.
  EXPECT_EQ(fpSelectTopIsPath(select(), 0), 0) << "the top-most node lies in a group";
}

}  // namespace
}  // namespace folvo::test
