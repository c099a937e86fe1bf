// TrueType contours as glyph outline elements: compound glyphs composed
// into one point list, each contour drawn with lines and quadratic curves
// through the implied on-curve midpoints.
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_record.h"
#include "fonts/sfnt/tt_glyph.h"

namespace {

// Absolute points of a glyph being composed.
struct TTPoints {
  std::vector<FPPoint> p;
  std::vector<uint8_t> on;
  std::vector<uint8_t> end;  // 1 at each contour's last point
};

// The outline's pen: elements are deltas from it.
struct TTPen {
  GlyphOutline* outline;
  FPPoint at;
};

int outOfRange() { return trvSetError(kErrOutOfRange, "index into fonts loca table out of range"); }

// One composition: the glyphs being composed (a component that is one of
// them refers to itself) and the components and points it may still take,
// so that components sharing components cannot multiply without end.
struct TTCompose {
  TTTables* tt;
  std::vector<int32_t> open;
  int32_t componentsLeft = kTTMaxComposedComponents;
};

int ttCompoundGlyphPath(TTCompose* compose, int32_t glyph, int depth, TTPoints* out);

void transform(const float m[4], FPPoint* p) {
  const FPPoint q = *p;
  p->x = m[0] * q.x + m[2] * q.y;
  p->y = m[1] * q.x + m[3] * q.y;
}

// Places one component's points after the points gathered so far: through
// its matrix, then moved by its offset or so that its point arg2 lands on
// the gathered point arg1.
int ttComponentPlace(TTCompose* compose, const TTComponent& c, int depth, TTPoints* out) {
  if (c.glyph < 0 || c.glyph >= compose->tt->glyphCount) return outOfRange();
  if (--compose->componentsLeft < 0) return trvSetError(kErrLimitCheck, "Compound glyph has too many components");
  TTPoints part;
  if (int rc = ttCompoundGlyphPath(compose, c.glyph, depth + 1, &part)) return rc;
  for (FPPoint& p : part.p) transform(c.matrix, &p);
  FPPoint offset = {c.arg1, c.arg2};
  if (c.xy) {
    if (c.scaledOffset) transform(c.matrix, &offset);
  } else {
    const auto parent = static_cast<std::size_t>(c.arg1), own = static_cast<std::size_t>(c.arg2);
    if (parent >= out->p.size() || own >= part.p.size())
      return trvSetError(kErrOutOfRange, "uninitialised truetype character data");
    offset = {out->p[parent].x - part.p[own].x, out->p[parent].y - part.p[own].y};
  }
  for (std::size_t k = 0; k < part.p.size(); ++k) {
    out->p.push_back({part.p[k].x + offset.x, part.p[k].y + offset.y});
    out->on.push_back(part.on[k]);
    out->end.push_back(part.end[k]);
  }
  return 0;
}

int ttCompoundGlyphPath(TTCompose* compose, int32_t glyph, int depth, TTPoints* out) {
  if (depth > kTTMaxComponentDepth) return trvSetError(kErrLimitCheck, "Compound glyph %d nests too deep", glyph);
  for (int32_t g : compose->open)
    if (g == glyph) return trvSetError(kErrLimitCheck, "Compound glyph %d contains itself", glyph);
  trvClearError();
  const TTGlyphData* entry = ttGlyphRead(compose->tt, glyph);
  if (!entry) return trvGetError();
  if (entry->componentCount == 0) {
    for (uint16_t k = 0; k < entry->pointCount; ++k) {
      out->p.push_back({entry->x[k], entry->y[k]});
      out->on.push_back(static_cast<uint8_t>(entry->onCurve[k]));
      out->end.push_back(static_cast<uint8_t>(entry->contourEnds[k]));
    }
    return 0;
  }
  compose->open.push_back(glyph);
  int rc = 0;
  for (int k = 0; rc == 0 && k < entry->componentCount; ++k) rc = ttComponentPlace(compose, entry->components[k], depth, out);
  compose->open.pop_back();
  return rc;
}

FPPoint mid(FPPoint a, FPPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

int moveTo(TTPen* pen, FPPoint p) {
  int rc = glyphPathMoveTo(pen->outline, p.x - pen->at.x, p.y - pen->at.y);
  pen->at = p;
  return rc;
}

int lineTo(TTPen* pen, FPPoint p) {
  int rc = glyphPathLineTo(pen->outline, p.x - pen->at.x, p.y - pen->at.y);
  pen->at = p;
  return rc;
}

int quadTo(TTPen* pen, FPPoint control, FPPoint end) {
  const float d[4] = {control.x - pen->at.x, control.y - pen->at.y, end.x - control.x, end.y - control.y};
  pen->at = end;
  return glyphPathQuadTo(pen->outline, d);
}

// A run of off-curve points ending at `end`: one quadratic curve per
// off-curve point, joined at the midpoints between them.
int ttQuadRun(TTPen* pen, const std::vector<FPPoint>& offCurve, FPPoint end) {
  for (std::size_t k = 0; k < offCurve.size(); ++k) {
    const FPPoint to = k + 1 < offCurve.size() ? mid(offCurve[k], offCurve[k + 1]) : end;
    if (int rc = quadTo(pen, offCurve[k], to)) return rc;
  }
  return 0;
}

// One contour, points [first, last]: it starts at the first on-curve point
// (the last when only that one is, or the midpoint of the two ends when
// neither is) and is closed by a line back to its start.
int ttContourPath(TTPen* pen, const TTPoints& pts, std::size_t first, std::size_t last) {
  std::size_t from = first, to = last;
  FPPoint start;
  if (pts.on[first]) {
    start = pts.p[first];
    ++from;
  } else if (pts.on[last]) {
    start = pts.p[last];
    --to;
  } else {
    start = mid(pts.p[first], pts.p[last]);
  }
  if (int rc = moveTo(pen, start)) return rc;
  std::vector<FPPoint> offCurve;
  for (std::size_t k = from; k <= to; ++k) {
    if (!pts.on[k]) {
      offCurve.push_back(pts.p[k]);
      continue;
    }
    int rc = offCurve.empty() ? lineTo(pen, pts.p[k]) : ttQuadRun(pen, offCurve, pts.p[k]);
    if (rc) return rc;
    offCurve.clear();
  }
  if (!offCurve.empty()) return ttQuadRun(pen, offCurve, start);
  if (pen->at.x != start.x || pen->at.y != start.y) return lineTo(pen, start);
  return 0;
}

int ttGlyphPath(const TTPoints& pts, GlyphOutline* outline, FPPoint origin) {
  TTPen pen = {outline, origin};
  std::size_t first = 0;
  for (std::size_t k = 0; k < pts.p.size(); ++k) {
    if (!pts.end[k]) continue;
    // A contour of a single point draws nothing.
    if (k > first)
      if (int rc = ttContourPath(&pen, pts, first, k)) return rc;
    first = k + 1;
  }
  return 0;
}

// The glyph a ligature code is made of when the font lacks it.
int ligatureGlyph(FPFont* font, RawFont* raw, int code) {
  return raw->kind == kRawFontTrueType ? fpFontCodeToGlyphId(font, raw, code) : 0;
}

int glyphOfCode(FPFont* font, RawFont* raw, int code) {
  return raw->kind == kRawFontCIDTrueType ? ttCodeToGlyphId(&raw->tt, font, code) : fpFontCodeToGlyphId(font, raw, code);
}

constexpr int kFiCode = 222, kFlCode = 223, kFCode = 102, kICode = 105, kLCode = 108;

// fi and fl from f and i or l, the second glyph placed at the f's advance.
int ttLigatureGlyph(FPFont* font, RawFont* raw, GlyphOutline* outline, int code) {
  const int f = ligatureGlyph(font, raw, kFCode);
  const int second = ligatureGlyph(font, raw, code == kFiCode ? kICode : kLCode);
  if (f <= 0 || second <= 0) return 0;
  TTPoints fPoints, secondPoints;
  TTCompose compose = {&raw->tt, {}};
  if (int rc = ttCompoundGlyphPath(&compose, f, 0, &fPoints)) return rc;
  if (int rc = ttCompoundGlyphPath(&compose, second, 0, &secondPoints)) return rc;
  const float shift = raw->tt.metrics ? raw->tt.metrics[f].advance : 0;
  for (FPPoint& p : secondPoints.p) p.x += shift;
  fPoints.p.insert(fPoints.p.end(), secondPoints.p.begin(), secondPoints.p.end());
  fPoints.on.insert(fPoints.on.end(), secondPoints.on.begin(), secondPoints.on.end());
  fPoints.end.insert(fPoints.end.end(), secondPoints.end.begin(), secondPoints.end.end());
  outline->advanceX += raw->tt.metrics ? raw->tt.metrics[second].advance : 0;
  return ttGlyphPath(fPoints, outline, {0, 0});
}

}  // namespace

// How far the glyph moves right so that its box starts at its left side
// bearing from the origin, as FreeType places it: hmtx's side bearing less
// the box's left edge that the glyph's header gives (0 for a font whose
// two agree, as they should).
float sideBearingShift(TTTables* tt, int32_t glyph) {
  const TTGlyphData* entry = tt->metrics ? ttGlyphRead(tt, glyph) : nullptr;
  return entry ? tt->metrics[glyph].sideBearing - entry->xMin : 0;
}

int ttGlyphOutline(TTTables* tt, int32_t glyph, GlyphOutline* outline) {
  TTPoints pts;
  TTCompose compose = {tt, {}};
  if (int rc = ttCompoundGlyphPath(&compose, glyph, 0, &pts)) return rc;
  outline->sideBearingX = sideBearingShift(tt, glyph);
  return ttGlyphPath(pts, outline, {-outline->sideBearingX, 0});
}

int fpTrueTypeGlyphPath(FPFont* font, RawFont* raw, GlyphOutline* outline, int code) {
  TTTables* tt = &raw->tt;
  const int glyph = glyphOfCode(font, raw, code);
  if (!tt->metrics || glyph < 0 || glyph >= tt->glyphCount) return 0;
  outline->advanceX = tt->metrics[glyph].advance;
  outline->advanceY = 0;
  outline->sideBearingX = outline->sideBearingY = 0;
  outline->pathNode = nullptr;
  const bool hasData = glyph > 0 && tt->locations && tt->locations[glyph] != -1;
  int rc = 0;
  if (hasData) rc = ttGlyphOutline(tt, glyph, outline);
  else if (code == kFiCode || code == kFlCode) rc = ttLigatureGlyph(font, raw, outline, code);
  outline->penX += outline->advanceX;
  return rc;
}
