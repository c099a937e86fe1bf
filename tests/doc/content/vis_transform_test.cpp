/*
 * Moves path, text, image and form content with a matrix and compares the geometry that results.
 * Each test builds nodes on its own NodePage, transforms them through fpVisTransform or the
 * function for one kind, then reads back points, boxes, quads and matrices. The helpers flatten a
 * node's points into plain floats so that whole nodes compare as lists. Besides the geometry, the
 * tests check what a change marks: the page, the forms around the node and gradients that need new
 * stripes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_transform.h"
#include "node_builder.h"
#include "support/geometry_expect.h"

namespace folvo::test {
namespace {

// Joins the operands of the segments in order. A segment adds as many floats as pathOpCount gives
// it: two for a moveTo, three for a circle (centre x, centre y, radius).
std::vector<float> valuesOf(const VisObj* node) {
  std::vector<float> values;
  for (const PathOp* op = fpVisPath(node)->segments; op; op = op->next) {
    for (uint32_t i = 0; i < pathOpCount(op); ++i) values.push_back(op->values[i]);
  }
  return values;
}

// Four floats for each entry, unset entries included, so glyph i starts at index 4 * i.
std::vector<float> glyphPoints(const VisObj* node) {
  std::vector<float> values;
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  for (int32_t i = 0; i < glyphs->count; ++i) {
    const FPCharEntry& e = glyphs->entries[i];
    values.insert(values.end(), {e.x0, e.y0, e.x1, e.y1});
  }
  return values;
}

void expectValuesNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance) {
  // Must come before the loop, which indexes both lists by the size of the first. A failed ASSERT
  // leaves this helper only; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "value " << i;
}

const float kDegrees30 = 0.5235988f;

struct MatrixRow {
  const char* name;
  FPMatrix m;
};

const MatrixRow kMatrices[] = {
    {"translate", {1, 0, 0, 1, 35, -12}},
    {"scale", {2.5f, 0, 0, 0.5f, 0, 0}},
    {"rotate", {std::cos(kDegrees30), std::sin(kDegrees30), -std::sin(kDegrees30), std::cos(kDegrees30), 7, 3}},
    {"shear and mirror", {-1, 0.25f, 0.75f, 1, 100, 40}},
};

// Every kind comes back to where it was after a matrix and its inverse.
TEST(VisTransformTest, MatrixThenInverseRestoresEveryKind) {
  for (const MatrixRow& row : kMatrices) {
    SCOPED_TRACE(row.name);
    // A new page for each matrix, so rounding left by one row can't add up in the next.
    NodePage page;
    VisObj* path = page.path({moveTo(10, 10), lineTo(50, 20), curveTo(60, 30, 70, 30, 80, 10), closePath()});
    VisObj* text = page.text({{0, 0, 0.6f, 0}, {0.6f, 0, 1.2f, 0}}, {12, 0, 0, 12, 40, 50});
    VisObj* image = page.image({100, 0, 0, 50, 20, 30});
    // Copies, taken now because the transform rewrites the points in place.
    const std::vector<float> pathBefore = valuesOf(path);
    const std::vector<float> glyphsBefore = glyphPoints(text);
    const FPQuad quads[3] = {path->quad, text->quad, image->quad};
    const FPRect boxes[3] = {path->bbox, text->bbox, image->bbox};
    FPMatrix inverse;
    ASSERT_EQ(calcInverseMatrix(&inverse, &row.m), 0);
    for (VisObj* node : {path, text, image}) {
      ASSERT_EQ(fpVisTransform(page.get(), node, &row.m, 1), 0);
      ASSERT_EQ(fpVisTransform(page.get(), node, &inverse, 1), 0);
    }
    expectValuesNear(valuesOf(path), pathBefore, 1e-3f);
    expectValuesNear(glyphPoints(text), glyphsBefore, 1e-3f);
    // The path's ctm takes up each transform as its points do, so after the matrix and its inverse
    // it is the identity again.
    EXPECT_TRUE(matrixNear(fpVisPath(path)->ctm, kIdentity, 1e-5f));
    EXPECT_TRUE(matrixNear(fpVisText(text)->textMatrix, {12, 0, 0, 12, 40, 50}, 1e-3f));
    EXPECT_TRUE(matrixNear(fpVisImage(image)->info.ctm, {100, 0, 0, 50, 20, 30}, 1e-3f));
    VisObj* nodes[3] = {path, text, image};
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(rectNear(nodes[i]->bbox, boxes[i], 1e-3f)) << "node " << i;
      EXPECT_TRUE(quadNear(nodes[i]->quad, quads[i], 1e-3f)) << "node " << i;
    }
  }
}

TEST(VisTransformTest, TextMovesPlacedGlyphsOnly) {
  NodePage page;
  VisObj* text = page.text({{0, 0, 5, 0}, {5, 0, 10, 0}, {10, 0, 15, 0}});
  // Changes the middle glyph's box from {5, 0, 10, 0} to the unset marker, which the transform
  // must leave as it is.
  glyphSetUnset(&fpVisText(text)->glyphs->entries[1]);
  FPRect box = text->bbox;
  FPMatrix shift = {1, 0, 0, 1, 10, 0};
  ASSERT_EQ(fpTextTransform(page.get(), text, &shift, 2), 0);
  // The outer glyphs move by 10 and the unset one keeps 99, 98, 97, 96. Whole numbers this small
  // add exactly in float, so the tolerance can be 0.
  expectValuesNear(glyphPoints(text), {10, 0, 15, 0, 99, 98, 97, 96, 20, 0, 25, 0}, 0);
  // FPRect lists top, left, bottom, right, so a shift in x changes the second and fourth values.
  EXPECT_TRUE(rectNear(text->bbox, {box.top, box.left + 10, box.bottom, box.right + 10}));
  EXPECT_EQ(text->quad.p[0].x, 10);
  EXPECT_EQ(fpVisText(text)->textMatrix.e, 10);
  // The width follows the scale argument of 2, not the matrix, which is a pure shift.
  EXPECT_EQ(fpVisText(text)->lineWidth, 2);
  EXPECT_EQ(page.get()->modified, 1);
}

// A point goes to (a*x + c*y + e, b*x + d*y + f). In the last row, {0, 1, -1, 0, 0, 0}, the line
// end (10, 5) becomes (-5, 10) and the centre (30, 20) becomes (-20, 30).
TEST(VisTransformTest, PathScalesPointsWidthAndCircleRadius) {
  struct Row {
    FPMatrix m;
    // Passed beside the matrix and applied to the line width alone. In the third row the radius
    // grows from 5 to 5 * sqrt(2 * 8) = 20, yet the width stays 3 because the scale is 1.
    float scale;
    std::vector<float> expected;  // line end, then circle centre and radius
  } rows[] = {
      {{2, 0, 0, 2, 0, 0}, 2, {20, 10, 60, 40, 10}},
      {{1, 0, 0, 1, 5, 5}, 1, {15, 10, 35, 25, 5}},
      // A non-uniform scale keeps the circle's area: the radius grows by 4.
      {{2, 0, 0, 8, 0, 0}, 1, {20, 40, 60, 160, 20}},
      // Rotation keeps the radius.
      {{0, 1, -1, 0, 0, 0}, 1, {-5, 10, -20, 30, 5}},
  };
  for (const Row& row : rows) {
    NodePage page;
    VisObj* line = page.path({moveTo(0, 0), lineTo(10, 5)}, kPaintStroke, 3);
    VisObj* round = page.path({circle(30, 20, 5)}, kPaintFill);
    ASSERT_EQ(fpPathTransform(page.get(), line, &row.m, row.scale), 0);
    ASSERT_EQ(fpPathTransform(page.get(), round, &row.m, row.scale), 0);
    std::vector<float> got = valuesOf(line);
    // Drops the moveTo's two values, which leaves the line end followed by the circle's three, the
    // order of Row::expected.
    got.erase(got.begin(), got.begin() + 2);
    for (float v : valuesOf(round)) got.push_back(v);
    expectValuesNear(got, row.expected, 1e-4f);
    EXPECT_FLOAT_EQ(fpVisPath(line)->lineWidth, 3 * row.scale);
    const FPRect& box = round->bbox;
    // Index 4 is the new radius. The box is built from it, not from the mapped corners of the old
    // box: in the third row it is 40 wide, where doubling the old width of 10 would give 20.
    EXPECT_NEAR(box.right - box.left, 2 * row.expected[4], 1e-4f);
  }
}

TEST(VisTransformTest, ImageMovesEveryMergedStrip) {
  NodePage page;
  VisObj* first = page.image({100, 0, 0, 10, 0, 0});
  VisObj* second = page.image({100, 0, 0, 10, 0, 10});
  // Links the strips into one image. The transform is then called for the first alone and has to
  // reach the second through this link, once: its y range 10 to 20 becomes 17 to 27.
  fpVisImage(first)->nextStrip = second;
  FPMatrix shift = {1, 0, 0, 1, 5, 7};
  ASSERT_EQ(fpVisTransform(page.get(), first, &shift, 1), 0);
  EXPECT_TRUE(rectNear(first->bbox, {17, 5, 7, 105}));
  EXPECT_TRUE(rectNear(second->bbox, {27, 5, 17, 105}));
  EXPECT_TRUE(matrixNear(fpVisImage(second)->info.ctm, {100, 0, 0, 10, 5, 17}));
}

TEST(VisTransformTest, UnknownSegmentStopsWithItsError) {
  NodePage page;
  // The two-point segment sits between two known ones, to show on which side of it the work stops.
  VisObj* path = page.path({moveTo(1, 1), {kPathTwoPoint, {2, 2, 3, 3}}, lineTo(4, 4)}, kPaintStroke, 1);
  fpVisPath(path)->paintCode = kPaintGradientFill;
  FPMatrix shift = {1, 0, 0, 1, 10, 0};
  EXPECT_EQ(fpGradientPathTransform(page.get(), path, &shift, 2), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid path op");
  // The walk goes in list order: the moveTo has already gone from 1 to 11, while the refused
  // segment and the lineTo after it keep their values.
  expectValuesNear(valuesOf(path), {11, 1, 2, 2, 3, 3, 4, 4}, 0);
  // Width, restripe flag and the page's modified mark change only once every point is done, so the
  // error leaves all three as they were.
  EXPECT_EQ(fpVisPath(path)->lineWidth, 1);
  EXPECT_EQ(fpVisPath(path)->restripe, 0);
  EXPECT_EQ(page.get()->modified, 0);
}

TEST(VisTransformTest, GradientPathIsMarkedForRestriping) {
  NodePage page;
  VisObj* path = page.path(square(0, 0, 10), kPaintGradientFill);
  FPMatrix shift = {1, 0, 0, 1, 3, 0};
  ASSERT_EQ(fpGradientPathTransform(page.get(), path, &shift, 1), 0);
  // The stripes were cut for the old position, so a moved gradient has to be flagged for new ones.
  EXPECT_EQ(fpVisPath(path)->restripe, 1);
  EXPECT_EQ(path->bbox.left, 3);
}

// The mask and its stripes move; the node after the run's end stays.
TEST(VisTransformTest, ClipRunMovesTheMaskAndItsStripesOnly) {
  NodePage page;
  VisObj* mask = page.path(square(0, 0, 10), kPaintGradientFill);
  VisObj* first = page.path(square(0, 0, 5), kPaintFill);
  VisObj* last = page.path(square(5, 0, 5), kPaintFill);
  // The run is the mask and the nodes after it in list order, up to and including the one with
  // gradientEnd set.
  last->gradientEnd = 1;
  VisObj* after = page.path(square(20, 0, 5), kPaintFill);
  FPMatrix shift = {1, 0, 0, 1, 7, 2};
  ASSERT_EQ(fpVisTransformClipRun(page.get(), mask, &shift, 1), 0);
  EXPECT_EQ(fpVisPath(mask)->restripe, 1);
  EXPECT_TRUE(rectNear(mask->bbox, {12, 7, 2, 17}));
  EXPECT_TRUE(rectNear(first->bbox, {7, 7, 2, 12}));
  // The marked node itself moves too: its x range 5 to 10 becomes 12 to 17.
  EXPECT_TRUE(rectNear(last->bbox, {7, 12, 2, 17}));
  EXPECT_TRUE(rectNear(after->bbox, {5, 20, 0, 25}));
}

// Without a marked end only the mask moves: the walk never runs on over
// the rest of the page.
TEST(VisTransformTest, ClipRunWithoutAnEndMovesTheMaskAlone) {
  NodePage page;
  VisObj* mask = page.path(square(0, 0, 10), kPaintGradientFill);
  VisObj* other = page.path(square(0, 0, 5), kPaintFill);
  FPMatrix shift = {1, 0, 0, 1, 7, 0};
  // A missing end is no error: the call still gives 0 and moves the mask. A null mask, tried
  // below, gives 0 as well.
  ASSERT_EQ(fpVisTransformClipRun(page.get(), mask, &shift, 1), 0);
  EXPECT_EQ(mask->bbox.left, 7);
  EXPECT_EQ(other->bbox.left, 0);
  EXPECT_EQ(fpVisTransformClipRun(page.get(), nullptr, &shift, 1), 0);
}

TEST(VisTransformTest, FormsAroundAChangedNodeAreMarked) {
  NodePage page;
  VisObj* outer = page.add(kVisFormStart);
  VisObj* inner = page.add(kVisFormStart);
  inner->formParent = outer;
  VisObj* path = page.path(square(0, 0, 10));
  path->formParent = inner;
  FPMatrix shift = {1, 0, 0, 1, 1, 1};
  // The marking climbs the formParent links from the path to the outermost form, so both forms
  // learn of a change in the inner one.
  ASSERT_EQ(fpVisTransform(page.get(), path, &shift, 1), 0);
  EXPECT_EQ(fpVisForm(inner)->modified, 1);
  EXPECT_EQ(fpVisForm(outer)->modified, 1);
}

// A null node and a graphics save are accepted with 0 and leave the page unmodified. The text
// galley is different: it has a box, and the box moves with the matrix.
TEST(VisTransformTest, OtherKindsAndNullChangeNothing) {
  NodePage page;
  VisObj* save = page.add(kVisGSave);
  VisObj* galley = page.add(kVisTextGalley);
  galley->bbox = {10, 0, 0, 10};
  FPRect unit = {10, 0, 0, 10};
  fpQuadFromRect(&galley->quad, &unit);
  FPMatrix shift = {1, 0, 0, 1, 5, 0};
  EXPECT_EQ(fpVisTransform(page.get(), nullptr, &shift, 1), 0);
  EXPECT_EQ(fpVisTransform(page.get(), save, &shift, 1), 0);
  EXPECT_EQ(save->bbox.left, 0);
  // Checked before the galley moves, so that it speaks for the null and save calls alone.
  EXPECT_EQ(page.get()->modified, 0);
  ASSERT_EQ(fpVisTransform(page.get(), galley, &shift, 1), 0);
  EXPECT_TRUE(rectNear(galley->bbox, {10, 5, 0, 15}));
}

}  // namespace
}  // namespace folvo::test
