// Path nodes as content: state that changed, the segments in page space,
// and the painting operator.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "doc/write/content_write.h"
#include "doc/page/page_imports.h"
#include "doc/content/path_node.h"
#include "doc/content/path_paint.h"
#include "doc/content/path_walk.h"

namespace {

constexpr float kCoordinateLimit = 1e10f;
// Entries of a CTM that turns and scales alike in every direction agree to
// this share of its largest entry.
constexpr double kConformalTolerance = 1e-4;

bool isStroked(int code) {
  return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintStroke ||
         code == kPaintGradientFillStroke || code == kPaintGradientEOFillStroke;
}

bool isFilled(int code) {
  return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintFill || code == kPaintEOFill;
}

// The dash operands in page units: the path's CTM scales them as it scales
// the line width.
std::string dashText(const VisPath* path) {
  return cwDashText(path->dashArray, path->dashPhase, fpPathLineScale(&path->ctm));
}

// The places that keep a thousandth of a point when the CTM scales by up
// to `scale`.
int decimalsFor(double scale) { return cwPlacesUnder(3, scale); }

// The line style in page units, or (`ownSpace`) in the units of the path's
// CTM, under which the path is then written.
void strokeState(ContentWriter* w, const VisPath* path, bool ownSpace) {
  ContentWriterState& s = w->state;
  const float scale = ownSpace ? fpPathLineScale(&path->ctm) : 1;
  cwLineStyle(w, path->lineJoin, path->lineCap, scale > 0 ? path->lineWidth / scale : path->lineWidth,
              decimalsFor(scale));
  cwMiterLimit(w, path->miterLimit);
  std::string dash = ownSpace ? cwDashText(path->dashArray, path->dashPhase, 1) : dashText(path);
  if (dash != s.dash) {
    s.dash = dash;
    cwText(w, "\n");
    cwText(w, dash);
    cwText(w, " d\n");
  }
}

int paintState(ContentWriter* w, const VisPath* path, int code, bool ownSpace) {
  if (isFilled(code)) {
    if (int rc = cwFillColour(w, &path->fill)) return rc;
  }
  if (isStroked(code)) {
    if (path->stroke.space == kSpacePattern && path->paint.space != kSpaceUnset) {
      w->state.stroke = path->paint;
      if (int rc = fpWriterColour(w, &path->paint, true)) return rc;
    } else if (int rc = cwStrokeColour(w, &path->stroke)) {
      return rc;
    }
    strokeState(w, path, ownSpace);
  }
  if (fpPathIsClipPainted(code)) {
    w->state.fill = path->paint;
    return fpWriterColour(w, &path->paint, false);
  }
  return 0;
}

// Page point (x, y) in the space of `m`, solved in double: a CTM that
// nearly flattens the page would make a float inverse lose what the
// reader's float product with `m` gives back.
void ownSpacePoint(const FPMatrix& m, double* x, double* y) {
  const double det = double(m.a) * m.d - double(m.b) * m.c;
  const double dx = *x - m.e, dy = *y - m.f;
  *x = (m.d * dx - m.c * dy) / det;
  *y = (m.a * dy - m.b * dx) / det;
}

// The segments, with the current point kept for the quadratic curves of
// glyph outlines, which content writes as cubic ones. A move and four lines
// that go round an upright rectangle, as `re` is read, are written as `re`
// again, so the rectangle stays one, where closing it changes nothing: when
// a close follows them (`re` is read as the lines and a close), or when the
// path is filled or clips. A stroked subpath left open must not come back
// closed, with a join at its first corner.
struct SegmentWriter {
  ContentWriter* w;
  FPPoint current;  // page space
  FPPoint start;
  std::vector<FPPoint> pending;  // a move and the lines after it, not yet written
  bool rectangles = false;       // four lines round a rectangle may become `re` unclosed
  // Points are written in page space, or mapped into the space of the
  // path's CTM `ownCtm` with places enough for a thousandth of a point.
  const FPMatrix* ownCtm = nullptr;
  int decimals = 3;

  void number(double value) { cwNumber(w, value, decimals); }
  void coordinates(const FPPoint& p) {
    double x = p.x, y = p.y;
    if (ownCtm) ownSpacePoint(*ownCtm, &x, &y);
    number(x);
    cwText(w, " ");
    number(y);
  }
  void point(const FPPoint& p) {
    cwText(w, " ");
    coordinates(p);
  }
  void moveTo(const FPPoint& p) {
    cwText(w, "\n");
    coordinates(p);
    cwText(w, " m");
    current = start = p;
  }
  void lineTo(const FPPoint& p) {
    point(p);
    cwText(w, " l");
    current = p;
  }
  void curveTo(const FPPoint& a, const FPPoint& b, const FPPoint& c) {
    point(a);
    point(b);
    point(c);
    cwText(w, " c");
    current = c;
  }
  void rectangle(const FPPoint& corner, float width, float height) {
    if (ownCtm) {
      // Upright in page space, turned in the path's own: the lines and
      // the close re gives.
      const FPPoint far = {corner.x + width, corner.y + height};
      moveTo(corner);
      for (const FPPoint& p : {FPPoint{far.x, corner.y}, far, FPPoint{corner.x, far.y}, corner}) lineTo(p);
      cwText(w, "\nh");
      current = start;
      return;
    }
    point(corner);
    cwText(w, " ");
    number(width);
    cwText(w, " ");
    number(height);
    cwText(w, " re");
    current = start = corner;
  }
  // Writes what is pending as it came.
  void flush() {
    for (std::size_t i = 0; i < pending.size(); ++i) i == 0 ? moveTo(pending[0]) : lineTo(pending[i]);
    pending.clear();
  }
  bool pendingIsRectangle() const {
    if (pending.size() != 5 || ownCtm) return false;
    // `re` goes along x first: a loop that goes along y first runs the other
    // way round, which fills otherwise under the nonzero rule.
    const FPPoint* q = pending.data();
    const bool upright = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
    return upright && q[4].x == q[0].x && q[4].y == q[0].y;
  }
  void writeRectangle() {
    const FPPoint* q = pending.data();
    rectangle(q[0], q[2].x - q[0].x, q[2].y - q[0].y);
    pending.clear();
  }
  // What is pending, before a segment other than a line or a close, or at
  // the end: a rectangle where it may be one, else as it came.
  void settle() {
    if (rectangles && pendingIsRectangle()) return writeRectangle();
    flush();
  }
  // What is pending, closed: `re` closes a rectangle itself.
  void close() {
    if (pendingIsRectangle()) return writeRectangle();
    flush();
    cwText(w, "\nh");
    current = start;
  }
  void pendingLine(const FPPoint& p) {
    if (pending.empty() || pending.size() >= 5) {
      settle();
      lineTo(p);
      return;
    }
    pending.push_back(p);
    if (pending.size() == 5 && !pendingIsRectangle()) flush();
  }
};

SegmentWriter& segments(void* user) { return *static_cast<SegmentWriter*>(user); }

// The writer of a segment other than a line or a close: what is pending
// goes first.
SegmentWriter& settled(void* user) {
  SegmentWriter& s = segments(user);
  s.settle();
  return s;
}

int onMove(const FPPoint* p, void* user) {
  settled(user).pending.push_back(*p);
  return 1;
}

int onLine(const FPPoint* p, void* user) {
  segments(user).pendingLine(*p);
  return 1;
}

int onCurve(const FPPoint* p1, const FPPoint* p2, const FPPoint* p3, void* user) {
  settled(user).curveTo(*p1, *p2, *p3);
  return 1;
}

int onShortCurve(const FPPoint* a, const FPPoint* b, void* user, const char* op) {
  SegmentWriter& s = settled(user);
  s.point(*a);
  s.point(*b);
  cwText(s.w, op);
  s.current = *b;
  return 1;
}

int onCurveV(const FPPoint* p2, const FPPoint* p3, void* user) { return onShortCurve(p2, p3, user, " v"); }
int onCurveY(const FPPoint* p1, const FPPoint* p3, void* user) { return onShortCurve(p1, p3, user, " y"); }

int onRect(const FPPoint* corner, const FPPoint* opposite, void* user) {
  settled(user).rectangle(*corner, opposite->x - corner->x, opposite->y - corner->y);
  return 1;
}

int onCircle(float x, float y, float r, void* user) {
  SegmentWriter& s = settled(user);
  FPPoint points[13];
  cwCirclePoints(x, y, r, points);
  s.moveTo(points[0]);
  for (int i = 1; i < 13; i += 3) s.curveTo(points[i], points[i + 1], points[i + 2]);
  cwText(s.w, "\nh");
  s.current = s.start;
  return 1;
}

int onQuadratic(const FPPoint* control, const FPPoint* end, void* user) {
  SegmentWriter& s = settled(user);
  FPPoint c1, c2;
  cwQuadraticControls(s.current, *control, *end, &c1, &c2);
  s.curveTo(c1, c2, *end);
  return 1;
}

int onClose(void* user) {
  segments(user).close();
  return 1;
}

const FPPathCallbacks kSegmentWriters = {
    .moveTo = onMove,
    .lineTo = onLine,
    .curveTo = onCurve,
    .curveY = onCurveY,
    .curveV = onCurveV,
    .rectangle = onRect,
    .circle = onCircle,
    .twoPoint = onQuadratic,
    .closePath = onClose,
};

// A shading painted over the area in force: the path's CTM places it.
int shadingFill(ContentWriter* w, const VisPath* path, const FPColour& shading) {
  FPName* name = fpPageResolveColourSpace(w->page, &shading);
  if (!name) return trvGetError() ? trvGetError() : trvSetError(kErrNoSuchObject, "No name for shading");
  cwText(w, "\nq");
  cwMatrixExact(w, &path->ctm, "cm");
  cwText(w, "\n");
  cwName(w, name->text);
  cwText(w, " sh\nQ");
  return 0;
}

int paintOperator(ContentWriter* w, const VisPath* path, int code) {
  switch (code) {
    case kPaintFillStroke:
    case kPaintGradientFillStroke: cwText(w, "\nB"); return 0;
    case kPaintEOFillStroke:
    case kPaintGradientEOFillStroke: cwText(w, "\nB*"); return 0;
    case kPaintFill:
    case kPaintGradientFill:
      if (path->paint.space == kSpaceShade) return shadingFill(w, path, path->paint);
      cwText(w, "\nf");
      return 0;
    case kPaintEOFill:
    case kPaintGradientEOFill: cwText(w, "\nf*"); return 0;
    case kPaintNone: cwText(w, "\nn"); return 0;
    case kPaintStroke: cwText(w, "\nS"); return 0;
    // Once the page is prepared for drawing, a shading of a type that is not
    // expanded (a mesh) is kept as the paint and the fill is its flat stand-in.
    case kPaintShading: return shadingFill(w, path, path->paint.space == kSpaceShade ? path->paint : path->fill);
    case kPaintClip: cwText(w, "\nW\nn"); return 0;
    case kPaintEOClip: cwText(w, "\nW*\nn"); return 0;
    default: return trvSetError(kErrNoSuchObject, "Unknown Path painting operator");
  }
}

}  // namespace

std::string cwDashText(FPArray* array, float phase, float scale) {
  std::string text = "[";
  for (int32_t i = 0; array && i < fpArrayCount(array); ++i)
    text += cwFixed(fpObjToFloat(fpArrayGetObj(array, i)) * scale, 6) + " ";
  return text + "] " + cwFixed(array ? phase * scale : 0, 3);
}

void cwCirclePoints(float x, float y, float r, FPPoint* points) {
  // A quarter circle as a cubic curve: its control points lie this share of
  // the radius along the tangents.
  const float k = 0.5522847f * r;
  const FPPoint p[13] = {{x + r, y},     {x + r, y + k}, {x + k, y + r}, {x, y + r},     {x - k, y + r},
                         {x - r, y + k}, {x - r, y},     {x - r, y - k}, {x - k, y - r}, {x, y - r},
                         {x + k, y - r}, {x + r, y - k}, {x + r, y}};
  std::copy(p, p + 13, points);
}

void cwQuadraticControls(const FPPoint& from, const FPPoint& control, const FPPoint& end, FPPoint* c1, FPPoint* c2) {
  *c1 = {from.x + 2.0f / 3 * (control.x - from.x), from.y + 2.0f / 3 * (control.y - from.y)};
  *c2 = {end.x + 2.0f / 3 * (control.x - end.x), end.y + 2.0f / 3 * (control.y - end.y)};
}

const PathOp* cwTrailingMove(const VisObj* node) {
  const PathOp* last = fpVisPath(node)->segments;
  while (last && last->next) last = last->next;
  return last && pathOpKind(last) == kPathMoveTo && pathOpCount(last) >= 2 ? last : nullptr;
}

bool cwPathIsWritten(const VisObj* node) {
  for (const PathOp* op = fpVisPath(node)->segments; op; op = op->next) {
    for (uint32_t i = 0; i < pathOpCount(op); ++i) {
      if (!(std::fabs(op->values[i]) <= kCoordinateLimit)) return false;
    }
  }
  return true;
}

namespace {

// A CTM that stretches one way more than another draws strokes with a pen
// of another shape than a line width in page space gives.
bool stretches(const FPMatrix& m) {
  const double size = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
  const double tolerance = size * kConformalTolerance;
  const bool turn = std::fabs(m.a - m.d) <= tolerance && std::fabs(m.b + m.c) <= tolerance;
  const bool mirror = std::fabs(m.a + m.d) <= tolerance && std::fabs(m.b - m.c) <= tolerance;
  return !turn && !mirror;
}

int writeSegments(ContentWriter* w, VisObj* node, const FPMatrix* ownCtm) {
  VisPath* path = fpVisPath(node);
  if (path->flatness != w->state.flatness) {
    w->state.flatness = path->flatness;
    cwText(w, "\n");
    cwNumber(w, path->flatness, 3);
    cwText(w, " i");
  }
  SegmentWriter writer = {w, {0, 0}, {0, 0}, {}};
  writer.rectangles = !isStroked(path->paintCode);
  if (ownCtm) {
    const FPMatrix& m = path->ctm;
    writer.ownCtm = ownCtm;
    writer.decimals = decimalsFor(std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)}));
  }
  fpPathEnumerate(node, &kSegmentWriters, &writer);
  writer.settle();
  if (const PathOp* move = cwTrailingMove(node)) writer.moveTo({move->values[0], move->values[1]});
  if (fpColourInfo(path->paint).resKind == kSpaceShade) cwText(w, "\nW*\nn");
  return 0;
}

}  // namespace

int fpWriterPath(ContentWriter* w, VisObj* node) {
  VisPath* path = fpVisPath(node);
  const int code = path->paintCode;
  if (!cwPathIsWritten(node)) return 0;
  if (int rc = fpWriterExtGState(w, node)) return rc;
  // A stroke under a stretching CTM is written in the CTM's own space,
  // inside a save level of its own, so its pen keeps its shape.
  FPMatrix inverse;
  const bool ownSpace = isStroked(code) && code != kPaintShading && stretches(path->ctm) &&
                        calcInverseMatrix(&inverse, &path->ctm) == 0;
  if (ownSpace) {
    cwSave(w);
    cwText(w, "\nq");
  }
  int rc = paintState(w, path, code, ownSpace);
  if (rc == 0 && node->locked) cwLockBegin(w);
  if (rc == 0 && ownSpace) cwMatrixExact(w, &path->ctm, "cm");
  if (rc == 0 && code != kPaintShading) rc = writeSegments(w, node, ownSpace ? &path->ctm : nullptr);
  if (rc == 0) rc = paintOperator(w, path, code);
  if (rc == 0 && node->locked) cwLockEnd(w);
  if (ownSpace) {
    cwText(w, "\nQ");
    cwRestore(w);
  }
  return rc;
}
