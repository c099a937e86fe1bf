#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/chain.h"
#include "core/geometry/quad.h"
#include "doc/content/path_geometry.h"
#include "doc/content/path_node.h"
#include "doc/content/path_shape.h"
#include "doc/content/path_walk.h"

namespace folvo::test {
namespace {

struct Seg {
  int kind;
  std::vector<float> values;
};

// Path nodes built directly from segment lists, in a chain of the test's own.
class PathGeometryTest : public testing::Test {
 protected:
  void SetUp() override { chain_ = trvChainCreate(4096); }
  void TearDown() override { trvChainFree(chain_); }

  VisObj* path(const std::vector<Seg>& segments, int code = kPaintStroke) {
    VisObj* node = fpVisAlloc(chain_, kVisPath);
    VisPath* p = fpVisPath(node);
    p->paintCode = static_cast<int16_t>(code);
    p->ctm = {1, 0, 0, 1, 0, 0};
    PathOp** link = &p->segments;
    for (const Seg& s : segments) {
      uint32_t count = static_cast<uint32_t>(s.values.size());
      auto* op = static_cast<PathOp*>(trvChainAllocr(chain_, pathOpSize(count)));
      op->header = pathOpHeader(static_cast<uint8_t>(s.kind), count);
      op->next = nullptr;
      std::copy(s.values.begin(), s.values.end(), op->values);
      *link = op;
      link = &op->next;
    }
    fpPathGetBBox(&node->bbox, node);
    return node;
  }

 private:
  TRVChain* chain_ = nullptr;
};

void expectRect(const FPRect& r, float left, float bottom, float right, float top) {
  EXPECT_NEAR(r.left, left, 1e-4);
  EXPECT_NEAR(r.bottom, bottom, 1e-4);
  EXPECT_NEAR(r.right, right, 1e-4);
  EXPECT_NEAR(r.top, top, 1e-4);
}

const Seg M(float x, float y) { return {kPathMoveTo, {x, y}}; }
const Seg L(float x, float y) { return {kPathLineTo, {x, y}}; }
const Seg H() { return {kPathClose, {}}; }

TEST_F(PathGeometryTest, BoxCountsThePointsThatAreDrawn) {
  FPRect r;
  fpPathGetBBox(&r, path({M(5, 5), L(10, 2), {kPathCurveTo, {0, 8, 3, 3, 4, 4}}, M(100, 100)}));
  expectRect(r, 0, 2, 10, 8);  // the trailing moveto adds nothing
  fpPathGetBBox(&r, path({{kPathRect, {1, 2, 7, -3}}}));
  expectRect(r, 1, -3, 7, 2);
  fpPathGetBBox(&r, path({M(50, 50), L(60, 60), {kPathCircle, {0, 0, 2}}}));
  expectRect(r, -2, -2, 2, 2);  // a circle replaces what came before
  fpPathGetBBox(&r, path({M(3, 4)}));
  expectRect(r, 3, 4, 3, 4);
  fpPathGetBBox(&r, path({{kPathTwoPoint, {9, 9, 10, 10}}, L(1, 1)}));
  expectRect(r, 1, 1, 9, 9);
  fpPathGetBBox(&r, nullptr);
  expectRect(r, 0, 0, 0, 0);
}

TEST_F(PathGeometryTest, CountsAndFirstPoint) {
  VisObj* node = path({M(1, 2), L(3, 4), {kPathCurveTo, {1, 1, 2, 2, 3, 3}}, {kPathCurveV, {1, 1, 2, 2}},
                       {kPathRect, {0, 0, 1, 1}}, H(), M(9, 9)});
  EXPECT_EQ(fpPathSegmentCount(node), 7);
  EXPECT_EQ(fpPathPointCount(node), 1 + 1 + 3 + 2 + 5);
  EXPECT_EQ(fpPathHasCircle(node), 0);
  EXPECT_EQ(fpPathHasCircle(path({{kPathCircle, {0, 0, 1}}})), 1);
  FPPoint first;
  fpPathFirstPoint(&first, node);
  EXPECT_EQ(first.x, 1);
  EXPECT_EQ(first.y, 2);
  fpPathFirstPoint(&first, path({H()}));
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(fpPathSegmentCount(nullptr), 0);
}

TEST_F(PathGeometryTest, Rectangles) {
  struct Row {
    const char* what;
    std::vector<Seg> segments;
    int expected;
  } rows[] = {
      {"re", {M(0, 0), L(10, 0), L(10, 5), L(0, 5), L(0, 0)}, 1},
      {"rectangle segment", {{kPathRect, {0, 0, 10, 5}}}, 1},
      {"four corners closed", {M(0, 0), L(0, 5), L(10, 5), L(10, 0), H()}, 1},
      {"from another corner", {M(10, 5), L(0, 5), L(0, 0), L(10, 0), L(10, 5)}, 1},
      {"zero-width edge", {M(0, 0), L(0, 0), L(0, 5), L(10, 5), L(10, 0)}, 0},
      {"flat", {M(0, 0), L(10, 0), L(10, 0), L(0, 0), L(0, 0)}, 0},
      {"diamond", {M(5, 0), L(10, 5), L(5, 10), L(0, 5), L(5, 0)}, 0},
      {"fifth point elsewhere", {M(0, 0), L(10, 0), L(10, 5), L(0, 5), L(0, 1)}, 0},
      {"two in a row level", {M(0, 0), L(5, 0), L(10, 0), L(10, 5), L(0, 5)}, 0},
      {"curve", {M(0, 0), {kPathCurveTo, {1, 1, 2, 2, 3, 3}}, L(0, 5)}, 0},
      {"second subpath", {M(0, 0), L(10, 0), M(10, 5), L(0, 5), L(0, 0)}, 0},
      {"three points", {M(0, 0), L(10, 0), L(10, 5)}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(fpPathIsRectangle(path(row.segments)), row.expected);
  }
}

TEST_F(PathGeometryTest, StraightPaths) {
  struct Row {
    const char* what;
    std::vector<Seg> segments;
    int expected;
  } rows[] = {
      {"one line", {M(0, 0), L(10, 10)}, 1},
      {"collinear", {M(0, 0), L(10, 10), L(20, 20.1f)}, 1},
      {"bend", {M(0, 0), L(10, 10), L(20, 10)}, 0},
      {"vertical", {M(0, 0), L(0, 10), L(0, 20)}, 1},
      {"level", {M(0, 0), L(10, 0), L(20, 0)}, 1},
      {"rectangle accepted", {M(0, 0), L(10, 0), {kPathRect, {0, 0, 5, 5}}}, 1},
      {"curve", {M(0, 0), {kPathCurveTo, {1, 1, 2, 2, 3, 3}}}, 0},
      {"close", {M(0, 0), L(10, 0), H()}, 0},
      {"empty", {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(fpPathIsStraight(path(row.segments)), row.expected);
  }
}

TEST_F(PathGeometryTest, Slope) {
  FPPoint p{4, 3}, q{2, 1}, level{0, 3};
  EXPECT_FLOAT_EQ(fpPathSlope(&p, &q), 1);
  EXPECT_FLOAT_EQ(fpPathSlope(&p, &level), 1000);
  EXPECT_EQ(fpPathSlope(&p, &p), 0);
  EXPECT_EQ(fpPathSlope(&p, nullptr), 0);
}

struct Walk {
  std::string trace;
  int stopAfter = -1;
  bool step(const std::string& what) {
    trace += what + ";";
    return --stopAfter != 0;
  }
};

std::string pt(const FPPoint* p) { return std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y)); }

const FPPathCallbacks kRecorder = {
    .moveTo = [](const FPPoint* p, void* u) -> int { return static_cast<Walk*>(u)->step("m " + pt(p)); },
    .lineTo = [](const FPPoint* p, void* u) -> int { return static_cast<Walk*>(u)->step("l " + pt(p)); },
    .curveTo = [](const FPPoint* a, const FPPoint* b, const FPPoint* c, void* u) -> int {
      return static_cast<Walk*>(u)->step("c " + pt(a) + " " + pt(b) + " " + pt(c));
    },
    .curveY = [](const FPPoint* a, const FPPoint* c, void* u) -> int {
      return static_cast<Walk*>(u)->step("y " + pt(a) + " " + pt(c));
    },
    .curveV = [](const FPPoint* b, const FPPoint* c, void* u) -> int {
      return static_cast<Walk*>(u)->step("v " + pt(b) + " " + pt(c));
    },
    .rectangle = [](const FPPoint* a, const FPPoint* b, void* u) -> int {
      return static_cast<Walk*>(u)->step("re " + pt(a) + " " + pt(b));
    },
    .circle = [](float x, float y, float r, void* u) -> int {
      return static_cast<Walk*>(u)->step("o " + std::to_string(static_cast<int>(x + y + r)));
    },
    .twoPoint = nullptr,
    .closePath = [](void* u) -> int { return static_cast<Walk*>(u)->step("h"); },
};

TEST_F(PathGeometryTest, EnumerateCallsOnePerSegment) {
  VisObj* node = path({M(1, 2), L(3, 4), {kPathCurveTo, {1, 1, 2, 2, 3, 3}}, {kPathCurveY, {5, 6, 7, 8}},
                       {kPathCurveV, {9, 9, 8, 8}}, {kPathRect, {0, 0, 2, 3}}, {kPathCircle, {1, 2, 3}},
                       {kPathTwoPoint, {1, 1, 2, 2}}, H(), M(7, 7)});
  Walk walk;
  EXPECT_EQ(fpPathEnumerate(node, &kRecorder, &walk), 1);
  EXPECT_EQ(walk.trace, "m 1,2;l 3,4;c 1,1 2,2 3,3;y 5,6 7,8;v 9,9 8,8;re 0,0 2,3;o 6;h;");
  Walk stopping;
  stopping.stopAfter = 2;
  EXPECT_EQ(fpPathEnumerate(node, &kRecorder, &stopping), 0);
  EXPECT_EQ(stopping.trace, "m 1,2;l 3,4;");
}

TEST_F(PathGeometryTest, WithinRect) {
  FPRect box = {10, 0, 0, 20};
  VisObj* inside = path({M(1, 1), L(19.4f, 9.4f)});
  EXPECT_EQ(fpPathWithinRect(&box, inside, 0), 1);
  EXPECT_EQ(fpPathWithinRect(&box, path({M(1, 1), L(21, 5)}), 0), 0);
  // Rotated by -90 degrees, (-5, 15) comes to (15, 5) and (-1, 2) to (2, 1).
  EXPECT_EQ(fpPathWithinRect(&box, path({M(-5, 15), L(-1, 2)}), 90), 1);
  EXPECT_EQ(fpPathWithinRect(&box, path({{kPathCircle, {10, 5, 4}}}), 0), 1);
  EXPECT_EQ(fpPathWithinRect(&box, path({{kPathCircle, {10, 5, 6}}}), 0), 0);
}

TEST_F(PathGeometryTest, RotatedBoxAndQuad) {
  VisObj* node = path({M(0, 0), L(10, 0), L(10, 4), L(0, 4), H()});
  FPRect rotated;
  fpPathGetRotatedBBox(&rotated, node, 90);
  // (right, top) = (10, 4) turns to (4, -10); (left, bottom) = (0, 0) stays.
  expectRect(rotated, 0, 0, 4, -10);

  FPRect rect = {4, 0, 0, 10};
  FPQuad quad;
  fpPathGetRotatedQuad(&quad, node, &rect, 1, 1);
  EXPECT_FLOAT_EQ(quad.p[0].x, 0);  // no rotation: the rectangle itself, not grown
  EXPECT_FLOAT_EQ(quad.p[2].y, 4);

  // A path drawn under a quarter turn: its own frame is the turned one.
  VisObj* turned = path({M(0, 0), L(0, 10), L(-4, 10), L(-4, 0), H()});
  fpVisPath(turned)->ctm = {0, 1, -1, 0, 0, 0};
  FPRect turnedBox = turned->bbox;
  fpPathGetRotatedQuad(&quad, turned, &turnedBox, 1, 2);
  FPRect bounds;
  fpQuadBBox(&bounds, &quad);
  // Grown by 1 along the path's own x (page y) and 2 along its own y (page x).
  expectRect(bounds, -6, -1, 2, 11);
}

TEST_F(PathGeometryTest, PaintCodePredicates) {
  struct Row {
    int code;
    int fillsOrClips, fills, fillsOnly, stroked, strokedWithClips, clipPainted, paints;
  } rows[] = {
      {kPaintFillStroke, 1, 1, 1, 1, 1, 0, 1},      {kPaintEOFillStroke, 1, 1, 1, 1, 1, 0, 1},
      {kPaintFill, 1, 1, 1, 0, 0, 0, 1},            {kPaintEOFill, 1, 1, 1, 0, 0, 0, 1},
      {kPaintNone, 0, 0, 0, 0, 0, 0, 0},            {kPaintStroke, 0, 0, 0, 1, 1, 0, 1},
      {kPaintShading, 1, 0, 0, 0, 0, 0, 1},         {kPaintClip, 1, 0, 0, 0, 0, 0, 1},
      {kPaintEOClip, 1, 0, 0, 0, 0, 0, 1},          {kPaintGradientFillStroke, 1, 1, 0, 0, 1, 1, 1},
      {kPaintGradientEOFillStroke, 1, 1, 0, 0, 1, 1, 1}, {kPaintGradientFill, 1, 1, 0, 0, 0, 1, 1},
      {kPaintGradientEOFill, 1, 1, 0, 0, 0, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    VisObj* node = path({M(0, 0), L(1, 1)}, row.code);
    EXPECT_EQ(fpPathFillsOrClips(node), row.fillsOrClips);
    EXPECT_EQ(fpPathFills(node), row.fills);
    EXPECT_EQ(fpPathFillsOnly(node), row.fillsOnly);
    EXPECT_EQ(fpPathIsStroked(node, 0), row.stroked);
    EXPECT_EQ(fpPathIsStroked(node, 1), row.strokedWithClips);
    EXPECT_EQ(fpPathIsClipPainted(row.code), row.clipPainted);
    EXPECT_EQ(fpPathPaints(node), row.paints);
  }
}

TEST_F(PathGeometryTest, GradientCodes) {
  struct Row {
    int code, expected;
  } rows[] = {{1, 20}, {3, 21}, {5, 22}, {17, 22}, {6, 23}, {15, 15}, {18, 18}, {10, 10}};
  for (const Row& row : rows) {
    VisObj* node = path({M(0, 0), L(1, 1)}, row.code);
    fpPathAddClip(node);
    EXPECT_EQ(fpVisGetPaintCode(node), row.expected) << row.code;
  }
}

TEST_F(PathGeometryTest, NodeFields) {
  VisObj* node = path({M(0, 0), L(1, 1)});
  fpVisSetPaintCode(node, kPaintFill);
  EXPECT_EQ(fpVisGetPaintCode(node), kPaintFill);
  FPColour red = {}, out = {};
  red.space = kSpaceDeviceRGB;
  red.count = 3;
  red.comps[0] = 1;
  fpVisSetPathColours(node, &red, nullptr);
  fpVisGetPathColours(node, &out, nullptr);
  EXPECT_EQ(out.space, kSpaceDeviceRGB);
  fpVisGetPathColours(node, nullptr, &out);
  EXPECT_EQ(out.space, kSpaceUnset);
  VisPath* p = fpVisPath(node);
  p->lineWidth = 2.5f;
  p->flatness = 7.9f;
  p->lineJoin = 1;
  p->lineCap = 2;
  EXPECT_EQ(fpPathGetLineWidth(node), 2.5f);
  EXPECT_EQ(fpPathGetFlatness(node), 7);
  EXPECT_EQ(fpPathGetLineJoin(node), 1);
  EXPECT_EQ(fpPathGetLineCap(node), 2);
  EXPECT_EQ(fpVisGetPaintCode(nullptr), 0);
}

TEST_F(PathGeometryTest, AppendAndJoinShareSegments) {
  VisObj* a = path({M(0, 0), L(1, 1)});
  VisObj* b = path({M(5, 5), L(6, 8)});
  fpPathAppend(a, b);
  EXPECT_EQ(fpPathSegmentCount(a), 4);
  EXPECT_EQ(fpVisPath(a)->segments->next->next, fpVisPath(b)->segments);
  expectRect(a->bbox, 0, 0, 6, 8);

  VisObj* c = path({M(0, 0)});
  VisObj* d = path({L(1, 1)});
  VisObj* e = path({L(2, 2), H()});
  VisObj* list[] = {nullptr, c, nullptr, d, e};
  fpPathJoinMany(list, 5);
  EXPECT_EQ(fpPathSegmentCount(c), 4);
  EXPECT_EQ(fpPathSegmentCount(d), 3);
}

}  // namespace
}  // namespace folvo::test
