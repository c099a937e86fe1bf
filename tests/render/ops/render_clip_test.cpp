// Clipping within a band: clip paths drawn into the scratch map and merged
// into the clip in force, and the saved-state stack that puts clips back.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/base/error_status.h"
#include "device_test_support.h"
#include "doc/node_builder.h"

namespace {

using folvo::test::DeviceContext;
using folvo::test::lineTo;
using folvo::test::moveTo;
using folvo::test::NodePage;
using folvo::test::PathSegment;

// A clipping rectangle (W n) drawn from its left edge upwards: a rectangle
// that still goes through the clip maps.
std::vector<PathSegment> clipBox(float left, float bottom, float right, float top) {
  return {moveTo(left, bottom), lineTo(left, top), lineTo(right, top), lineTo(right, bottom), folvo::test::closePath()};
}

std::vector<int> clipRow(const DeviceContext& c, int row) {
  std::vector<int> bytes;
  for (int x = 0; x < c->outWidth; ++x) bytes.push_back(c->clipMaps.map1[row * c->clipStride + x]);
  return bytes;
}

int applyClip(DeviceContext& c, NodePage& page, const std::vector<PathSegment>& segments) {
  VisObj* node = page.path(segments, kPaintClip);
  c->currentNode = node;
  c->page = page.get();
  return renderPathOp(c.get(), nullptr, nullptr, node, 0);
}

TEST(RenderClip, CombineCopiesIntoAFreshMapAndIntersectsAfter) {
  DeviceContext c(kDeviceGrey, 6, 1);
  const uint8_t first[] = {1, 1, 1, 0, 0, 1}, second[] = {0, 1, 1, 1, 0, 0};
  std::copy(std::begin(first), std::end(first), c->clipMaps.map2);
  renderClipCombine(c.get(), 0);
  EXPECT_EQ(clipRow(c, 0), (std::vector<int>{1, 1, 1, 0, 0, 1}));
  EXPECT_EQ(c->clipMap1InSync, 0);
  std::copy(std::begin(second), std::end(second), c->clipMaps.map2);
  renderClipCombine(c.get(), 0);
  EXPECT_EQ(clipRow(c, 0), (std::vector<int>{0, 1, 1, 0, 0, 0}));
  renderClipCombine(c.get(), 1);
  EXPECT_EQ(std::vector<int>(c->clipMaps.map2, c->clipMaps.map2 + 6), std::vector<int>(6, 0));
}

TEST(RenderClip, ClipPathsGoThroughTheMapsAndNarrowTheRectangle) {
  DeviceContext c(kDeviceGrey, 8, 4);
  NodePage page;
  ASSERT_EQ(applyClip(c, page, clipBox(2, 1, 6, 3)), 0);
  EXPECT_EQ(c->clipMapActive, 1);  // five points starting upwards
  EXPECT_EQ(c->clipLeft, 2);
  EXPECT_EQ(c->clipRight, 6);
  EXPECT_EQ(c->clipTop, 3);
  EXPECT_EQ(c->clipBottom, 1);
  for (int row : {1, 2}) {
    std::vector<int> bytes = clipRow(c, row);
    EXPECT_EQ(std::vector<int>(bytes.begin() + 2, bytes.begin() + 6), std::vector<int>(4, 1)) << row;
  }
}

TEST(RenderClip, ARestoredClipIsIntersectedNotReplaced) {
  // Clip map 1 holds a clip that is no rectangle (every other pixel of row
  // 0), merged earlier: `q Q` and then a new clip must keep its holes.
  DeviceContext c(kDeviceGrey, 8, 2);
  for (int x = 0; x < 8; ++x) c->clipMaps.map1[x] = x % 2;
  c->clipMapActive = 1;
  c->clipMap1InSync = 0;
  renderSaveState(c.get());
  renderRestoreState(c.get());
  NodePage page;
  ASSERT_EQ(applyClip(c, page, clipBox(0, 0, 8, 2)), 0);
  EXPECT_EQ(clipRow(c, 0), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(clipRow(c, 1), std::vector<int>(8, 1));
}

TEST(RenderClip, SavedClipsComeBackExactly) {
  DeviceContext c(kDeviceGrey, 8, 2);
  NodePage page;
  renderSaveState(c.get());
  ASSERT_EQ(applyClip(c, page, clipBox(1, 0, 7, 2)), 0);
  uint8_t* outer = c->clipMaps.map1;
  renderSaveState(c.get());
  ASSERT_EQ(applyClip(c, page, clipBox(3, 0, 5, 2)), 0);
  EXPECT_NE(c->clipMaps.map1, outer);  // the nested clip works on a copy
  EXPECT_EQ(c->clipLeft, 3);
  renderRestoreState(c.get());
  EXPECT_EQ(c->clipMaps.map1, outer);
  EXPECT_EQ(c->clipLeft, 1);
  EXPECT_EQ(c->clipRight, 7);
  renderRestoreState(c.get());
  EXPECT_EQ(c->clipLeft, 0);
  EXPECT_EQ(c->clipRight, 8);
  EXPECT_EQ(clipRow(c, 0), std::vector<int>(8, 1));
}

TEST(RenderClip, RectangleClipsLeaveTheMapsAloneUntilAnotherShapeComes) {
  DeviceContext c(kDeviceGrey, 8, 4);
  NodePage page;
  renderSaveState(c.get());
  uint8_t* saved = c->clipMaps.map1;
  // A rectangle along its bottom edge first, as `re` gives it: the clip
  // rectangle holds it, and the saved map is not copied.
  ASSERT_EQ(applyClip(c, page, {moveTo(0, 0), lineTo(4, 0), lineTo(4, 4), lineTo(0, 4), folvo::test::closePath()}),
            0);
  EXPECT_EQ(c->clipMapActive, 0);
  EXPECT_EQ(c->clipMaps.map1, saved);
  EXPECT_EQ(c->clipRight, 4);
  // A triangle then goes into a map of its own within the rectangle.
  ASSERT_EQ(applyClip(c, page, {moveTo(0, 0), lineTo(8, 0), lineTo(4, 4), folvo::test::closePath()}), 0);
  EXPECT_EQ(c->clipMapActive, 1);
  ASSERT_NE(c->clipMaps.map1, saved);
  const std::vector<int> row = clipRow(c, 3);  // device row 1, over the clip's columns
  EXPECT_EQ(std::vector<int>(row.begin(), row.begin() + 4), (std::vector<int>{0, 1, 1, 1}));
  renderRestoreState(c.get());
  EXPECT_EQ(c->clipMaps.map1, saved);
  EXPECT_EQ(c->clipMapActive, 0);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(clipRow(c, r), std::vector<int>(8, 1)) << r;
}

TEST(RenderClip, SavesPastTheStackDoNotPopRealLevels) {
  DeviceContext c(kDeviceGrey, 8, 1);
  NodePage page;
  ASSERT_EQ(applyClip(c, page, clipBox(1, 0, 7, 1)), 0);
  for (int i = 0; i < kRenderStateDepth + 3; ++i) renderSaveState(c.get());
  EXPECT_EQ(c->depth, kRenderStateDepth);
  ASSERT_EQ(applyClip(c, page, clipBox(2, 0, 6, 1)), 0);
  for (int i = 0; i < 3; ++i) renderRestoreState(c.get());  // the three uncounted saves
  EXPECT_EQ(c->depth, kRenderStateDepth);
  EXPECT_EQ(c->clipLeft, 2);
  renderRestoreState(c.get());
  EXPECT_EQ(c->clipLeft, 1);
  EXPECT_EQ(c->depth, kRenderStateDepth - 1);
}

TEST(RenderClip, AClipOutsideTheBandEmptiesTheClip) {
  DeviceContext c(kDeviceGrey, 8, 2);
  NodePage page;
  renderSaveState(c.get());
  ASSERT_EQ(applyClip(c, page, clipBox(0, 20, 8, 30)), 0);
  EXPECT_EQ(renderClipIsEmpty(c.get()), 1);
  renderRestoreState(c.get());
  EXPECT_EQ(renderClipIsEmpty(c.get()), 0);
}

TEST(RenderClip, ATriangleClipKeepsTheTriangle) {
  DeviceContext c(kDeviceGrey, 8, 4);
  NodePage page;
  ASSERT_EQ(applyClip(c, page, {moveTo(0, 0), lineTo(8, 0), lineTo(4, 4), folvo::test::closePath()}), 0);
  EXPECT_EQ(clipRow(c, 3), (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0}));  // device row 1
  EXPECT_EQ(clipRow(c, 0), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0}));  // device row 4: the apex pixel
}

TEST(RenderClip, AClipWhoseCoordinatesAreNotNumbersHidesWhatItHolds) {
  DeviceContext c(kDeviceGrey, 8, 2);
  NodePage page;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(applyClip(c, page, {moveTo(0, 0), lineTo(8, 0), lineTo(nan, 2), folvo::test::closePath()}), 0);
  EXPECT_EQ(renderClipIsEmpty(c.get()), 1);
}

}  // namespace
