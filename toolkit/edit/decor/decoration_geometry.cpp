/*
 * Measures text nodes in a frame where their baseline runs level. A point is turned by minus the
 * text matrix's angle, compared or shifted there, and turned back by the same angle. Extents and
 * baselines come out in the level frame, so results taken with different angles are not
 * comparable.
 */
#include <cmath>

#include "core/geometry/matrix.h"
#include "edit/decor/decoration_internal.h"
#include "fonts/encoding/font_unicode.h"

double tdTextAngle(const VisObj* node) { return fpMatrixAngle(&fpVisText(node)->textMatrix); }

// For text running straight up (angle pi/2) the point (0, 10) becomes (10, 0): distance along the
// baseline becomes x.
FPPoint tdUpright(FPPoint p, double angle) { return tdTurnBack(p, -angle); }

FPPoint tdTurnBack(FPPoint p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

float tdAverageSize(VisObj* const* nodes, int count) {
  double sum = 0, glyphs = 0;
  for (int i = 0; i < count; ++i) {
    if (nodes[i]->kind != kVisText) continue;
    const VisText* text = fpVisText(nodes[i]);
    const int n = text->glyphs ? text->glyphs->count : 0;
    // Weighting by glyphs keeps short nodes from dominating: nine glyphs at 10 and one at 20 give
    // 110 / 10 = 11.
    sum += static_cast<double>(text->textHeight) * n;
    glyphs += n;
  }
  return glyphs > 0 ? static_cast<float>(sum / glyphs) : 0;
}

void tdUprightExtent(const VisObj* node, double angle, FPPoint* start, FPPoint* end) {
  const VisText* text = fpVisText(node);
  const FPPoint left = tdUpright(text->runQuad.p[0], angle);
  const FPPoint right = tdUpright(text->runQuad.p[3], angle);
  float y = left.y;
  if (text->glyphs && text->glyphs->count > 0) {
    const FPCharEntry& first = text->glyphs->entries[0];
    // Only the height comes from the first glyph's origin; x stays the quad's. Without glyphs the
    // left corner's height serves.
    y = tdUpright({first.x0, first.y0}, angle).y;
  }
  *start = {left.x, y};
  *end = {right.x, y};
}

float tdUprightBaseline(const VisObj* node, double angle) {
  const VisText* text = fpVisText(node);
  return tdUpright({text->textMatrix.e, text->textMatrix.f}, angle).y;
}

int tdIsSpace(const VisObj* node) {
  const VisText* text = fpVisText(node);
  if (!text->font || !text->glyphs || text->glyphs->count != 1) return 0;
  const int space = fpFontUnicodeToCode(text->font, 32);
  // The sign test comes before the cast, which would turn a negative code into a large unsigned
  // one.
  return space >= 0 && static_cast<uint32_t>(space) == text->glyphs->entries[0].code ? 1 : 0;
}
