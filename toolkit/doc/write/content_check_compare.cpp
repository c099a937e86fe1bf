// Comparing what a list content was written from draws with what that
// content reads back as, item by item, within the writer's precision.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/object_compare.h"
#include "doc/content/extgstate.h"
#include "doc/content/extgstate_alpha.h"
#include "doc/content/image_data.h"
#include "doc/content/path_node.h"
#include "doc/content/text_node.h"
#include "doc/write/content_check.h"
#include "doc/write/content_check_items.h"
#include "doc/write/content_write.h"

namespace {

// Coordinates are written with three places, matrices with four, colour
// components with three; floats add their own rounding, relative to size.
constexpr double kPointTolerance = 0.002;
constexpr double kMatrixTolerance = 0.0002;
constexpr double kColourTolerance = 0.0006;
constexpr double kRelativeTolerance = 2e-6;
// Glyphs are placed again from the written text matrix (four places, five
// significant digits of a scale below 1) and TJ numbers, whose rounding is
// carried into the next number: places stay within a few thousandths of a
// point along a line, and within what adding up each glyph's advance in
// floats loses far out on long lines.
constexpr double kGlyphTolerance = 0.005;
constexpr double kGlyphRelativeTolerance = 1e-5;
// Narrower advances (and none) count as this wide when the additions that
// reached a glyph are counted.
constexpr double kSmallestAdvance = 1;

bool near(double a, double b, double tolerance, double relative = kRelativeTolerance) {
  return std::fabs(a - b) <= tolerance + relative * std::max(std::fabs(a), std::fabs(b));
}

// Glyph places: what adding up advances loses lies along the baseline,
// whatever way it turns, so it is measured against the place's distance.
// The written numbers carry their rounding on, so that they add up to the
// places of the list exactly; read back, each advance added in floats may
// lose half a float's step at the distance reached, and a glyph far out on
// a line is some distance / advance additions from the line's start: the
// loss grows with the square of the distance (a glyph 0.07 point off is
// float rounding at 6,400 points, not a misplaced glyph).
bool placesNear(float ax, float ay, float bx, float by, double advance) {
  // Under a CTM whose products overflow a float, a place is no number on
  // either side: neither lies on the page, and neither can differ.
  if (!std::isfinite(ax + ay) && !std::isfinite(bx + by)) return true;
  const double reach = std::max(std::hypot(double{ax}, double{ay}), std::hypot(double{bx}, double{by}));
  const double additions = reach / std::max(advance, kSmallestAdvance);
  const double relative = kGlyphRelativeTolerance + std::numeric_limits<float>::epsilon() / 2 * additions;
  return std::hypot(double{ax} - bx, double{ay} - by) <= kGlyphTolerance + relative * reach;
}

std::string num(double value) { return cwFixed(value, 4); }

std::string matrixText(const FPMatrix& m) {
  return "[" + num(m.a) + " " + num(m.b) + " " + num(m.c) + " " + num(m.d) + " " + num(m.e) + " " + num(m.f) + "]";
}

bool matricesNear(const FPMatrix& a, const FPMatrix& b) {
  return near(a.a, b.a, kMatrixTolerance) && near(a.b, b.b, kMatrixTolerance) && near(a.c, b.c, kMatrixTolerance) &&
         near(a.d, b.d, kMatrixTolerance) && near(a.e, b.e, kPointTolerance) && near(a.f, b.f, kPointTolerance);
}

std::string colourText(const FPColour& c) {
  std::string text = "space " + std::to_string(c.space) + " (";
  for (int i = 0; i < c.count && i < kColourMaxComponents; ++i) text += (i ? " " : "") + num(c.comps[i]);
  return text + ")";
}

bool sameDict(const FPDict* a, const FPDict* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  FPObj x = {}, y = {};
  x.type = y.type = kObjDict;
  x.v.dict = const_cast<FPDict*>(a);
  y.v.dict = const_cast<FPDict*>(b);
  return fpObjEqual(&x, &y) != 0;
}

bool coloursAgree(const FPColour& a, const FPColour& b) {
  if (a.space != b.space || a.count != b.count) return false;
  for (int i = 0; i < a.count && i < kColourMaxComponents; ++i) {
    if (!near(a.comps[i], b.comps[i], kColourTolerance)) return false;
  }
  if (a.space == kSpacePattern || a.space == kSpaceShade) return sameDict(fpColourInfo(a).patternDict, fpColourInfo(b).patternDict);
  return true;
}

// What the ExtGState dictionaries in force set, the later prevailing.
ExtGStateEntries extGStateInForce(const VisObj* node) {
  ExtGStateEntries merged;
  for (int32_t i = 0; node->extGStack && i <= node->extGDepth; ++i) {
    for (const auto& [key, value] : fpExtGStateEntries(node->extGStack[i])) merged[key] = value;
  }
  return merged;
}

std::string keysOf(const ExtGStateEntries& entries) {
  std::string keys = "[";
  for (const auto& entry : entries) keys += " /" + entry.first;
  return keys + " ]";
}

bool filled(int code) { return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintFill || code == kPaintEOFill; }
bool stroked(int code) {
  return code == kPaintFillStroke || code == kPaintEOFillStroke || code == kPaintStroke ||
         code == kPaintGradientFillStroke || code == kPaintGradientEOFillStroke;
}

const char* kindName(const CheckItem& item) {
  switch (item.kind) {
    case CheckItemKind::kGlyph: return "glyph";
    case CheckItemKind::kPath: return "path";
    case CheckItemKind::kImage: return "image";
    case CheckItemKind::kFormStart: return "form start";
    case CheckItemKind::kFormEnd: return "form end";
    case CheckItemKind::kMark: return "marked content";
  }
  return "?";
}

class Comparer {
 public:
  std::string why;

  bool items(const std::vector<CheckItem>& written, const std::vector<CheckItem>& read) {
    const std::size_t count = std::min(written.size(), read.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (!item(written[i], read[i])) {
        why = "item " + std::to_string(i) + " (" + kindName(written[i]) + "): " + why;
        return false;
      }
    }
    if (written.size() == read.size()) return true;
    const bool more = written.size() > read.size();
    const CheckItem& first = more ? written[count] : read[count];
    why = std::to_string(written.size()) + " items written, " + std::to_string(read.size()) + " read back; the first " +
          (more ? "lost" : "added") + " is item " + std::to_string(count) + " (" + kindName(first) + ")";
    return false;
  }

 private:
  bool differ(const std::string& what, const std::string& written, const std::string& read) {
    why = what + " " + written + " written, " + read + " read back";
    return false;
  }
  bool differ(const std::string& what, double written, double read) { return differ(what, num(written), num(read)); }

  bool item(const CheckItem& a, const CheckItem& b) {
    if (a.kind != b.kind) return differ("kind", kindName(a), kindName(b));
    if (a.clip != b.clip) return differ("clip path (item)", a.clip, b.clip);
    if (a.form != b.form) return differ("form (item)", a.form, b.form);
    if (a.kind == CheckItemKind::kMark) return mark(a, b);
    if (a.node->locked != b.node->locked) return differ("lock", a.node->locked, b.node->locked);
    if (a.kind != CheckItemKind::kFormEnd && !extGStatesAgree(a.node, b.node)) return false;
    switch (a.kind) {
      case CheckItemKind::kGlyph: return glyph(a, b);
      case CheckItemKind::kPath: return path(a, b);
      case CheckItemKind::kImage: return image(a.node, b.node);
      case CheckItemKind::kFormStart: return form(a.node, b.node);
      default: return true;
    }
  }

  bool extGStatesAgree(const VisObj* a, const VisObj* b) {
    const ExtGStateEntries x = extGStateInForce(a), y = extGStateInForce(b);
    if (!fpExtGStateEntriesMatch(x, y)) return differ("ExtGState in force setting", keysOf(x), keysOf(y));
    // Where a soft mask is placed; members of forms take the form's place.
    const FPMatrix maskA = fpVisExtGMaskCtm(a), maskB = fpVisExtGMaskCtm(b);
    if (a->formParent || !fpVisSoftMask(a) || matricesNear(maskA, maskB)) return true;
    return differ("soft mask placement", matrixText(maskA), matrixText(maskB));
  }

  bool colour(const char* what, const FPColour& a, const FPColour& b) {
    return coloursAgree(a, b) || differ(what, colourText(a), colourText(b));
  }

  bool lineStyle(float widthA, int joinA, int capA, float widthB, int joinB, int capB) {
    if (!near(widthA, widthB, kPointTolerance)) return differ("line width", widthA, widthB);
    if (joinA != joinB) return differ("line join", joinA, joinB);
    return capA == capB || differ("line cap", capA, capB);
  }

  // The miter limit counts only where the joins are mitred.
  bool miterLimit(int join, float limitA, float limitB) {
    return join != 0 || near(limitA, limitB, kPointTolerance) || differ("miter limit", limitA, limitB);
  }

  static int modeOf(const VisObj* node) {
    if (fpTextIsInvisible(node)) return 3;
    return fpVisText(node)->renderMode & kTextModeMask;
  }

  bool glyph(const CheckItem& a, const CheckItem& b) {
    const FPCharEntry &x = a.glyph, &y = b.glyph;
    if (x.code != y.code) return differ("code", x.code, y.code);
    const double advance = std::hypot(double{x.x1} - x.x0, double{x.y1} - x.y0);
    if (!placesNear(x.x0, x.y0, y.x0, y.y0, advance) || !placesNear(x.x1, x.y1, y.x1, y.y1, advance))
      return differ("place", num(x.x0) + "," + num(x.y0) + "-" + num(x.x1) + "," + num(x.y1),
                    num(y.x0) + "," + num(y.y0) + "-" + num(y.x1) + "," + num(y.y1));
    const VisText *s = fpVisText(a.node), *t = fpVisText(b.node);
    if (s->font != t->font) return differ("font", "one", "another");
    const int mode = modeOf(a.node);
    if (mode != modeOf(b.node)) return differ("render mode", mode, modeOf(b.node));
    if (a.sameClipRun != b.sameClipRun) return differ("clip run continued", a.sameClipRun, b.sameClipRun);
    if (fpTextIsFilled(a.node) && !colour("fill", s->fill, t->fill)) return false;
    if (!fpTextIsStroked(a.node) || mode == 3) return true;
    if (!colour("stroke", s->stroke, t->stroke)) return false;
    return lineStyle(s->lineWidth, s->lineJoin, s->lineCap, t->lineWidth, t->lineJoin, t->lineCap) &&
           miterLimit(s->lineJoin, fpTextGetMiterLimit(a.node), fpTextGetMiterLimit(b.node));
  }

  bool segments(const VisObj* a, const VisObj* b) {
    const CheckSegments x = checkSegments(a), y = checkSegments(b);
    if (x.ops != y.ops) return differ("segments", x.ops, y.ops);
    for (std::size_t i = 0; i < x.points.size(); ++i) {
      const FPPoint &p = x.points[i], &q = y.points[i];
      if (!near(p.x, q.x, kPointTolerance) || !near(p.y, q.y, kPointTolerance))
        return differ("point " + std::to_string(i), num(p.x) + "," + num(p.y), num(q.x) + "," + num(q.y));
    }
    return true;
  }

  bool path(const CheckItem& x, const CheckItem& y) {
    const VisObj *a = x.node, *b = y.node;
    const VisPath *p = fpVisPath(a), *q = fpVisPath(b);
    const int code = x.paintCode;
    if (code != y.paintCode) return differ("paint code", code, y.paintCode);
    if (!segments(a, b)) return false;
    // A drawn page's shaded path keeps the fill it was read with as its paint.
    const FPColour& fill = fpPathIsClipPainted(p->paintCode) ? p->paint : p->fill;
    if (filled(code) && !colour("fill", fill, q->fill)) return false;
    if (fpPathIsClipPainted(code) && !colour("paint", p->paint, q->paint)) return false;
    if (code == kPaintShading && !colour("shading", fill, q->fill)) return false;
    if ((code == kPaintShading || p->paint.space == kSpaceShade) && !matricesNear(p->ctm, q->ctm))
      return differ("shading matrix", matrixText(p->ctm), matrixText(q->ctm));
    if (!stroked(code)) return true;
    const bool patterned = p->stroke.space == kSpacePattern && p->paint.space != kSpaceUnset;
    if (!colour("stroke", patterned ? p->paint : p->stroke, q->stroke)) return false;
    return lineStyle(p->lineWidth, p->lineJoin, p->lineCap, q->lineWidth, q->lineJoin, q->lineCap) &&
           miterLimit(p->lineJoin, fpPathGetMiterLimit(a), fpPathGetMiterLimit(b));
  }

  bool samples(const VisObj* a, const VisObj* b) {
    uint8_t* x = fpImageCopyUndecoded(a);
    uint8_t* y = fpImageCopyUndecoded(b);
    const uint32_t lengthA = fpVisImage(a)->dataLength, lengthB = fpVisImage(b)->dataLength;
    bool same = lengthA == lengthB && (lengthA == 0 || (x && y && std::memcmp(x, y, lengthA) == 0));
    std::free(x);
    std::free(y);
    return same || differ("inline samples: bytes", lengthA, lengthB);
  }

  bool image(const VisObj* a, const VisObj* b) {
    if (a->kind != b->kind) return differ("image kind", a->kind, b->kind);
    const FPImageInfo &x = fpVisImage(a)->info, &y = fpVisImage(b)->info;
    if (!matricesNear(x.ctm, y.ctm)) return differ("matrix", matrixText(x.ctm), matrixText(y.ctm));
    if (x.width != y.width || x.height != y.height)
      return differ("size", std::to_string(x.width) + "x" + std::to_string(x.height),
                    std::to_string(y.width) + "x" + std::to_string(y.height));
    if (x.bitsPerComponent != y.bitsPerComponent) return differ("bits", x.bitsPerComponent, y.bitsPerComponent);
    if (x.imageMask != y.imageMask) return differ("mask", x.imageMask, y.imageMask);
    if (x.imageMask) {
      if (!colour("stencil colour", x.stencilColour, y.stencilColour)) return false;
    } else if (x.colour.space != y.colour.space || x.colour.count != y.colour.count) {
      return differ("colour space", colourText(x.colour), colourText(y.colour));
    }
    if (x.decodeCount != y.decodeCount) return differ("decode values", x.decodeCount, y.decodeCount);
    for (int i = 0; i < x.decodeCount && i < kImageMaxDecodeValues; ++i) {
      if (!near(x.decode[i], y.decode[i], kColourTolerance)) return differ("decode value", x.decode[i], y.decode[i]);
    }
    if (a->kind == kVisInlineImage) return samples(a, b);
    return fpVisImage(a)->xobjectStream == fpVisImage(b)->xobjectStream || differ("XObject", "one", "another");
  }

  bool form(const VisObj* a, const VisObj* b) {
    const VisForm *f = fpVisForm(a), *g = fpVisForm(b);
    if (f->formStream != g->formStream) return differ("form stream", "one", "another");
    // A changed form's members are written into its stream in page space.
    if (f->modified || matricesNear(f->invokeMatrix, g->invokeMatrix)) return true;
    return differ("placement", matrixText(f->invokeMatrix), matrixText(g->invokeMatrix));
  }

  static std::string tagText(const CheckItem& item) {
    if (!item.node || item.nodeKind == kVisEMC) return "";
    const FPObj& tag = item.node->tag;
    return tag.type == kObjName ? tag.v.name->text : "(not a name)";
  }

  bool mark(const CheckItem& a, const CheckItem& b) {
    if (a.nodeKind != b.nodeKind) return differ("operator kind", a.nodeKind, b.nodeKind);
    return tagText(a) == tagText(b) || differ("tag", tagText(a), tagText(b));
  }
};

}  // namespace

int fpVisListCompareWritten(const VisObj* written, const VisObj* readBack) {
  Comparer comparer;
  if (comparer.items(checkItems(written), checkItems(readBack))) return 0;
  return trvSetError(kErrMismatch, "Written content differs: %s", comparer.why.c_str());
}
