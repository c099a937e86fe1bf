#include "doc/content/text_layout.h"

#include <cmath>
#include <vector>

#include "core/objects/char_string_alloc.h"
#include "core/objects/char_string_ops.h"
#include "core/geometry/matrix.h"
#include "core/objects/object_access.h"
#include "core/geometry/quad.h"
#include "core/geometry/transform.h"
#include "doc/content/text_node.h"
#include "fonts/cmap/cid_vertical.h"
#include "fonts/font/text_widths.h"
#include "fonts/font/font_record.h"
#include "fonts/encoding/font_unicode.h"

namespace {

struct Spacing {
  FPFont* font;
  float charSpacing;
  float wordSpacing;
  float size;
  bool spaceCodeToo;  // the word spacing also applies to 0xFFFE
};

// Spacing is in text-space units and widths in glyph units: spacing / size
// brings it to the units of the rendering matrix. A size of 0 gives that
// matrix no extent, so the spacing stays undivided rather than infinite.
float perSize(float spacing, float size) { return size == 0 ? spacing : spacing / size; }

float spacingOf(const Spacing& s, int code) {
  bool word = fpFontCodeTakesWordSpacing(s.font, code) || (s.spaceCodeToo && code == kDeletedCharCode);
  return s.charSpacing + (word ? s.wordSpacing : 0);
}

float fontScale(const FPFont* font, int index) {
  if (!font) return 0.001f;
  return index == 0 ? font->fontMatrix.a : font->fontMatrix.d;
}

// (x, y) of text space mapped by `m` from the text position `pen`, worked
// out in doubles: far out on a long line the float sums and products would
// each lose hundredths of a point, and a line shown in pieces would lose
// them otherwise than whole.
TextPen mapped(const FPMatrix& m, const TextPen& pen, double x, double y) {
  return {double{m.a} * x + double{m.c} * y + pen.x, double{m.b} * x + double{m.d} * y + pen.y};
}

void placeAt(float* outX, float* outY, const FPMatrix& m, const TextPen& pen, double x, double y) {
  const TextPen point = mapped(m, pen, x, y);
  *outX = static_cast<float>(point.x);
  *outY = static_cast<float>(point.y);
}

// Places the entries that are not unplaced with `m` from `pen`; returns the
// advance over them and sets `*lastGap` to the last one's spacing per size.
double placeEntries(FPCharString* codes, const FPMatrix& m, const TextPen& pen, const Spacing& s, float* lastGap) {
  const double scale = fontScale(s.font, 0);
  double widths = 0, spacings = 0;
  *lastGap = 0;
  auto advance = [&] { return scale * widths + (s.size == 0 ? spacings : spacings / s.size); };
  for (int32_t i = 0; codes && i < codes->count; ++i) {
    FPCharEntry& entry = codes->entries[i];
    if (fpTextBBoxIsUnset(&entry)) continue;
    const float width = fpFontCharWidthOrDefault(s.font, entry.code);
    const float spacing = spacingOf(s, entry.code);
    const double x = advance();
    placeAt(&entry.x0, &entry.y0, m, pen, x, 0);
    placeAt(&entry.x1, &entry.y1, m, pen, x + scale * width, 0);
    widths += width;
    spacings += spacing;
    *lastGap = perSize(spacing, s.size);
  }
  return advance();
}

// The same down the page for a vertical font: the pen moves by each glyph's
// vertical advance and spacing (the returned advance is along y, negative
// going down), and each glyph is drawn with its vertical origin at the pen,
// so its start point is the pen less that origin and its end point lies
// its horizontal width to the right.
double placeVertically(FPCharString* codes, const FPMatrix& m, const TextPen& start, const Spacing& s, float* lastGap) {
  const double scaleX = fontScale(s.font, 0), scaleY = fontScale(s.font, 3);
  double pen = 0;
  *lastGap = 0;
  for (int32_t i = 0; codes && i < codes->count; ++i) {
    FPCharEntry& entry = codes->entries[i];
    if (fpTextBBoxIsUnset(&entry)) continue;
    const FPVerticalMetrics metrics = fpFontVerticalMetrics(s.font, entry.code);
    float width = fpFontCharWidthOrDefault(s.font, entry.code);
    float spacing = perSize(spacingOf(s, entry.code), s.size);
    const double x = -scaleX * metrics.vx, y = pen - scaleY * metrics.vy;
    placeAt(&entry.x0, &entry.y0, m, start, x, y);
    placeAt(&entry.x1, &entry.y1, m, start, x + scaleX * width, y);
    pen += scaleY * metrics.w1 + spacing;
    *lastGap = spacing;
  }
  return pen;
}

bool writesVertically(const FPFont* font) { return font && font->vertical; }

double place(FPCharString* codes, const FPMatrix& m, const TextPen& pen, const Spacing& s, float* lastGap) {
  return writesVertically(s.font) ? placeVertically(codes, m, pen, s, lastGap) : placeEntries(codes, m, pen, s, lastGap);
}

// Where a run of advance `e` from `pen` ends: along the baseline, or down
// the page for a vertical font.
TextPen runEnd(const FPMatrix& m, const TextPen& pen, const FPFont* font, double e) {
  return writesVertically(font) ? mapped(m, pen, 0, e) : mapped(m, pen, e, 0);
}

void transformPoint(FPPoint* out, const FPMatrix& m, const FPPoint& p) { fpMatrixTransformXY(&out->x, &out->y, &m, p.x, p.y); }

// The top of a run in glyph units: one em of 1000 units, but a Type 3
// font's glyph units are its own, so its runs reach its box's top.
float runTop(const FPFont* font) {
  return font && (font->kind & kFontType3) && font->box.top > font->box.bottom ? font->box.top : 1000;
}

// The corners of a run of advance `e` under `m`, from the font's descent to
// one em above the baseline; for a vertical font, one em wide about the
// pen's path from its start down to `e`.
void runQuad(FPQuad* quad, const FPMatrix& m, const FPFont* font, float e) {
  float scale = fontScale(font, 3);
  float d = scale * (font ? font->box.bottom : 0), h = scale * runTop(font);
  FPPoint corners[4] = {{0, d}, {0, h}, {e, h}, {e, d}};
  if (writesVertically(font)) {
    const float half = fontScale(font, 0) * 500;
    corners[0] = {-half, e};
    corners[1] = {-half, 0};
    corners[2] = {half, 0};
    corners[3] = {half, e};
  }
  for (int i = 0; i < 4; ++i) transformPoint(&quad->p[i], m, corners[i]);
}

// The space code and its whole width for synthetic spaces: 270 units when
// the font has no space or it has no width; 0xFFFE when it has no space.
void spaceOf(FPFont* font, int* code, int* width) {
  *code = fpFontUnicodeToCode(font, 32);
  *width = *code >= 0 ? fpTruncateToInt(fpFontCharWidthOrDefault(font, *code)) : 0;
  if (*code < 0 || *width == 0) *width = 270;
  if (*code < 0) *code = kDeletedCharCode;
}

FPCharEntry unplacedEntry(int code) {
  FPCharEntry entry = {};
  entry.code = static_cast<uint16_t>(code);
  glyphSetUnset(&entry);
  return entry;
}

}  // namespace

int fpTextLayoutRun(FPPage* page, FPQuad* quad, FPCharString* codes, TextPen* end) {
  const GState& gs = page->gstate;
  Spacing spacing = {gs.font, gs.charSpacing, gs.wordSpacing, gs.fontSize, false};
  float lastGap = 0;
  const TextPen pen = fpTextPen(&gs);
  const double advance = place(codes, gs.renderMatrix, pen, spacing, &lastGap);
  *end = runEnd(gs.renderMatrix, pen, gs.font, advance);
  runQuad(quad, gs.renderMatrix, gs.font, static_cast<float>(advance - lastGap));
  return 0;
}

void fpTextPlaceGlyphs(VisObj* node, FPMatrix* matrix) {
  VisText* text = fpVisText(node);
  FPMatrix shifted = *matrix;
  double angle = -fpMatrixAngle(&text->textMatrix);
  shifted.e += text->baselineShift * static_cast<float>(std::sin(angle));
  shifted.f += text->baselineShift * static_cast<float>(std::cos(angle));
  Spacing spacing = {text->font, text->charSpacing, text->wordSpacing, text->fontSize, true};
  float lastGap = 0;
  const double advance = place(text->glyphs, shifted, {shifted.e, shifted.f}, spacing, &lastGap);
  runQuad(&text->runQuad, shifted, text->font, static_cast<float>(advance - lastGap));
  const TextPen end = runEnd(*matrix, {matrix->e, matrix->f}, text->font, advance);
  matrix->e = static_cast<float>(end.x);
  matrix->f = static_cast<float>(end.y);
  node->quad = text->runQuad;
  fpQuadBBox(&node->bbox, &node->quad);
}

namespace {

// The spacings as whole thousandths of the font size.
struct SpacingGaps {
  int32_t charGap, wordGap;
};

SpacingGaps spacingGaps(float charSpacing, float wordSpacing, float fontSize) {
  // A size of (nearly) 0 would make every gap infinite.
  const float size = std::fabs(fontSize) < 0.0001f ? 0.1f : fontSize;
  return {fpTruncateToInt(charSpacing * 1000 / size), fpTruncateToInt(wordSpacing * 1000 / size)};
}

int64_t gapAfter(FPFont* font, int code, const SpacingGaps& gaps) {
  return gaps.charGap + (fpFontCodeTakesWordSpacing(font, code) ? int64_t{gaps.wordGap} : 0);
}

// A space the gaps make already: one that the spacings shrink below 10 units.
bool dropsSpace(FPFont* font, int code, int spaceCode, const SpacingGaps& gaps) {
  return code == 32 && spaceCode == 32 &&
         gapAfter(font, code, gaps) + fpTruncateToInt(fpFontCharWidthOrDefault(font, 32) + 0.5f) < 10;
}

}  // namespace

bool fpTextDropsSpace(FPFont* font, int code, float charSpacing, float wordSpacing, float size) {
  if (code != 32 || !font || font->substitutedMetrics) return false;
  int spaceCode = 0, spaceWidth = 0;
  spaceOf(font, &spaceCode, &spaceWidth);
  return dropsSpace(font, code, spaceCode, spacingGaps(charSpacing, wordSpacing, size));
}

FPCharString* fpTextInsertSpaces(FPPage* page, FPCharString* codes) {
  const GState& gs = page->gstate;
  FPFont* font = gs.font;
  if (!codes || codes->count < 2 || !font || font->substitutedMetrics) return codes;
  int spaceCode = 0, spaceWidth = 0;
  spaceOf(font, &spaceCode, &spaceWidth);
  const SpacingGaps gaps = spacingGaps(gs.charSpacing, gs.wordSpacing, gs.fontSize);
  // What the spacing does to code i: drops it (a space the gaps make
  // already), or puts the returned space code after it; -1 for neither.
  auto edit = [&](int32_t i, bool* drop) {
    const FPCharEntry& entry = codes->entries[i];
    const int64_t gap = gapAfter(font, entry.code, gaps);
    *drop = dropsSpace(font, entry.code, spaceCode, gaps);
    if (*drop || i + 1 >= codes->count || spaceWidth >= gap) return -1;
    return 2 * int64_t{spaceWidth} < gap ? static_cast<int>(kTextGapCode) : spaceCode;
  };
  // Most strings need nothing: they are given back without a copy.
  int32_t first = 0;
  bool drop = false;
  int after = -1;
  for (; first < codes->count; ++first)
    if ((after = edit(first, &drop)) >= 0 || drop) break;
  if (first == codes->count) return codes;
  if (first > kTextSpacedMaxCount) return codes;
  std::vector<FPCharEntry> spaced(codes->entries, codes->entries + first);
  for (int32_t i = first; i < codes->count; ++i) {
    if (i > first) after = edit(i, &drop);
    if (drop) continue;
    spaced.push_back(codes->entries[i]);
    if (after >= 0) spaced.push_back(unplacedEntry(after));
    if (spaced.size() > static_cast<std::size_t>(kTextSpacedMaxCount)) return codes;
  }
  return fpCharStringDup(page->chain, spaced.data(), static_cast<int32_t>(spaced.size()));
}

FPCharString* fpCharStringJoin(FPPage* page, const FPCharString* first, const FPCharString* second) {
  if (!first || !second) return nullptr;
  FPCharString* joined = fpCharStringAlloc(page->chain, first->count + second->count);
  if (!joined) return nullptr;
  fpCharStringCopyEntries(joined->entries, first->entries, first->count);
  fpCharStringCopyEntries(joined->entries + first->count, second->entries, second->count);
  return joined;
}
