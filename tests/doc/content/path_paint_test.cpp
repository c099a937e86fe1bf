/*
 * Runs short content streams through the interpreter and checks the path nodes they leave on the
 * page: segments, paint codes, clip parents and the graphics state copied into each node. The
 * tests of one fixture share a page and its state across calls of run, so nodes pile up in order
 * and a later call's path is read as paths()[1], paths()[2] or paths().back(). Tests that loop
 * over rows empty the page or reset the state between rows where their expectations need it. The
 * linked segments are flattened into plain values first, so whole paths compare with one equality.
 * Polygons are tested by calling the C function directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/objects/object_make.h"
#include "content_test_support.h"
#include "core/objects/array.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/content/path_paint.h"

namespace folvo::test {
namespace {

// Holds copies of the values, so a list read from one node stays valid for comparison whatever
// happens to the node. Floats are compared exactly, which is why the tests use coordinates that
// floats represent without rounding.
struct ReadSegment {
  int kind;
  std::vector<float> values;
  bool operator==(const ReadSegment&) const = default;
};

// The number of values is taken from pathOpCount for each segment: two for a move, six for a full
// curve, none for a close.
std::vector<ReadSegment> segmentsOf(const VisPath* path) {
  std::vector<ReadSegment> list;
  for (const PathOp* op = path->segments; op; op = op->next) {
    ReadSegment segment{pathOpKind(op), {}};
    const float* values = op->values;
    for (uint32_t i = 0; i < pathOpCount(op); ++i) segment.values.push_back(values[i]);
    list.push_back(segment);
  }
  return list;
}

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints the kind and
// its coordinates instead of raw bytes.
void PrintTo(const ReadSegment& s, std::ostream* os) {
  *os << "{" << s.kind << ":";
  for (float v : s.values) *os << " " << v;
  *os << "}";
}

class PathPaintTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // /Bad is a number among the shadings, so that ShadingOperandErrors can look up a name that
    // exists but is not a dictionary.
    loadResources("<< /Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] "
                  "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> /Bad 5 >> >>");
  }
};

TEST_F(PathPaintTest, ConsecutiveMovesCollapse) {
  // The second move replaces the first, so 10 10 leaves no segment behind.
  ASSERT_EQ(run("10 10 m 20 20 m 30 30 l S"), 0);
  ASSERT_EQ(paths().size(), 1u);
  EXPECT_EQ(segmentsOf(paths()[0]), (std::vector<ReadSegment>{{kPathMoveTo, {20, 20}}, {kPathLineTo, {30, 30}}}));
}

TEST_F(PathPaintTest, EveryPaintingOperatorGivesItsCode) {
  struct Row {
    const char* op;
    int code;
    bool closes;
  } rows[] = {
      {"n", kPaintNone, false},        {"S", kPaintStroke, false},      {"s", kPaintStroke, true},
      {"f", kPaintFill, false},        {"F", kPaintFill, false},        {"f*", kPaintEOFill, false},
      {"B", kPaintFillStroke, false},  {"B*", kPaintEOFillStroke, false}, {"b", kPaintFillStroke, true},
      {"b*", kPaintEOFillStroke, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.op);
    // Without this the nodes of earlier rows would still be counted and paths()[0] would be the
    // first row's path.
    fpPageUnparse(page);
    // The path is left open on purpose: a close at its end can then come only from the painting
    // operator.
    ASSERT_EQ(run(std::string("0 0 m 10 0 l 10 10 l ") + row.op), 0);
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(paths()[0]->paintCode, row.code);
    std::vector<ReadSegment> segments = segmentsOf(paths()[0]);
    EXPECT_EQ(segments.back().kind == kPathClose, row.closes);
    // Painting empties the list of the path under construction, so the next operator starts
    // afresh.
    EXPECT_EQ(page->pathHead.next, nullptr);
    EXPECT_EQ(page->subpathOpen, 0);
  }
}

TEST_F(PathPaintTest, PaintingWithoutAPathMakesNothing) {
  EXPECT_EQ(run("S f n W n"), 0);
  EXPECT_TRUE(nodes().empty());
}

TEST_F(PathPaintTest, CurvesAndRectanglesAreStoredInPageSpace) {
  // The matrix maps each coordinate v to 2v + 1. The rectangle 1 1 3 4 has its far corner at 4 5,
  // so it runs from 3 3 to 9 11 in page space, and it is stored as a move, four lines and a close.
  ASSERT_EQ(run("2 0 0 2 1 1 cm 0 0 m 1 2 3 4 5 6 c 7 8 9 10 v 11 12 13 14 y 1 1 3 4 re S"), 0);
  ASSERT_EQ(paths().size(), 1u);
  EXPECT_EQ(segmentsOf(paths()[0]), (std::vector<ReadSegment>{
                                        {kPathMoveTo, {1, 1}},
                                        {kPathCurveTo, {3, 5, 7, 9, 11, 13}},
                                        {kPathCurveV, {15, 17, 19, 21}},
                                        {kPathCurveY, {23, 25, 27, 29}},
                                        {kPathMoveTo, {3, 3}},
                                        {kPathLineTo, {9, 3}},
                                        {kPathLineTo, {9, 11}},
                                        {kPathLineTo, {3, 11}},
                                        {kPathLineTo, {3, 3}},
                                        {kPathClose, {}},
                                    }));
  // After a rectangle the current point is its starting corner, here 1 1 mapped to 3 3.
  EXPECT_EQ(page->gstate.currentPoint.x, 3);
  EXPECT_EQ(page->gstate.currentPoint.y, 3);
  const VisObj& node = paths()[0]->obj;
  // The box spans the whole path: left and bottom come from the first move, right and top from the
  // last curve's end point, 13 14 mapped to 27 29.
  EXPECT_EQ(node.bbox.left, 1);
  EXPECT_EQ(node.bbox.bottom, 1);
  EXPECT_EQ(node.bbox.right, 27);
  EXPECT_EQ(node.bbox.top, 29);
  EXPECT_EQ(node.quad.p[0].x, 1);
  EXPECT_EQ(node.quad.p[2].y, 29);
  // The matrix is kept with the node although the segments are already transformed.
  EXPECT_EQ(paths()[0]->ctm.a, 2);
}

// A close after a moveto is kept (stroked under round caps, the subpath is
// a dot); a second close adds nothing.
TEST_F(PathPaintTest, OneCloseAfterAMoveOrALine) {
  ASSERT_EQ(run("0 0 m h h 5 5 l S"), 0);
  EXPECT_EQ(segmentsOf(paths()[0]),
            (std::vector<ReadSegment>{{kPathMoveTo, {0, 0}}, {kPathClose, {}}, {kPathLineTo, {5, 5}}}));
  // Here b asks for a third close, and still only one is stored.
  ASSERT_EQ(run("0 0 m 5 5 l h h b"), 0);
  std::vector<ReadSegment> segments = segmentsOf(paths()[1]);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[2].kind, kPathClose);
  // A close with no path under way is no error and leaves nothing in front of the move.
  ASSERT_EQ(run("h 0 0 m S"), 0);
  EXPECT_EQ(segmentsOf(paths()[2]), (std::vector<ReadSegment>{{kPathMoveTo, {0, 0}}}));
}

// Too few operands or one of the wrong type must fail before a segment is added, so the path list
// stays empty.
TEST_F(PathPaintTest, PathOperandErrorsAddNothing) {
  EXPECT_EQ(run("0 m"), kErrStackUnderflow);
  EXPECT_EQ(run("(a) 0 l"), kErrTypeCheck);
  EXPECT_EQ(run("1 2 3 re"), kErrStackUnderflow);
  EXPECT_EQ(page->pathHead.next, nullptr);
}

// The path under construction is not part of the saved state: the line added between q and Q is
// still there at S.
TEST_F(PathPaintTest, TheCurrentPathSurvivesSaveAndRestore) {
  ASSERT_EQ(run("0 0 m q 5 5 l Q S"), 0);
  ASSERT_EQ(paths().size(), 1u);
  EXPECT_EQ(segmentsOf(paths()[0]).size(), 2u);
}

TEST_F(PathPaintTest, ClipWithEndPathMakesOneClipNode) {
  ASSERT_EQ(run("0 0 50 50 re W n 10 10 5 5 re f"), 0);
  ASSERT_EQ(paintCodes(), (std::vector<int>{kPaintClip, kPaintFill}));
  VisObj* clip = &paths()[0]->obj;
  EXPECT_EQ(clip->clipParent, nullptr);
  EXPECT_EQ(paths()[1]->obj.clipParent, clip);
  EXPECT_EQ(page->gstate.clipPath, clip);
  // The state carries over from the run before, so the new clip has the first one as its parent
  // and the clips form a chain.
  ASSERT_EQ(run("0 0 60 60 re W* n"), 0);
  EXPECT_EQ(paths()[2]->paintCode, kPaintEOClip);
  EXPECT_EQ(paths()[2]->obj.clipParent, clip);
}

TEST_F(PathPaintTest, ClipFollowedByPaintingMakesBothNodes) {
  struct Row {
    const char* content;
    int painted, clip;
  } rows[] = {
      {"10 10 20 20 re W f", kPaintFill, kPaintClip},
      {"10 10 20 20 re W* f*", kPaintEOFill, kPaintEOClip},
      {"10 10 m 30 10 l 30 30 l W S", kPaintStroke, kPaintClip},
      {"10 10 m 30 10 l 30 30 l W* b", kPaintFillStroke, kPaintEOClip},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    fpPageUnparse(page);
    // The null parents expected below need a state that holds no clip from the row before.
    fpvGStateInit(&page->gstate, nullptr);
    // The extra rectangle shows which clip is in force after the painting operator.
    ASSERT_EQ(run(std::string(row.content) + " 0 0 1 1 re f"), 0);
    ASSERT_EQ(paintCodes(), (std::vector<int>{row.painted, row.clip, kPaintFill}));
    VisPath* painted = paths()[0];
    VisPath* clip = paths()[1];
    // Painted first: the new clip does not clip its own painting.
    EXPECT_EQ(painted->obj.clipParent, nullptr);
    EXPECT_EQ(clip->obj.clipParent, nullptr);
    EXPECT_EQ(paths()[2]->obj.clipParent, &clip->obj);
    // Equal contents but separate lists: the two nodes do not share their segments. In the last
    // row this includes the close that b adds.
    EXPECT_EQ(segmentsOf(painted), segmentsOf(clip));
    EXPECT_NE(painted->segments, clip->segments);
    EXPECT_EQ(page->clipNext, 0);
  }
}

TEST_F(PathPaintTest, PointClipAtTheOriginWaitsForTheNextPath) {
  ASSERT_EQ(run("0 0 m W n"), 0);
  EXPECT_EQ(paintCodes(), (std::vector<int>{kPaintNone}));
  EXPECT_EQ(page->gstate.clipPending, 1);
  EXPECT_EQ(page->gstate.clipPath, nullptr);
  // The first rectangle has no W of its own but takes up the waiting clip; the second, with the
  // same operators, is again a plain end of path.
  ASSERT_EQ(run("0 0 10 10 re n 0 0 5 5 re n"), 0);
  EXPECT_EQ(paintCodes(), (std::vector<int>{kPaintNone, kPaintClip, kPaintNone}));
  EXPECT_EQ(page->gstate.clipPending, 0);
  EXPECT_EQ(page->gstate.clipPath, &paths()[1]->obj);
  // A single point away from the origin does not wait and becomes a clip at once.
  ASSERT_EQ(run("5 7 m W n"), 0);
  EXPECT_EQ(paths().back()->paintCode, kPaintClip);
}

// The path that takes up a point clip is one point at the origin too: it
// waits in turn, as it does when written back as W n.
TEST_F(PathPaintTest, APointTakingUpAPointClipWaitsInTurn) {
  ASSERT_EQ(run("0 0 m W n 1 1 m n"), 0);
  EXPECT_EQ(paintCodes(), (std::vector<int>{kPaintNone, kPaintNone}));
  EXPECT_EQ(page->gstate.clipPending, 1);
  EXPECT_EQ(page->gstate.clipPath, nullptr);
  ASSERT_EQ(run("0 0 10 10 re n"), 0);
  EXPECT_EQ(paths().back()->paintCode, kPaintClip);
  EXPECT_EQ(page->gstate.clipPending, 0);
}

TEST_F(PathPaintTest, SaveRestoreBoundsTheClipGroup) {
  // Each Q brings back the clip of the matching q: the fill after the inner Q hangs from the 50 by
  // 50 clip, the one after the outer Q from none.
  ASSERT_EQ(run("q 0 0 50 50 re W n q 0 0 20 20 re W n 0 0 1 1 re f Q 0 0 2 2 re f Q 0 0 3 3 re f"), 0);
  std::vector<VisPath*> list = paths();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1]->obj.clipParent, &list[0]->obj);
  EXPECT_EQ(list[2]->obj.clipParent, &list[1]->obj);
  EXPECT_EQ(list[3]->obj.clipParent, &list[0]->obj);
  EXPECT_EQ(list[4]->obj.clipParent, nullptr);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisPath, kVisGSave, kVisPath, kVisPath, kVisGRestore, kVisPath,
                                       kVisGRestore, kVisPath}));
}

TEST_F(PathPaintTest, LineWidthIsScaledExactly) {
  struct Row {
    const char* matrix;
    // The expected factor is that of the most stretched direction tried, so 3 by 0.5 gives 3. For
    // the sheared row the diagonal unit vector goes to (0.7071, 1.0607), whose length is the
    // square root of 1.625, or 1.27475. The all-zero matrix leaves the width as given.
    float width, expected;
  } rows[] = {
      {"1 0 0 1 0 0", 1.3f, 1.3f},
      {"2 0 0 2 0 0", 1.3f, 2.6f},
      {"-1 0 0 1 0 0", 2, 2},
      {"0 0 0 0 0 0", 2, 2},
      {"3 0 0 0.5 0 0", 1, 3},
      {"0 3 -2 0 0 0", 1, 3},
      {"0.70710678 0.70710678 -0.70710678 0.70710678 0 0", 2, 2},
      {"1 0.5 0 1 0 0", 1, 1.27475f},
      {"100 0 0 100 0 0", 1.5f, 150},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.matrix);
    // Since cm multiplies into the current matrix, a row would otherwise be scaled by those before
    // it as well.
    fpvGStateInit(&page->gstate, nullptr);
    char content[160];
    // The matrix comes before w, so the width is set while that scale is in force.
    std::snprintf(content, sizeof content, "%s cm %g w 0 0 m 1 1 l S", row.matrix, row.width);
    ASSERT_EQ(run(content), 0);
    const VisPath* path = paths().back();
    EXPECT_NEAR(path->lineWidth, row.expected, 1e-4);
    EXPECT_NEAR(path->setLineWidth, row.expected, 1e-4);
  }
}

TEST_F(PathPaintTest, NodeTakesTheStateItWasPaintedIn) {
  // Flatness, join, cap and width get different numbers, so that two fields exchanged by mistake
  // would show.
  ASSERT_EQ(run("0.25 g 1 0 0 RG [3 2] 1.5 d 7 i 2 j 1 J 4 w 0 0 m 1 1 l B"), 0);
  const VisPath* path = paths()[0];
  EXPECT_EQ(path->fill.space, kSpaceDeviceGray);
  EXPECT_EQ(path->fill.comps[0], 0.25f);
  EXPECT_EQ(path->stroke.space, kSpaceDeviceRGB);
  EXPECT_EQ(path->stroke.comps[0], 1);
  ASSERT_NE(path->dashArray, nullptr);
  EXPECT_EQ(fpArrayCount(path->dashArray), 2);
  EXPECT_EQ(path->dashPhase, 1.5f);
  EXPECT_EQ(path->flatness, 7);
  EXPECT_EQ(path->lineJoin, 2);
  EXPECT_EQ(path->lineCap, 1);
  EXPECT_EQ(path->lineWidth, 4);
  EXPECT_EQ(path->obj.kind, kVisPath);
  EXPECT_EQ(path->obj.tag.type, kObjNull);
}

TEST_F(PathPaintTest, UnsetColourKindsBorrowFromEachOther) {
  // Clearing the fill leaves it without a colour space; the node then takes the stroke's, three
  // components for RGB. The second half does the same the other way round with gray.
  page->gstate.fill = {};
  ASSERT_EQ(run("0 0 1 0 RG 0 0 m 1 1 l S"), 0);
  EXPECT_EQ(paths()[0]->fill.space, kSpaceDeviceRGB);
  EXPECT_EQ(paths()[0]->fill.count, 3);
  page->gstate.stroke = {};
  ASSERT_EQ(run("0.5 g 0 0 m 1 1 l S"), 0);
  EXPECT_EQ(paths()[1]->stroke.space, kSpaceDeviceGray);
  EXPECT_EQ(paths()[1]->stroke.count, 1);
}

TEST_F(PathPaintTest, MarkedContentTagAndLockReachTheNode) {
  const FPObj lock = fpObjMakeName(fpNameIntern("TarvelLock")), span = fpObjMakeName(fpNameIntern("Span"));
  ASSERT_EQ(fpTagStackPush(doc, &span), 0);
  // The lock lies on top of the stack, yet the node's tag is the Span below it: the lock only sets
  // the flag.
  ASSERT_EQ(fpTagStackPush(doc, &lock), 0);
  ASSERT_EQ(run("0 0 m 1 1 l S"), 0);
  EXPECT_EQ(paths()[0]->obj.locked, 1);
  ASSERT_EQ(paths()[0]->obj.tag.type, kObjName);
  // Comparing the name pointers is enough because equal names are interned to one entry.
  EXPECT_EQ(paths()[0]->obj.tag.v.name, span.v.name);
}

TEST_F(PathPaintTest, ShadingWithoutClipPaintsThePage) {
  ASSERT_EQ(run("/Sh1 sh"), 0);
  ASSERT_EQ(paths().size(), 1u);
  const VisPath* path = paths()[0];
  EXPECT_EQ(path->paintCode, kPaintShading);
  EXPECT_EQ(path->obj.bbox.top, 100);
  EXPECT_EQ(path->obj.bbox.right, 200);
  EXPECT_EQ(path->obj.bbox.left, 0);
  // The four values are left, bottom, right and top, not a width and height; with no clip they are
  // the page's box.
  EXPECT_EQ(segmentsOf(path), (std::vector<ReadSegment>{{kPathRect, {0, 0, 200, 100}}}));
  EXPECT_EQ(path->fill.space, kSpaceShade);
  EXPECT_EQ(path->fill.count, 3);
  EXPECT_EQ(fpColourInfo(path->fill).resKind, kSpaceShade);
  EXPECT_STREQ(fpColourInfo(path->fill).patternName->text, "Sh1");
  ASSERT_NE(fpColourInfo(path->fill).patternDict, nullptr);
  EXPECT_NE(fpColourInfo(path->fill).resDict, nullptr);
  EXPECT_EQ(path->lineWidth, 1);
  EXPECT_EQ(path->obj.extGDepth, -1);
}

TEST_F(PathPaintTest, ShadingFillsTheClip) {
  // The shading covers the bounding box of the clip triangle, and the clip parent supplies the
  // shape. The later cm does not scale the box, which is already in page space, but is recorded in
  // the node's matrix.
  ASSERT_EQ(run("10 10 m 30 10 l 30 40 l W n 2 0 0 2 0 0 cm /Sh1 sh"), 0);
  ASSERT_EQ(paintCodes(), (std::vector<int>{kPaintClip, kPaintShading}));
  const VisPath* shade = paths()[1];
  EXPECT_EQ(shade->obj.clipParent, &paths()[0]->obj);
  EXPECT_EQ(segmentsOf(shade), (std::vector<ReadSegment>{{kPathRect, {10, 10, 30, 40}}}));
  EXPECT_EQ(shade->ctm.a, 2);
}

TEST_F(PathPaintTest, ShadingOperandErrors) {
  struct Row {
    const char* content;
    const char* message;
  } rows[] = {
      {"sh", "shade fill operator with no name"},
      {"5 sh", "shade fill operator with no name"},
      {"/Nope sh", "shading dictionary in shading resources"},
      {"/Bad sh", "shading dictionary in shading resources"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.content);
    // The error code is the same in each row, so only the message tells a missing or mistyped
    // operand from a failed lookup.
    EXPECT_EQ(run(row.content), kErrNoSuchObject);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
  EXPECT_TRUE(nodes().empty());
}

TEST_F(PathPaintTest, PolygonsAreClosedAndFlushed) {
  FPPoint triangle[3] = {{0, 0}, {10, 0}, {5, 8}};
  VisObj* node = fpPathAddPolygon(doc, 0, triangle, 3, kPaintFill);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(segmentsOf(fpVisPath(node)), (std::vector<ReadSegment>{{kPathMoveTo, {0, 0}},
                                                              {kPathLineTo, {10, 0}},
                                                              {kPathLineTo, {5, 8}},
                                                              {kPathClose, {}}}));
  EXPECT_EQ(nodes().back(), node);

  // With 1 as second argument the node is not linked into the page, so the caller has to free it.
  // A single point gives one move and no close.
  VisObj* loose = fpPathAddPolygon(doc, 1, triangle, 1, kPaintClip);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(segmentsOf(fpVisPath(loose)).size(), 1u);
  EXPECT_EQ(nodes().size(), 1u);  // the heap node is in no list
  // Even with the clip code, a loose node does not become the page's current clip.
  EXPECT_EQ(page->gstate.clipPath, nullptr);
  std::free(loose);
  // No points means no node, so callers must expect null.
  EXPECT_EQ(fpPathAddPolygon(doc, 0, triangle, 0, kPaintFill), nullptr);
}

}  // namespace
}  // namespace folvo::test
