/*
 * Checks which points and rectangles count as touching a node on the page. Point tests go through
 * fpVisHitTest, which works with the node's place on the page, or through fpVisHitTestMatrix,
 * which allows some distance around a thin image. Paths are judged by their paint: a fill takes in
 * its interior by its fill rule, while strokes and clips answer near their lines. Rectangle tests
 * add the clips around a node, and for clipping text the other texts of its run. Two tests also
 * bound the work spent on very wide curves, and the last one moves parsed text and hits it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content_test_support.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "doc/content/path_hit.h"
#include "doc/content/vis_transform.h"
#include "doc/content/vis_hit.h"
#include "node_builder.h"
#include "core/base/work_counter.h"
#include "doc/content/path_bezier.h"
#include "support/geometry_expect.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

struct PointRow {
  FPPoint point;
  int hit;
};

void expectHits(const VisObj* node, const std::vector<PointRow>& rows) {
  for (const PointRow& row : rows) {
    EXPECT_EQ(fpVisHitTest(node, &row.point), row.hit) << "at " << row.point.x << ", " << row.point.y;
  }
}

TEST(VisHitTest, ThinImageIsHitNearItThroughItsMatrix) {
  NodePage page;
  // The matrix turns the unit square into a strip from x 10 to 110 and y 20 to 20.5. A point 3
  // above the strip is accepted through the matrix and one 5 above is not, while the plain test
  // refuses both.
  VisObj* image = page.image({100, 0, 0, 0.5f, 10, 20});
  const FPPoint above3 = {50, 23.5f}, above5 = {50, 25.5f};
  EXPECT_EQ(fpVisHitTestMatrix(image, &above3), 1);
  EXPECT_EQ(fpVisHitTestMatrix(image, &above5), 0);
  expectHits(image, {{above3, 0}, {above5, 0}, {{50, 20.25f}, 1}, {{9, 20.25f}, 0}});
}

TEST(VisHitTest, TextIsHitInsideItsTurnedQuadOnly) {
  NodePage page;
  // Ten units high, forty wide, turned 45 degrees about (100, 100).
  const float c = std::sqrt(0.5f) * 10;
  // In text units the first point is (2, 0), half way along the baseline. The second is about
  // (1.75, -1.05): inside the upright box around the turned text, but below its baseline, so
  // testing the box alone would wrongly accept it.
  VisObj* text = page.text({{0, 0, 4, 0}}, {c, c, -c, c, 100, 100}, 0);
  expectHits(text, {{{100 + 2 * c, 100 + 2 * c}, 1},
                    {{100 + 20 * c / 10 * 1.4f, 100 + 5}, 0},  // in the box, beside the quad
                    {{100, 101}, 1},                            // just inside its first corner
                    {{99, 100}, 0},                             // just outside it
                    {{200, 200}, 0}});
  // This matrix squeezes the text into the single point (5, 5) and has no inverse, so even that
  // point is a miss.
  VisObj* inverted = page.text({{0, 0, 1, 0}}, {0, 0, 0, 0, 5, 5});
  const FPPoint corner = {5, 5};
  EXPECT_EQ(fpVisHitTestMatrix(inverted, &corner), 0);
}

TEST(VisHitTest, OtherKindsAndNulls) {
  NodePage page;
  VisObj* galley = page.add(kVisTextGalley);
  galley->bbox = {0, 0, 10, 10};  // not normalised: top below bottom
  VisObj* save = page.add(kVisGSave);
  // Rectangles are given as top, left, bottom, right. This box holds the tested point, so the miss
  // comes from the node's kind and not from its position.
  save->bbox = {10, 0, 0, 10};
  const FPPoint inside = {5, 5};
  EXPECT_EQ(fpVisHitTest(galley, &inside), 1);
  EXPECT_EQ(fpVisHitTest(save, &inside), 0);
  EXPECT_EQ(fpVisHitTest(nullptr, &inside), 0);
  EXPECT_EQ(fpVisHitTest(galley, nullptr), 0);
  EXPECT_EQ(fpVisHitTestMatrix(save, &inside), 0);
}

TEST(PathHitTest, RectanglesByTheirPaint) {
  NodePage page;
  VisObj* stroked = page.path({moveTo(0, 0), lineTo(100, 0), lineTo(100, 50), lineTo(0, 50), lineTo(0, 0)});
  VisObj* filled = page.path(square(200, 0, 50), kPaintFill);
  VisObj* clip = page.path(square(300, 0, 50), kPaintClip);
  // The slack around a line lies between 4 and 6 units: x = -4 is a hit and x = -6 is a miss. The
  // middle of a stroked rectangle is a miss too, being 25 units from the nearest side.
  expectHits(stroked, {{{50, 25}, 0}, {{3, 25}, 1}, {{50, 47}, 1}, {{-4, 25}, 1}, {{-6, 25}, 0}});
  expectHits(filled, {{{225, 25}, 1}, {{196, 25}, 1}, {{194, 25}, 0}});
  expectHits(clip, {{{325, 25}, 0}, {{302, 25}, 1}});
}

TEST(PathHitTest, FillRulesDecideInnerAreas) {
  NodePage page;
  // Two squares drawn the same way wind twice around the centre, which is inside for nonzero and
  // outside for even-odd. With the inner one reversed the winding is 1 - 1 = 0, a hole under
  // nonzero as well. The ring point is 15 units from both outlines, so it tests the fill and not
  // nearness.
  std::vector<PathSegment> twoSquares = square(0, 0, 100);
  std::vector<PathSegment> inner = square(30, 30, 40);
  twoSquares.insert(twoSquares.end(), inner.begin(), inner.end());
  std::vector<PathSegment> opposite = square(0, 0, 100);
  std::vector<PathSegment> innerClockwise = square(30, 30, 40, true);
  opposite.insert(opposite.end(), innerClockwise.begin(), innerClockwise.end());
  VisObj* evenOdd = page.path(twoSquares, kPaintEOFill);
  VisObj* nonzero = page.path(twoSquares, kPaintFill);
  VisObj* nonzeroHole = page.path(opposite, kPaintFill);
  VisObj* gradientEvenOdd = page.path(twoSquares, kPaintGradientEOFill);
  const FPPoint centre = {50, 50}, ring = {15, 50};
  for (VisObj* node : {evenOdd, nonzero, nonzeroHole, gradientEvenOdd}) EXPECT_EQ(fpVisHitTest(node, &ring), 1);
  EXPECT_EQ(fpVisHitTest(evenOdd, &centre), 0);
  EXPECT_EQ(fpVisHitTest(gradientEvenOdd, &centre), 0);
  EXPECT_EQ(fpVisHitTest(nonzero, &centre), 1);
  EXPECT_EQ(fpVisHitTest(nonzeroHole, &centre), 0);
}

TEST(PathHitTest, EdgesAndNearness) {
  NodePage page;
  VisObj* diagonal = page.path({moveTo(0, 0), lineTo(100, 100)});
  const float step = std::sqrt(0.5f);
  // The offsets are at right angles to the line, 4 and 6 units away from it. The point (-3, -3) is
  // only about 4.2 units from the start, yet it misses because it lies beyond the end of the
  // segment.
  expectHits(diagonal, {{{50 - 4 * step, 50 + 4 * step}, 1}, {{50 - 6 * step, 50 + 6 * step}, 0}, {{-3, -3}, 0}});
  // A filled triangle: past its apex only the edges' own spans count.
  VisObj* triangle = page.path({moveTo(0, 0), lineTo(100, 0), lineTo(50, 80), closePath()}, kPaintFill);
  expectHits(triangle, {{{50, 0}, 1}, {{50, 40}, 1}, {{10, 60}, 0}, {{50, 85}, 0}, {{50, 78}, 1}});
  // On the row of a horizontal edge but beside it is not on the path.
  VisObj* ledge = page.path({moveTo(0, 0), lineTo(100, 0), lineTo(100, 30), lineTo(300, 30)}, kPaintStroke);
  expectHits(ledge, {{{200, 30}, 1}, {{50, 30}, 0}});
}

// Filling joins (50, 100) back to (0, 0), which puts (50, 30) inside. That side is not stroked: at
// y = 50 it would pass x = 25, so the point at x = 27 misses the stroke although it is close to
// where the side would be.
TEST(PathHitTest, OpenFilledSubpathsCloseAsFillingDoes) {
  NodePage page;
  VisObj* open = page.path({moveTo(0, 0), lineTo(100, 0), lineTo(50, 100)}, kPaintFill);
  VisObj* stroke = page.path({moveTo(0, 0), lineTo(100, 0), lineTo(50, 100)}, kPaintStroke);
  const FPPoint centre = {50, 30}, nearOpenSide = {27, 50};
  EXPECT_EQ(fpVisHitTest(open, &centre), 1);
  EXPECT_EQ(fpVisHitTest(stroke, &centre), 0);
  EXPECT_EQ(fpVisHitTest(stroke, &nearOpenSide), 0);
}

TEST(PathHitTest, CurvesAreFollowed) {
  NodePage page;
  // A quarter arc from (100, 0) to (0, 100) about the origin, radius 100.
  const float k = 55.228f;
  VisObj* arc = page.path({moveTo(100, 0), curveTo(100, k, k, 100, 0, 100)});
  const float onArc = 100 * std::sqrt(0.5f);
  // Moving 3 units on both axes is about 4.2 units outward, still near enough. The points (40, 40)
  // and (90, 90) lie within the arc's box at radii of about 57 and 127, so the box alone cannot
  // decide them.
  expectHits(arc, {{{onArc, onArc}, 1}, {{onArc + 3, onArc + 3}, 1}, {{40, 40}, 0}, {{90, 90}, 0}});
  // A filled disc of four arcs.
  VisObj* disc = page.path({moveTo(300, 200), curveTo(300, 200 + k, 200 + k, 300, 200, 300),
                            curveTo(200 - k, 300, 100, 200 + k, 100, 200),
                            curveTo(100, 200 - k, 200 - k, 100, 200, 100),
                            curveTo(200 + k, 100, 300, 200 - k, 300, 200), closePath()},
                           kPaintFill);
  expectHits(disc, {{{200, 200}, 1}, {{280, 280}, 0}, {{270, 200}, 1}});
}

// `count` arches ten million units wide in one path, 10 units apart; the
// apex of arch k is at (5e6, 3e6 + 10k). Halved until flat, each would
// give tens of thousands of pieces.
std::vector<PathSegment> wideArches(int count) {
  // The inner control points are 4e6 above the ends, and a cubic's middle reaches three quarters
  // of that, hence the apex at 3e6. Floats of that size still step by 0.25, so arches 10 units
  // apart stay distinct.
  std::vector<PathSegment> segments;
  for (int k = 0; k < count; ++k) {
    const float y = 10.0f * k;
    segments.push_back(moveTo(0, y));
    segments.push_back(curveTo(0, 4e6f + y, 1e7f, 4e6f + y, 1e7f, y));
  }
  return segments;
}

TEST(PathHitTest, ClicksOnWideCurvesHalveThemOnlyNearThePoint) {
  constexpr int kArches = 20;
  NodePage page;
  VisObj* arches = page.path(wideArches(kArches));
  // The counter is read as a difference around the clicks. The factor 5 in the limit is the number
  // of points tested, so it has to change along with the rows.
  const uint64_t before = trvWorkDone();
  expectHits(arches, {{{5e6f, 3e6f + 2}, 1},
                      {{5e6f, 3e6f + 10 * (kArches - 1) + 3}, 1},
                      {{5e6f, 3e6f - 50}, 0},
                      {{5e6f, 3e6f + 10 * kArches + 40}, 0},
                      {{100, 100}, 0}});
  // A few halvings a curve for each click, not one per piece of it.
  EXPECT_LE(trvWorkDone() - before, uint64_t{5} * kArches * 4 * kBezMaxHalvings);
  // The first rectangle surrounds the apex of the lowest arch; the second lies 20 to 30 units
  // under it and inside the path's overall box.
  const FPRect apex = {3e6f + 5, 5e6f - 5, 3e6f - 5, 5e6f + 5}, below = {3e6f - 20, 5e6f - 5, 3e6f - 30, 5e6f + 5};
  EXPECT_EQ(fpPathInRect(arches, &apex), 1);
  EXPECT_EQ(fpPathInRect(arches, &below), 0);
}

TEST(PathHitTest, WorkOfAClickGrowsWithTheCurves) {
  expectLinearGrowth(50, [](int count) {
    NodePage page;
    VisObj* arches = page.path(wideArches(count), kPaintFill);
    const FPPoint point = {5e6f, 3e6f + 2};
    EXPECT_EQ(fpVisHitTest(arches, &point), 1);
  });
}

TEST(PathHitTest, CirclesAndLoneMovesAreNeverHit) {
  NodePage page;
  VisObj* round = page.path({circle(50, 50, 20)}, kPaintFill);
  const FPPoint centre = {50, 50};
  EXPECT_EQ(fpVisHitTest(round, &centre), 0);
  VisObj* moves = page.path({moveTo(0, 0), moveTo(10, 10), lineTo(20, 10)});
  // The box is widened to take in (0, 0), so the miss there comes from the lone move having no
  // line and not from an early rejection by the box.
  moves->bbox = {10, 0, 0, 20};
  const FPPoint nearFirst = {0, 0}, onLine = {15, 10};
  EXPECT_EQ(fpVisHitTest(moves, &nearFirst), 0);
  EXPECT_EQ(fpVisHitTest(moves, &onLine), 1);
}

TEST(PathHitTest, PathsMeetingRectangles) {
  NodePage page;
  VisObj* diagonal = page.path({moveTo(0, 0), lineTo(100, 100)});
  VisObj* arc = page.path({moveTo(100, 0), curveTo(100, 55, 55, 100, 0, 100)});
  VisObj* filledSquare = page.path(square(0, 0, 100), kPaintFill);
  VisObj* round = page.path({circle(50, 50, 20)}, kPaintStroke);
  struct Row {
    FPRect rect;
    int diagonal, arc;
  } rows[] = {
      {{60, 40, 40, 60}, 1, 0},    // across the diagonal's middle
      {{75, 65, 65, 75}, 1, 1},    // on both
      {{200, 150, 150, 200}, 0, 0},
      {{100, 5, 97, 15}, 0, 1},    // where only the arc passes, inside the diagonal's box
      {{52, 48, 48, 52}, 1, 0},    // around a piece of the diagonal, crossing no edge
  };
  // A row's rectangle is tried on both paths. In the fourth row it spans x 5 to 15 and y 97 to
  // 100, where the arc is about to end.
  for (const Row& row : rows) {
    EXPECT_EQ(fpPathInRect(diagonal, &row.rect), row.diagonal) << row.rect.left << "," << row.rect.bottom;
    EXPECT_EQ(fpPathInRect(arc, &row.rect), row.arc) << row.rect.left << "," << row.rect.bottom;
  }
  const FPRect anywhere = {1, 0, 0, 1};
  EXPECT_EQ(fpPathInRect(filledSquare, &anywhere), 1);
  EXPECT_EQ(fpPathInRect(round, &anywhere), 0);
  EXPECT_EQ(fpPathInRect(nullptr, &anywhere), 0);
  EXPECT_EQ(fpPathInRect(diagonal, nullptr), 0);
}

TEST(VisRectTest, InsideMeetingAndClips) {
  NodePage page;
  VisObj* clip = page.path(square(0, 0, 50), kPaintClip);
  // The image covers 30 to 70 on both axes and its clip 0 to 50, so what shows is 30 to 50. The
  // rectangle from 60 to 80 meets the image but not the visible part, and is refused.
  VisObj* image = page.image({40, 0, 0, 40, 30, 30});
  image->clipParent = clip;
  VisObj* diagonal = page.path({moveTo(0, 0), lineTo(100, 100)});
  VisObj* save = page.add(kVisGSave);
  save->bbox = {10, 0, 0, 10};
  const FPRect all = {200, -10, -10, 200};
  const FPRect nearImage = {80, 60, 60, 80};   // meets the image, not its clip
  const FPRect overlap = {45, 35, 35, 45};     // meets both
  const FPRect away = {300, 250, 250, 300};
  EXPECT_EQ(fpVisInRect(image, &all), 1);
  EXPECT_EQ(fpVisInRect(image, &away), 0);
  EXPECT_EQ(fpVisInRect(image, &nearImage), 0);
  EXPECT_EQ(fpVisInRect(image, &overlap), 1);
  EXPECT_EQ(fpVisRectMeetsClips(image, &nearImage), 0);
  EXPECT_EQ(fpVisInRect(diagonal, &overlap), 1);
  // Spans x 0 to 30 and y 60 to 90, inside the diagonal's box but away from the line itself.
  const FPRect offDiagonal = {90, 0, 60, 30};
  EXPECT_EQ(fpVisInRect(diagonal, &offDiagonal), 0);
  // Overlaps half of the save node's box. Such a node is in a rectangle when its box lies wholly
  // inside, so this one fails and the large rectangle succeeds.
  const FPRect part = {5, 5, -5, 20};
  EXPECT_EQ(fpVisInRect(save, &part), 0);
  EXPECT_EQ(fpVisInRect(save, &all), 1);
}

// The first two texts share run 1, so a rectangle over the second also meets the first, 100 units
// away. The text of run 2 does not answer for them. Touching at the single corner (10, 10) is
// enough to meet.
TEST(VisRectTest, ClippingTextMeetsThroughItsRun) {
  NodePage page;
  VisObj* first = page.text({{0, 0, 1, 0}}, {10, 0, 0, 10, 0, 0}, 7);
  VisObj* second = page.text({{0, 0, 1, 0}}, {10, 0, 0, 10, 100, 0}, 7);
  VisObj* other = page.text({{0, 0, 1, 0}}, {10, 0, 0, 10, 200, 0}, 7);
  fpVisText(first)->clipRunId = 1;
  fpVisText(second)->clipRunId = 1;
  fpVisText(other)->clipRunId = 2;
  const FPRect atSecond = {5, 105, 0, 106};
  const FPRect touching = {20, 10, 10, 20};  // shares the first box's corner
  EXPECT_EQ(fpVisIntersectsRect(first, &atSecond), 1);
  EXPECT_EQ(fpVisIntersectsRect(other, &atSecond), 0);
  EXPECT_EQ(fpVisIntersectsRect(first, &touching), 1);
  // Outside a clipping mode the run no longer counts and the text answers for its own box alone.
  fpVisText(first)->renderMode = 0;
  EXPECT_EQ(fpVisIntersectsRect(first, &atSecond), 0);
}

class ParsedHitTest : public ContentTest {};

// Text as the text operators place it: hit inside its glyphs' box, missed
// beside it, and hit again where a transform moved it.
TEST_F(ParsedHitTest, ShownTextIsHitWhereItStands) {
  loadResources("<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
  ASSERT_EQ(run("BT /F1 20 Tf 30 40 Td (Hello) Tj ET 0 0 m 10 0 l S"), 0) << trvGetErrorMsg();
  VisObj* text = nodes()[0];
  ASSERT_EQ(text->kind, kVisText);
  FPRect box = text->bbox;
  // The edges must be in order before they are used: the point beside the text is taken from the
  // right edge, which has to be the larger one.
  fpRectNormalise(&box);
  const FPPoint inside = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const FPPoint beside = {box.right + 10, inside.y};
  EXPECT_EQ(fpVisHitTest(text, &inside), 1);
  EXPECT_EQ(fpVisHitTest(text, &beside), 0);
  const float angle = 0.7f;
  FPMatrix turn;
  // Turning about the tested point leaves that point in place, so it must still be a hit after the
  // transform, whatever the angle.
  fpMatrixRotateAbout(&turn, angle, &inside);
  ASSERT_EQ(fpVisTransform(page, text, &turn, 1), 0);
  EXPECT_EQ(fpVisHitTest(text, &inside), 1);
  FPMatrix back;
  ASSERT_EQ(calcInverseMatrix(&back, &turn), 0);
  ASSERT_EQ(fpVisTransform(page, text, &back, 1), 0);
  // Turning there and back goes through float rounding twice, so the box is compared with a small
  // tolerance.
  EXPECT_TRUE(rectNear(text->bbox, box, 1e-3f));
  VisObj* line = nodes()[1];
  const FPPoint onLine = {5, 1}, offLine = {5, 8};
  EXPECT_EQ(fpVisHitTest(line, &onLine), 1);
  EXPECT_EQ(fpVisHitTest(line, &offLine), 0);
}

}  // namespace
}  // namespace folvo::test
