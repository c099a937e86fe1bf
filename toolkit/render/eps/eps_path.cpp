// Path nodes as PostScript path construction and paint operators. Every
// clipping code ends its path (newpath), so that no path is left current
// for the next node to extend.
#include <cmath>

#include "doc/content/gstate.h"
#include "doc/content/path_walk.h"
#include "render/eps/eps_internal.h"

namespace {

// Distance of a quarter circle's control points from its on-curve points,
// as a fraction of the radius.
constexpr double kCircleControl = 0.5522848;

void addPoint(std::string* text, double x, double y) {
  epsAppendNumber(text, x, 3);
  *text += ' ';
  epsAppendNumber(text, y, 3);
  *text += ' ';
}

void addOp(std::string* text, const char* op) {
  *text += op;
  *text += '\n';
}

// The path's text, and whether a current point exists: a segment that
// comes without one starts at its end point, as PostScript would refuse it.
struct PathText {
  std::string text;
  bool open = false;
  FPPoint last = {0, 0};   // the current point, for quadratic segments
  FPPoint start = {0, 0};  // the subpath's first point, where a close returns
};

bool startsHere(void* user, const FPPoint* end) {
  auto* path = static_cast<PathText*>(user);
  if (path->open) return false;
  addPoint(&path->text, end->x, end->y);
  addOp(&path->text, "moveto");
  path->open = true;
  path->last = path->start = *end;
  return true;
}

void moved(void* user, const FPPoint* to) { static_cast<PathText*>(user)->last = *to; }

std::string* textOf(void* user) { return &static_cast<PathText*>(user)->text; }

int onMove(const FPPoint* p, void* user) {
  static_cast<PathText*>(user)->open = false;
  startsHere(user, p);
  return 1;
}

int onLine(const FPPoint* p, void* user) {
  if (startsHere(user, p)) return 1;
  addPoint(textOf(user), p->x, p->y);
  addOp(textOf(user), "lineto");
  moved(user, p);
  return 1;
}

void curve(std::string* text, FPPoint a, FPPoint b, FPPoint c) {
  addPoint(text, a.x, a.y);
  addPoint(text, b.x, b.y);
  addPoint(text, c.x, c.y);
  addOp(text, "curveto");
}

int onCurve(const FPPoint* p1, const FPPoint* p2, const FPPoint* p3, void* user) {
  if (!startsHere(user, p3)) curve(textOf(user), *p1, *p2, *p3);
  moved(user, p3);
  return 1;
}

// The second control point is the end point.
int onCurveY(const FPPoint* p1, const FPPoint* p3, void* user) {
  if (!startsHere(user, p3)) curve(textOf(user), *p1, *p3, *p3);
  moved(user, p3);
  return 1;
}

// The first control point is the current point: PostScript's currentpoint
// stands in for it.
int onCurveV(const FPPoint* p2, const FPPoint* p3, void* user) {
  if (startsHere(user, p3)) return 1;
  std::string* text = textOf(user);
  *text += "currentpoint ";
  addPoint(text, p2->x, p2->y);
  addPoint(text, p3->x, p3->y);
  addOp(text, "curveto");
  moved(user, p3);
  return 1;
}

// A quadratic segment (a glyph outline's) as the cubic that draws it.
int onTwoPoint(const FPPoint* control, const FPPoint* end, void* user) {
  if (startsHere(user, end)) return 1;
  const FPPoint from = static_cast<PathText*>(user)->last;
  const FPPoint c1 = {from.x + 2.0f / 3 * (control->x - from.x), from.y + 2.0f / 3 * (control->y - from.y)};
  const FPPoint c2 = {end->x + 2.0f / 3 * (control->x - end->x), end->y + 2.0f / 3 * (control->y - end->y)};
  curve(textOf(user), c1, c2, *end);
  moved(user, end);
  return 1;
}

int onRect(const FPPoint* a, const FPPoint* b, void* user) {
  static_cast<PathText*>(user)->open = true;
  std::string* text = textOf(user);
  addPoint(text, a->x, a->y);
  *text += "moveto ";
  addPoint(text, b->x, a->y);
  *text += "lineto ";
  addPoint(text, b->x, b->y);
  *text += "lineto ";
  addPoint(text, a->x, b->y);
  addOp(text, "lineto closepath");
  return 1;
}

int onCircle(float x, float y, float r, void* user) {
  static_cast<PathText*>(user)->open = true;
  std::string* text = textOf(user);
  const float k = static_cast<float>(kCircleControl * r);
  addPoint(text, x - r, y);
  addOp(text, "moveto");
  curve(text, {x - r, y + k}, {x - k, y + r}, {x, y + r});
  curve(text, {x + k, y + r}, {x + r, y + k}, {x + r, y});
  curve(text, {x + r, y - k}, {x + k, y - r}, {x, y - r});
  curve(text, {x - k, y - r}, {x - r, y - k}, {x - r, y});
  return 1;
}

int onClose(void* user) {
  auto* path = static_cast<PathText*>(user);
  if (path->open) addOp(&path->text, "closepath");
  path->last = path->start;
  return 1;
}

constexpr FPPathCallbacks kPathText = {onMove, onLine, onCurve, onCurveY, onCurveV, onRect, onCircle, onTwoPoint, onClose};

int fillThen(EpsContext* eps, const VisPath* path, const char* op) {
  if (int rc = epsUseColour(eps, &path->fill)) return rc;
  epsPut(eps, op);
  return 0;
}

int strokeThen(EpsContext* eps, const VisPath* path, const char* op) {
  if (int rc = epsUseColour(eps, &path->stroke)) return rc;
  epsPut(eps, op);
  return 0;
}

// A clipping path painted as well, unless it is the outline of an expanded
// shading, whose steps follow it and cover it.
int clipWithPaint(EpsContext* eps, const VisPath* path, bool evenOdd, bool stroke) {
  const bool gradient = path->paint.space != kSpaceUnset;
  if (!gradient) {
    if (int rc = fillThen(eps, path, evenOdd ? "gsave eofill grestore\n" : "gsave fill grestore\n")) return rc;
    if (stroke) {
      if (int rc = strokeThen(eps, path, "gsave stroke grestore\n")) return rc;
    }
  }
  epsPut(eps, evenOdd ? "eoclip newpath\n" : "clip newpath\n");
  return 0;
}

int writePaint(EpsContext* eps, const VisPath* path) {
  switch (path->paintCode) {
    case kPaintFillStroke:
    case kPaintEOFillStroke: {
      const bool evenOdd = path->paintCode == kPaintEOFillStroke;
      if (int rc = fillThen(eps, path, evenOdd ? "gsave eofill grestore\n" : "gsave fill grestore\n")) return rc;
      return strokeThen(eps, path, "stroke\n");
    }
    case kPaintFill:
    case kPaintShading: return fillThen(eps, path, "fill\n");
    case kPaintEOFill: return fillThen(eps, path, "eofill\n");
    case kPaintStroke: return strokeThen(eps, path, "stroke\n");
    case kPaintClip: epsPut(eps, "clip newpath\n"); return 0;
    case kPaintEOClip: epsPut(eps, "eoclip newpath\n"); return 0;
    case kPaintGradientFillStroke: return clipWithPaint(eps, path, false, true);
    case kPaintGradientEOFillStroke: return clipWithPaint(eps, path, true, true);
    case kPaintGradientFill: return clipWithPaint(eps, path, false, false);
    case kPaintGradientEOFill: return clipWithPaint(eps, path, true, false);
    default: epsPut(eps, "newpath\n"); return 0;
  }
}

// The flatness and line settings that differ from those in force.
void writeLineState(EpsContext* eps, const VisPath* path) {
  EpsGState* state = epsCurrentState(eps);
  if (path->flatness != state->flatness) {
    std::string text;
    epsAppendNumber(&text, path->flatness, 3);
    epsPut(eps, text + " setflat\n");
    state->flatness = path->flatness;
  }
  epsWriteLineStyle(eps, {path->lineWidth, path->lineJoin, path->lineCap, path->miterLimit});
}

}  // namespace

void epsWriteLineStyle(EpsContext* eps, const EpsLineStyle& style) {
  EpsGState* state = epsCurrentState(eps);
  std::string text;
  if (style.width != state->lineWidth) {
    epsAppendNumber(&text, style.width, 3);
    text += " setlinewidth\n";
    state->lineWidth = style.width;
  }
  if (style.join != state->lineJoin) {
    text += std::to_string(style.join % 3) + " setlinejoin\n";
    state->lineJoin = style.join;
  }
  if (style.cap != state->lineCap) {
    text += std::to_string(style.cap % 3) + " setlinecap\n";
    state->lineCap = style.cap;
  }
  const float miterLimit = fpMiterLimitOrDefault(style.miterLimit);
  if (miterLimit != state->miterLimit) {
    epsAppendNumber(&text, miterLimit, 3);
    text += " setmiterlimit\n";
    state->miterLimit = miterLimit;
  }
  epsPut(eps, text);
}

int epsWritePath(EpsContext* eps, VisObj* node) {
  VisPath* path = fpVisPath(node);
  if (path->paintCode == kPaintNone || !path->segments) return 0;
  writeLineState(eps, path);
  PathText text;
  fpPathEnumerate(node, &kPathText, &text);
  if (text.text.empty()) return 0;
  epsPut(eps, text.text);
  return writePaint(eps, path);
}
