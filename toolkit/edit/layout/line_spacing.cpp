/*
 * Recovers a line's character and word spacing from where its characters stand, turns offsets from
 * the baseline into rises, and places characters again one after another. fpTLComputeSpacing takes
 * neighbours pair by pair through textSpaceGap, which has tlPenEnd try out the placing, and
 * divides each gap between the two spacings. Character spacings are gathered, and a blank's word
 * spacings recorded, before they are overwritten, so that undo gets the earlier values.
 * fpTLSpreadWordSpacing lends word spacing to non-blanks, and fpTLClearWordSpacing takes it away
 * again.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/work_counter.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_props.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/undo/text_layout_undo.h"
#include "fonts/font/font_record.h"
#include "fonts/font/text_widths.h"

namespace {

// The payload of this undo record is two floats, sourceWordSpacing and then wordSpacing.
constexpr int32_t kUndoWordSpacing = 0x8014;

// Reads the first glyph alone, which is enough for the single-glyph nodes a line holds; a node
// without glyphs must not come here.
int codeOf(const VisObj* node) { return static_cast<int>(fpVisText(node)->glyphs->entries[0].code); }

// A blank that takes word spacing where it is placed: its font's space, or
// the soft space.
bool takesWordSpacing(const VisObj* node) {
  const int code = codeOf(node);
  if (code == kTLSoftSpace) return true;
  return code == 32 && fpFontCodeTakesWordSpacing(fpVisText(node)->font, code);
}

bool isBlankCode(const VisObj* node) { return codeOf(node) == 32 || codeOf(node) == kTLSoftSpace; }

// When the document has no select nothing is recorded, yet the caller's change still goes ahead.
void recordUndo(TLine* line, VisObj* node, const void* payload, std::size_t length, int32_t kind) {
  FPSelect* select = line->page->doc->select;
  if (select) fpTLUndoSave(select, node, payload, length, kind, line->page->index);
}

struct Sums {
  float charWidth = 0, blankWidth = 0, charExtra = 0, wordExtra = 0;
};

bool writesVertically(const VisObj* node) {
  const FPFont* font = fpVisText(node)->font;
  return font && font->vertical;
}

}  // namespace

// Finds the pen's end by a trial placing: fpTextPlaceGlyphs advances the copy `end`, while the
// glyph places, quads and box it may touch in the node are saved first and put back after.
FPMatrix tlPenEnd(VisObj* a) {
  VisText* text = fpVisText(a);
  FPCharString* glyphs = text->glyphs;
  const std::vector<FPCharEntry> places(glyphs->entries, glyphs->entries + glyphs->count);
  const FPQuad quad = a->quad, runQuad = text->runQuad;
  const FPRect bbox = a->bbox;
  FPMatrix end = text->textMatrix;
  fpTextPlaceGlyphs(a, &end);
  std::copy(places.begin(), places.end(), glyphs->entries);
  a->quad = quad;
  a->bbox = bbox;
  text->runQuad = runQuad;
  return end;
}

namespace {

// In node a's text space, along its writing direction: the distance from
// where a's pen ends (a's spacing being 0) to where b's starts, and a's
// own advance, both in text-state units.
bool textSpaceGap(VisObj* a, const VisObj* b, float* gap, float* width) {
  const VisText* text = fpVisText(a);
  FPMatrix inverse;
  // A matrix without an inverse gives no text space to measure in; the caller then skips the pair
  // and leaves the node's spacing alone.
  if (calcInverseMatrix(&inverse, &text->textMatrix) != 0) return false;
  const FPMatrix end = tlPenEnd(a);
  float ex, ey, bx, by;
  fpMatrixTransformXY(&ex, &ey, &inverse, end.e, end.f);
  fpMatrixTransformXY(&bx, &by, &inverse, fpVisText(b)->textMatrix.e, fpVisText(b)->textMatrix.f);
  // With font size 10, a pen ending at x 0.5 and a next character at 0.6 give width 5 and gap 1;
  // overlapping characters give a negative gap when writing runs along x.
  const bool vertical = writesVertically(a);
  *gap = (vertical ? by - ey : bx - ex) * text->fontSize;
  *width = std::fabs(vertical ? ey : ex) * text->fontSize;
  return true;
}

}  // namespace

void fpTLComputeSpacing(TLine* line) {
  if (!line) return;
  std::vector<TLSpacingEntry> changed;
  Sums sums;
  float lastCharGap = 0;
  // The last character has no neighbour to measure against, so its spacing stays as it was.
  for (int32_t j = 0; j + 1 < line->count; ++j) {
    VisObj* node = line->nodes[j];
    VisText* text = fpVisText(node);
    float gap = 0, width = 0;
    if (!textSpaceGap(node, line->nodes[j + 1], &gap, &width)) continue;
    (isBlankCode(node) ? sums.blankWidth : sums.charWidth) += width;
    // The width is already summed, so a character without a gap still counts in the squeeze;
    // lastCharGap also keeps its value.
    if (std::fabs(gap) < 0.0001f) continue;
    changed.push_back({text->charSpacing, text->sourceCharSpacing, node});
    // A blank's gap holds both spacings: after a letter gap of 0.2, a blank gap of 1.5 becomes
    // charSpacing 0.2 and wordSpacing 1.3.
    if (takesWordSpacing(node)) {
      const float words[2] = {text->sourceWordSpacing, text->wordSpacing};
      recordUndo(line, node, words, sizeof words, kUndoWordSpacing);
      text->charSpacing = lastCharGap;
      text->wordSpacing = gap - lastCharGap;
      sums.wordExtra += gap - lastCharGap;
      sums.charExtra += lastCharGap;
    } else {
      text->charSpacing = gap;
      text->wordSpacing = 0;
      lastCharGap = gap;
      sums.charExtra += gap;
    }
  }
  if (!changed.empty())
    fpTLUndoSaveSpacing(line->page->doc->select, changed.data(), static_cast<int32_t>(changed.size()), line->page->index);
  // Avoids dividing by zero and leaves both squeezes as they were. Otherwise a width of 50 with 5
  // extra gives charSqueeze 1.1.
  if (sums.charWidth < 0.0001f) return;
  line->charSqueeze = (sums.charWidth + sums.charExtra) / sums.charWidth;
  line->wordSqueeze = sums.blankWidth > 0 ? (sums.blankWidth + sums.wordExtra) / sums.blankWidth : 1;
}

// Takes the translation alone from `m`, so each character keeps its own scale and slant;
// fpTextPlaceGlyphs moves `m` on to the next start. A negative index counts as 0.
void fpTLPlaceFrom(TLine* line, int32_t index, FPMatrix m) {
  for (int32_t i = index < 0 ? 0 : index; line && i < line->count; ++i) {
    VisText* text = fpVisText(line->nodes[i]);
    text->textMatrix.e = m.e;
    text->textMatrix.f = m.f;
    text->kernPlaced = 0;  // its place is the editor's now, not the source's
    trvWorkAdd(1);
    m = text->textMatrix;
    fpTextPlaceGlyphs(line->nodes[i], &m);
  }
}

// A character standing off the line's baseline gets its matrix on the
// baseline and the difference as its rise: it stays where it is drawn (it
// is not placed again, which would round its places).
void fpTLDetectRise(TLine* line) {
  if (!line || line->count == 0) return;
  const FPMatrix first = fpVisText(line->nodes[0])->textMatrix;
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &first) != 0) return;
  float prevSize = 0;
  for (int32_t i = 0; i < line->count; ++i) {
    VisObj* node = line->nodes[i];
    VisText* text = fpVisText(node);
    if (writesVertically(node)) continue;
    float x, y;
    fpMatrixTransformXY(&x, &y, &inverse, text->textMatrix.e, text->textMatrix.f);
    // y is measured in the first character's text space, so its c and d turn it into a length:
    // with c 0, d 12 and y 0.25 the rise grows by 3, and f drops by 3 below.
    const float rise = text->baselineShift + (y < 0 ? -1.0f : 1.0f) * std::hypot(first.c * y, first.d * y);
    if (std::fabs(rise) < 0.0001f) {
      prevSize = text->textHeight;
      continue;
    }
    if (std::fabs(y) >= 0.0001f) {
      // Placed from the new matrix with the rise, the glyph lands where it
      // stands: its places are kept as they are.
      text->textMatrix.e -= first.c * y;
      text->textMatrix.f -= first.d * y;
      text->baselineShift = rise;
    }
    // prevSize stays at the full size after a mark, so in sizes 12, 8, 8 both small characters are
    // marked, not just the first.
    if (prevSize - text->textHeight > 1 && !fpVisGetProperty(node, "SuperScript"))
      fpVisSetIntProperty(line->page->doc, node, "SuperScript", rise >= 0 ? 1 : -1);
    else
      prevSize = text->textHeight;
  }
}

// The first pass finds the earliest word spacing that is not near 0, for characters standing
// before any blank; the second carries each blank's value on to the non-blanks after it.
void fpTLSpreadWordSpacing(TLine* first) {
  float w = 0;
  for (TLine* line = first; line && w == 0; line = line->next)
    for (int32_t i = 0; i < line->count; ++i)
      if (std::fabs(fpVisText(line->nodes[i])->wordSpacing) >= 0.0001f) {
        w = fpVisText(line->nodes[i])->wordSpacing;
        break;
      }
  for (TLine* line = first; line; line = line->next) {
    for (int32_t i = 0; i < line->count; ++i) {
      VisText* text = fpVisText(line->nodes[i]);
      const int u = fpTLGetCharCodeAtPos(line, i);
      const bool blank = u == 32 || u == kTLSoftSpace;
      // fpTLComputeSpacing does not measure a blank at the line's end, so a 0 there takes the
      // carried value instead of replacing it.
      if (blank && i == line->count - 1 && text->wordSpacing == 0)
        text->wordSpacing = w;
      else if (blank)
        w = text->wordSpacing;
      else if (std::fabs(text->wordSpacing) < 0.0001f)
        text->wordSpacing = w;
    }
  }
}

// A blank at a line's end that fpTLSpreadWordSpacing filled keeps its value.
void fpTLClearWordSpacing(TLine* first) {
  for (TLine* line = first; line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i) {
      const int u = fpTLGetCharCodeAtPos(line, i);
      if (u != 32 && u != kTLSoftSpace) fpVisText(line->nodes[i])->wordSpacing = 0;
    }
}
