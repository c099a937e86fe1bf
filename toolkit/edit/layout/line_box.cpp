/*
 * Works out where a line stands and answers questions of place from it. fpTLLineUpdateBox merges
 * the characters' quads into the line's quad and extent, both in page space, then derives the
 * upright box that the caret and hit tests read. It also grows dirtyRect, which
 * fpTLLineTakeRedrawRect hands out and starts afresh. An empty line has no quads to merge, so its
 * baseline, size and left limit must be set before the update.
 */
#include <algorithm>

#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "edit/decor/text_decoration.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "fonts/encoding/font_unicode.h"

namespace {

// Control characters come back as their own code, so a paragraph end (10) counts as blank here
// too.
bool isBlank(TLine* line, int32_t i) {
  const int u = fpTLGetCharCodeAtPos(line, i);
  return u <= 32 || u == kTLSoftSpace;
}

// A character without width (a blank made for the gap after a word) has
// no direction of its own: its quad reads as level, and merged into the
// box of a turned line it would make that box level too.
bool hasWidth(const FPQuad& q) { return q.p[3].x != q.p[0].x || q.p[3].y != q.p[0].y; }

// Gives an empty line a box without width at its left limit, 1.2 times its size high: baseline 700
// and size 10 give 698 to 710. Baseline and limit are upright values, hence the turn to page space
// before storing.
void emptyLineQuad(TLine* line) {
  const float bottom = line->baseline - 0.2f * line->size;
  FPRect r = {bottom + 1.2f * line->size, line->leftLimit, bottom, line->leftLimit};
  tlRectToPage(line->page, &r);
  fpQuadFromRect(&line->quad, &r);
  line->extent = r;
}

// The quad's lower edge moves down by a tenth of its height, measured
// upright, so descenders stay inside.
void lowerBottomEdge(FPQuad* q) {
  const double angle = fpQuadAngle(q);
  fpQuadRotate(q, -angle, 0, 0);
  const float drop = (q->p[1].y - q->p[0].y) / 10;
  q->p[0].y -= drop;
  q->p[3].y -= drop;
  fpQuadRotate(q, angle, 0, 0);
}

// Only the last character may carry the flag. The others are cleared on each update, since a blank
// that was last may have text after it now.
void setExcludeFlags(TLine* line) {
  for (int32_t i = 0; i + 1 < line->count; ++i) line->nodes[i]->excluded &= static_cast<uint8_t>(~kVisExcluded);
  VisObj* last = line->nodes[line->count - 1];
  const VisText* text = fpVisText(last);
  const bool blank = !fpTLIsControlChar(last) && fpFontCodeIsSpace(text->font, static_cast<int>(text->glyphs->entries[0].code));
  if (blank)
    last->excluded |= kVisExcluded;
  else
    last->excluded &= static_cast<uint8_t>(~kVisExcluded);
}

}  // namespace

void fpTLLineUpdateBox(TLine* line) {
  if (!line) return;
  if (line->count == 0) {
    emptyLineQuad(line);
  } else {
    // Trailing blanks stay out of the quad, but character 0 is always in it, so a line of blanks
    // still has a place.
    int32_t visible = line->count - 1;
    while (visible > 0 && isBlank(line, visible)) --visible;
    FPQuad q = line->nodes[0]->quad;
    for (int32_t i = 1; i <= visible; ++i)
      if (hasWidth(line->nodes[i]->quad)) fpQuadMerge(&q, &q, &line->nodes[i]->quad);
    // The extent also takes in the trailing blanks, which the quad and the box leave out.
    FPQuad all = q;
    for (int32_t i = visible + 1; i < line->count; ++i) fpQuadMerge(&all, &all, &line->nodes[i]->quad);
    lowerBottomEdge(&q);
    line->quad = q;
    fpQuadBBox(&line->extent, &all);
    setExcludeFlags(line);
  }
  FPRect box;
  fpQuadBBox(&box, &line->quad);
  tlRectToUpright(line->page, &box);
  line->box = box;
  // A union, not a copy: the place the line held before the change must be redrawn as well.
  fpRectUnionNonNull(&line->dirtyRect, &line->dirtyRect, &line->extent);
}

const FPRect* fpTLLineGetBox(const TLine* line) { return line ? &line->box : nullptr; }

// The sides are the line's limits, not its text, so the result differs from line->extent.
void fpTLLineGetExtent(const TLine* line, FPRect* out) {
  *out = {line->box.top, line->leftLimit, line->box.bottom, line->rightLimit};
}

namespace {

bool hasDecoration(const TLine* line) {
  for (int32_t i = 0; i < line->count; ++i)
    if (fpTDHasAny(fpTDOfNode(line->nodes[i]))) return true;
  return false;
}

}  // namespace

// A decorated line is redrawn half its height further above and below, for
// lines drawn beside its text.
void fpTLLineTakeRedrawRect(TLine* line, FPRect* out) {
  FPRect dirty = line->dirtyRect;
  tlRectToUpright(line->page, &dirty);
  FPRect extent;
  fpTLLineGetExtent(line, &extent);
  *out = extent;
  fpRectUnionNonNull(out, &dirty, &extent);
  if (line->count > 0) {
    // The last character may reach beyond the right limit, so the redraw must follow it there.
    FPRect last = line->nodes[line->count - 1]->bbox;
    tlRectToUpright(line->page, &last);
    out->right = std::max(out->right, last.right);
  }
  if (hasDecoration(line)) {
    const float half = (out->top - out->bottom) / 2;
    out->top += half;
    out->bottom -= half;
  }
  line->dirtyRect = line->extent;
}

namespace {

float visibleMaxSize(TLine* line) {
  float size = 0;
  for (int32_t i = 0; i < line->count; ++i) {
    if (fpTLIsControlChar(line->nodes[i]) || isBlank(line, i)) continue;
    size = std::max(size, fpVisText(line->nodes[i])->textHeight);
  }
  return size;
}

}  // namespace

// The tallest visible character decides; a line of blanks asks the lines before it, and failing
// those takes the height of the story's first character.
float fpTLLineMaxFontSize(TLine* line) {
  if (!line || line->count == 0) return 0;
  for (TLine* l = line; l; l = l->prev) {
    const float size = visibleMaxSize(l);
    if (size > 0) return size;
  }
  return fpVisText(fpTLFirstLine(line)->count ? fpTLFirstLine(line)->nodes[0] : line->nodes[0])->textHeight;
}

// Returns 1, or 0 with the error set. Index = count gives a rectangle without width at the last
// character's right edge, where a caret at the end stands.
int fpTLGetCharBBox(TLine* line, int32_t index, FPRect* out) {
  if (!line || index < 0 || index > line->count) return trvSetError(kErrOutOfRange, "fpTLGetCharBBox"), 0;
  if (line->count == 0) {
    *out = line->box;
    out->right = out->left;
    return 1;
  }
  const bool atEnd = index == line->count;
  FPRect r = line->nodes[atEnd ? index - 1 : index]->bbox;
  tlRectToUpright(line->page, &r);
  if (atEnd) r.left = r.right;
  *out = r;
  return 1;
}

// A character's middle divides the positions: on one from 10 to 20, x = 14 gives its own index and
// x = 16 the next. A position after a closing break is moved before it, so that typing stays on
// this line.
int32_t fpTLLineIndexAtX(TLine* line, float x) {
  if (!line) return 0;
  if (x < line->box.left) return 0;
  int32_t found = x > line->box.right ? line->count : -1;
  for (int32_t i = 0; i < line->count; ++i) {
    FPRect r = line->nodes[i]->bbox;
    tlRectToUpright(line->page, &r);
    if ((r.left + r.right) / 2 > x) {
      found = i;
      break;
    }
  }
  if (found < 0) found = line->count;
  if (found == line->count && fpTLLineEndsWithBreak(line)) --found;
  return found;
}
