// Path nodes as content: state that changed, the segments in page space,
// and the painting operator.
#include <cmath>
#include <string>
#include <vector>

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
// A quarter circle as a cubic curve: its control points lie this share of
// the radius along the tangents.
constexpr float kArcControl = 0.5522847f;

bool isStroked(int code) {
  return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintStroke ||
         code == kPaintGradientFillStroke || code == kPaintGradientEOFillStroke;
}

bool isFilled(int code) {
  return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintFill || code == kPaintEOFill;
}

bool outOfRange(const VisPath* path) {
  for (const PathOp* op = path->segments; op; op = op->next) {
    for (uint32_t i = 0; i < pathOpCount(op); ++i) {
      if (!(std::fabs(op->values[i]) <= kCoordinateLimit)) return true;
    }
  }
  return false;
}

// The dash operands in page units: the path's CTM scales them as it scales
// the line width.
std::string dashText(const VisPath* path) {
  float scale = fpPathLineScale(&path->ctm);
  std::string text = "[";
  for (int32_t i = 0; path->dashArray && i < fpArrayCount(path->dashArray); ++i)
    text += cwFixed(fpObjToFloat(fpArrayGetObj(path->dashArray, i)) * scale, 6) + " ";
  return text + "] " + cwFixed(path->dashArray ? path->dashPhase * scale : 0, 3);
}

void strokeState(ContentWriter* w, const VisPath* path) {
  ContentWriterState& s = w->state;
  cwLineStyle(w, path->lineJoin, path->lineCap, path->lineWidth);
  std::string dash = dashText(path);
  if (dash != s.dash) {
    s.dash = dash;
    cwText(w, "\n");
    cwText(w, dash);
    cwText(w, " d\n");
  }
}

int paintState(ContentWriter* w, const VisPath* path, int code) {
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
    strokeState(w, path);
  }
  if (fpPathIsClipPainted(code)) {
    w->state.fill = path->paint;
    return fpWriterColour(w, &path->paint, false);
  }
  return 0;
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
  FPPoint current;
  FPPoint start;
  std::vector<FPPoint> pending;  // a move and the lines after it, not yet written
  bool rectangles;               // four lines round a rectangle may become `re`

  void point(const FPPoint& p) {
    cwText(w, " ");
    cwNumber(w, p.x, 3);
    cwText(w, " ");
    cwNumber(w, p.y, 3);
  }
  void moveTo(const FPPoint& p) {
    cwText(w, "\n");
    cwNumber(w, p.x, 3);
    cwText(w, " ");
    cwNumber(w, p.y, 3);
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
    point(corner);
    cwText(w, " ");
    cwNumber(w, width, 3);
    cwText(w, " ");
    cwNumber(w, height, 3);
    cwText(w, " re");
    current = start = corner;
  }
  // Writes what is pending as it came.
  void flush() {
    for (std::size_t i = 0; i < pending.size(); ++i) i == 0 ? moveTo(pending[0]) : lineTo(pending[i]);
    pending.clear();
  }
  bool pendingIsRectangle() const {
    if (pending.size() != 5) return false;
    const FPPoint* q = pending.data();
    const bool upright = (q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x) ||
                         (q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y);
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
      flush();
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
SegmentWriter& flushed(void* user) {
  SegmentWriter& s = segments(user);
  s.settle();
  return s;
}

int onMove(const FPPoint* p, void* user) {
  flushed(user).pending.push_back(*p);
  return 1;
}

int onLine(const FPPoint* p, void* user) {
  segments(user).pendingLine(*p);
  return 1;
}

int onCurve(const FPPoint* p1, const FPPoint* p2, const FPPoint* p3, void* user) {
  flushed(user).curveTo(*p1, *p2, *p3);
  return 1;
}

int onShortCurve(const FPPoint* a, const FPPoint* b, void* user, const char* op) {
  SegmentWriter& s = flushed(user);
  s.point(*a);
  s.point(*b);
  cwText(s.w, op);
  s.current = *b;
  return 1;
}

int onCurveV(const FPPoint* p2, const FPPoint* p3, void* user) { return onShortCurve(p2, p3, user, " v"); }
int onCurveY(const FPPoint* p1, const FPPoint* p3, void* user) { return onShortCurve(p1, p3, user, " y"); }

int onRect(const FPPoint* corner, const FPPoint* opposite, void* user) {
  flushed(user).rectangle(*corner, opposite->x - corner->x, opposite->y - corner->y);
  return 1;
}

// A closed circle of four quarter arcs, counter-clockwise from its right.
int onCircle(float x, float y, float r, void* user) {
  SegmentWriter& s = flushed(user);
  const float k = kArcControl * r;
  s.moveTo({x + r, y});
  s.curveTo({x + r, y + k}, {x + k, y + r}, {x, y + r});
  s.curveTo({x - k, y + r}, {x - r, y + k}, {x - r, y});
  s.curveTo({x - r, y - k}, {x - k, y - r}, {x, y - r});
  s.curveTo({x + k, y - r}, {x + r, y - k}, {x + r, y});
  cwText(s.w, "\nh");
  s.current = s.start;
  return 1;
}

// The quadratic curve from the current point through `control` to `end`.
int onQuadratic(const FPPoint* control, const FPPoint* end, void* user) {
  SegmentWriter& s = flushed(user);
  const FPPoint& p = s.current;
  FPPoint c1 = {p.x + 2.0f / 3 * (control->x - p.x), p.y + 2.0f / 3 * (control->y - p.y)};
  FPPoint c2 = {end->x + 2.0f / 3 * (control->x - end->x), end->y + 2.0f / 3 * (control->y - end->y)};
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
  cwMatrix(w, &path->ctm, "cm");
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
    case kPaintShading: return shadingFill(w, path, path->fill);
    case kPaintClip: cwText(w, "\nW\nn"); return 0;
    case kPaintEOClip: cwText(w, "\nW*\nn"); return 0;
    default: return trvSetError(kErrNoSuchObject, "Unknown Path painting operator");
  }
}

}  // namespace

int fpWriterPath(ContentWriter* w, VisObj* node) {
  VisPath* path = fpVisPath(node);
  const int code = path->paintCode;
  if (outOfRange(path)) return 0;
  if (int rc = fpWriterExtGState(w, node)) return rc;
  if (int rc = paintState(w, path, code)) return rc;
  if (node->locked) cwLockBegin(w);
  if (code != kPaintShading) {
    if (path->flatness != w->state.flatness) {
      w->state.flatness = path->flatness;
      cwText(w, "\n");
      cwNumber(w, path->flatness, 3);
      cwText(w, " i");
    }
    SegmentWriter writer = {w, {0, 0}, {0, 0}, {}, !isStroked(code)};
    fpPathEnumerate(node, &kSegmentWriters, &writer);
    writer.settle();
    if (path->paint.resKind == kSpaceShade) cwText(w, "\nW*\nn");
  }
  if (int rc = paintOperator(w, path, code)) return rc;
  if (node->locked) cwLockEnd(w);
  return 0;
}
