/*
 * Checks the mapping between a page and its upright form for the four quarter-turn rotations, with
 * and without a horizontal mirror. A QuadSpace carries the upright size, the rotation and a
 * callback that maps a quad in place; a mirrored space puts the mirror in that callback and chains
 * the rotation behind it. The tests compare the point, quad and rect functions with fixed numbers,
 * with each other and with the callbacks. Mapping back to the page undoes the rotation but not the
 * mirror.
 */
#include "core/geometry/quad_space.h"

#include <gtest/gtest.h>

#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "support/geometry_expect.h"

using folvo::test::pointNear;
using folvo::test::quadNear;
using folvo::test::rectNear;

namespace {

// A 612 x 792 page; the upright page swaps the sides for quarter turns.
QuadSpace spaceFor(int rotation) {
  // Rotation 0 has no callback, so its transform is null. The rotation is used as an index and
  // must stay within 0 to 3.
  static const QuadSpaceTransform kCallbacks[4] = {nullptr, quadSpaceRotate90, quadSpaceRotate180,
                                                   quadSpaceRotate270};
  const bool sideways = rotation % 2 == 1;
  return {sideways ? 792.0f : 612.0f, sideways ? 612.0f : 792.0f, kCallbacks[rotation], nullptr,
          static_cast<std::uint8_t>(rotation)};
}

QuadSpace mirrored(QuadSpace s) {
  // The old callback must be saved before it is replaced. For rotation 0 the chained pointer stays
  // null, and the mirror has to cope with that.
  s.chained = s.transform;
  s.transform = quadSpaceMirror;
  return s;
}

// A quad that is neither upright nor symmetric, so every corner is checked.
const FPQuad kSlanted = {{{100, 200}, {90, 260}, {180, 275}, {190, 215}}};

}  // namespace

TEST(QuadSpace, PointToUprightPerRotation) {
  struct Row {
    int rotation;
    FPPoint upright;
  };
  // With the 612 x 792 page, rotation 1 gives (y, 612 - x), rotation 2 gives (612 - x, 792 - y)
  // and rotation 3 gives (792 - y, x).
  const Row rows[] = {{0, {100, 200}}, {1, {200, 512}}, {2, {512, 592}}, {3, {592, 100}}};
  for (const Row& row : rows) {
    const QuadSpace s = spaceFor(row.rotation);
    FPPoint p = {100, 200};
    quadSpacePointToUpright(&s, &p);
    EXPECT_TRUE(pointNear(p, row.upright, 0)) << "rotation " << row.rotation;
  }
}

TEST(QuadSpace, WholePageFillsUprightPage) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    const QuadSpace s = spaceFor(rotation);
    FPRect page = {792, 0, 0, 612};
    quadSpaceRectToUpright(&s, &page);
    EXPECT_TRUE(rectNear(page, {s.height, 0, 0, s.width}, 0)) << "rotation " << rotation;
  }
}

TEST(QuadSpace, PageToUprightAndBack) {
  const FPRect rect = {300, 100, 200, 150};
  for (int rotation = 0; rotation < 4; ++rotation) {
    const QuadSpace s = spaceFor(rotation);

    FPPoint p = {100, 200};
    quadSpacePointToUpright(&s, &p);
    quadSpacePointToPage(&s, &p);
    EXPECT_TRUE(pointNear(p, {100, 200}, 0)) << "rotation " << rotation;

    FPQuad q = kSlanted;
    quadSpaceQuadToUpright(&s, &q);
    quadSpaceQuadToPage(&s, &q);
    EXPECT_TRUE(quadNear(q, kSlanted, 0)) << "rotation " << rotation;

    FPRect r = rect;
    quadSpaceRectToUpright(&s, &r);
    quadSpaceRectToPage(&s, &r);
    EXPECT_TRUE(rectNear(r, rect, 0)) << "rotation " << rotation;
  }
}

// A turn changes which side is which: under rotation 1, x 100 to 150 and y 200 to 300 become x 200
// to 300 and y 462 to 512, so the old right side ends up as the bottom.
TEST(QuadSpace, RectMapsToBoundsOfItsCorners) {
  const FPRect rect = {300, 100, 200, 150};
  for (int rotation = 0; rotation < 4; ++rotation) {
    const QuadSpace s = spaceFor(rotation);
    FPQuad q;
    fpQuadFromRect(&q, &rect);
    quadSpaceQuadToUpright(&s, &q);
    FPRect expected;
    fpQuadBounds(&expected, &q);
    FPRect r = rect;
    quadSpaceRectToUpright(&s, &r);
    EXPECT_TRUE(rectNear(r, expected, 0)) << "rotation " << rotation;
  }
}

TEST(QuadSpace, CallbacksMatchPointMapping) {
  // Starts at 1 because calling the null callback of rotation 0 would be undefined.
  for (int rotation = 1; rotation < 4; ++rotation) {
    const QuadSpace s = spaceFor(rotation);
    FPQuad expected = kSlanted;
    quadSpaceQuadToUpright(&s, &expected);
    FPQuad q = kSlanted;
    EXPECT_EQ(s.transform(&s, &q), &q);
    EXPECT_TRUE(quadNear(q, expected, 0)) << "rotation " << rotation;
  }
}

TEST(QuadSpace, MirrorRunsChainedRotationFirst) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    const QuadSpace s = mirrored(spaceFor(rotation));
    FPQuad expected = kSlanted;
    quadSpaceQuadToUpright(&s, &expected);
    FPQuad q = kSlanted;
    EXPECT_EQ(s.transform(&s, &q), &q);
    EXPECT_TRUE(quadNear(q, expected, 0)) << "rotation " << rotation;
  }
  // The loop only shows that two paths agree, so this fixes the order in numbers: rotating gives
  // (200, 512), then mirroring gives (592, 512). Mirroring first would end at (200, -80).
  const QuadSpace s = mirrored(spaceFor(1));
  FPPoint p = {100, 200};
  quadSpacePointToUpright(&s, &p);
  EXPECT_TRUE(pointNear(p, {792 - 200, 512}, 0));
}

TEST(QuadSpace, MirroredSpaceNeedsCallerToMirrorBack) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    const QuadSpace s = mirrored(spaceFor(rotation));

    FPPoint p = {100, 200};
    quadSpacePointToUpright(&s, &p);
    FPPoint unmirrored = p;
    quadSpacePointToPage(&s, &p);
    // For rotation 0 the point goes to (512, 200) and stays there, far outside the tolerance of 1.
    EXPECT_FALSE(pointNear(p, {100, 200}, 1)) << "rotation " << rotation;
    unmirrored.x = s.width - unmirrored.x;
    quadSpacePointToPage(&s, &unmirrored);
    EXPECT_TRUE(pointNear(unmirrored, {100, 200}, 0)) << "rotation " << rotation;

    const FPRect rect = {300, 100, 200, 150};
    FPRect r = rect;
    quadSpaceRectToUpright(&s, &r);
    // The mirror has to be undone in upright space, before the rotation, because it is taken
    // across the upright width.
    fpRectMirrorX(&s, &r);
    quadSpaceRectToPage(&s, &r);
    EXPECT_TRUE(rectNear(r, rect, 0)) << "rotation " << rotation;
  }
}
