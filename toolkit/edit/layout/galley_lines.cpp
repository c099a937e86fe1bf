#include <cmath>

#include "core/base/work_counter.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "doc/content/text_node.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/page_obstacles.h"
#include "edit/text/text_runs.h"

namespace {

bool inRun(const TextGalley* galley, const TLine* line) { return line && line->galley == galley; }

}  // namespace

TLine* fpTLGalleyFirstLine(const TextGalley* galley) { return galley ? galley->firstLine : nullptr; }

TLine* fpGalleyLastLine(const TextGalley* galley) {
  TLine* line = galley ? galley->firstLine : nullptr;
  while (line && inRun(galley, line->next)) line = line->next;
  return line;
}

TLine* fpGalleyLastTextLine(const TextGalley* galley) {
  TLine* found = nullptr;
  for (TLine* line = galley ? galley->firstLine : nullptr; inRun(galley, line); line = line->next)
    if (line->count > 0) found = line;
  return found;
}

VisObj* fpGalleyLastChar(const TextGalley* galley) {
  if (!galley || !galley->firstLine || galley->firstLine->count == 0) return nullptr;
  TLine* line = fpGalleyLastTextLine(galley);
  return line ? line->nodes[line->count - 1] : nullptr;
}

int fpGalleyIsEmpty(const TextGalley* galley) { return fpGalleyLastTextLine(galley) ? 0 : 1; }

int32_t fpGalleyCountChars(const TextGalley* galley) {
  int32_t n = 0;
  for (TLine* line = galley ? galley->firstLine : nullptr; inRun(galley, line); line = line->next) n += line->count;
  return n;
}

int fpGalleyIsOverset(const TextGalley* galley) { return galley ? galley->overset : 0; }

TextGalley* fpTLLineGetGalley(const TLine* line) { return line ? line->galley : nullptr; }

void fpGalleyGetBox(const TextGalley* galley, FPRect* out) { *out = galley->node.obj.bbox; }

int fpGalleyGetUprightBox(const TextGalley* galley, FPRect* out) {
  if (!galley || !galley->firstLine || !galley->firstLine->page) return 0;
  *out = galley->node.obj.bbox;
  tlRectToUpright(galley->firstLine->page, out);
  return 1;
}

int fpGalleyAddLine(TextGalley* galley) {
  TLine* last = fpGalleyLastLine(galley);
  TLine* spare = galley->spares;
  if (!spare) {
    if (int rc = fpTLLineInsertAfter(last)) return rc;
    last->next->changed = 1;
    return 0;
  }
  galley->spares = spare->next;
  TLine* after = last->next;
  fpTLLinkLines(last, spare);
  fpTLLinkLines(spare, after);
  spare->leftLimit = last->leftLimit;
  spare->rightLimit = last->rightLimit;
  spare->count = 0;
  spare->justifySnapshot = nullptr;
  spare->galley = galley;
  return 0;
}

void fpGalleyMakeSpares(TLine* first, TLine* last) {
  TextGalley* galley = first->galley;
  fpTLRecordSpares(first, last);
  TLine* before = first->prev;
  TLine* after = last->next;
  if (galley->firstLine == first) galley->firstLine = after && after->galley == galley ? after : first;
  fpTLLinkLines(before, after);
  if (!before && after) after->prev = nullptr;
  first->prev = nullptr;
  last->next = galley->spares;
  if (galley->spares) galley->spares->prev = last;
  galley->spares = first;
}

int32_t fpGalleyReleaseLines(TLine* line) {
  TextGalley* galley = line->galley;
  if (line == galley->firstLine) {
    line = line->next;
    if (!inRun(galley, line)) return 0;
  }
  TLine* last = fpGalleyLastLine(galley);
  int32_t withText = 0;
  for (TLine* l = line; l; l = l == last ? nullptr : l->next) {
    l->justifySnapshot = nullptr;
    if (l->count > 0) ++withText;
  }
  fpGalleyMakeSpares(line, last);
  return withText;
}

void fpGalleyGetUnrotatedBox(FPRect* out, const TextGalley* galley) {
  FPQuad q = galley->node.obj.quad;
  fpQuadRotate(&q, -galley->angle, 0, 0);
  fpQuadBBox(out, &q);
}

float fpGalleyGetWidth(const TextGalley* galley) {
  float width = 0;
  fpQuadLevelSize(&galley->node.obj.quad, &width, nullptr);
  return width;
}

int fpTLLineIsBelowGalley(TLine* line) {
  if (!line || !line->galley) return 0;
  float y = line->baseline;
  if (line->count > 0) {
    const FPCharEntry& e = fpVisText(line->nodes[0])->glyphs->entries[0];
    FPPoint p = {e.x0, e.y0};
    fpPointRotate(&p, -line->galley->angle, 0, 0);
    y = p.y;
  }
  FPRect box;
  fpGalleyGetUnrotatedBox(&box, line->galley);
  return y < box.bottom ? 1 : 0;
}

namespace {

// The frame a galley grows in: the page's upright space, or its own space
// when the page is turned (text is laid out there).
bool inPageSpace(const FPPage* page) { return page->quadSpace && page->quadSpace->rotation != 0; }

// The foot of the page's crop box in that frame turned by minus `degrees`
// (a galley standing at that angle, turned upright).
float pageFoot(const FPPage* page, double degrees) {
  FPRect crop = page->cropBox;
  if (!inPageSpace(page)) tlRectToUpright(page, &crop);
  if (degrees == 0) return crop.bottom;
  FPQuad q;
  fpQuadFromRect(&q, &crop);
  fpQuadRotate(&q, -degrees, 0, 0);
  fpQuadBBox(&crop, &q);
  return crop.bottom;
}

// The bounds of `q` (page space) in that frame turned by minus `degrees`.
FPRect turnedBox(const FPPage* page, const FPQuad& q, double degrees) {
  FPQuad turned = q;
  if (!inPageSpace(page)) tlQuadToUpright(page, &turned);
  if (degrees != 0) fpQuadRotate(&turned, -degrees, 0, 0);
  FPRect box;
  fpQuadBBox(&box, &turned);
  return box;
}

// Whether `b` (upright) stands below `own` across its width. A box that
// reaches a little into the galley (descenders over ascenders) still
// stands below it: it is below when its middle is.
bool standsBelow(const FPRect& b, const FPRect& own) {
  return b.right > own.left && b.left < own.right && (b.top + b.bottom) / 2 < own.bottom;
}

// The lowest baseline of the galley's shown lines within its box `own`
// (upright): one laid out past its foot and not yet hidden does not count.
float lowestShownBaseline(const TextGalley* galley, const FPRect& own) {
  float lowest = galley->firstLine->baseline;
  for (const TLine* l = galley->firstLine; l && l->galley == galley; l = l->next)
    if (l->count > 0 && !fpTLLineIsInvisible(l) && l->baseline >= own.bottom) lowest = std::fmin(lowest, l->baseline);
  return lowest;
}

// The floor the page's drawn boxes and loose text set: a box below that
// starts under the galley's top stops its growth with its descenders clear
// of it. One its lines already reach (a rule under its last line) takes no
// room from them: the floor stays at their lowest baseline.
float floorOfDrawnBoxes(const TextGalley* galley, const FPRect& own, float descent) {
  FPPage* page = galley->firstLine->page;
  float floor = -HUGE_VALF;
  // Below the galley's top across its width, in page space.
  FPRect below = own;
  below.bottom = pageFoot(page, 0);
  if (!inPageSpace(page)) tlRectToPage(page, &below);
  for (const FPRect& box : fpTLPageObstacles(page, below)) {
    FPQuad q;
    fpQuadFromRect(&q, &box);
    const FPRect b = turnedBox(page, q, 0);
    if (b.top < own.top && standsBelow(b, own)) floor = std::fmax(floor, b.top + descent);
  }
  return std::fmin(floor, lowestShownBaseline(galley, own));
}

// Below the top of the nearest galley, field, filled box or loose text of
// the page that stands below the galley across its width, else the page's
// foot: the lowest baseline a galley may grow to without reaching over
// what stood there, its descenders (a quarter of its size) clear of it.
float floorBelow(const TextGalley* galley, double degrees) {
  FPPage* page = galley->firstLine->page;
  float floor = pageFoot(page, degrees);
  if (degrees != 0) return floor;
  const FPRect own = turnedBox(page, galley->node.obj.quad, 0);
  const float descent = 0.25f * galley->firstLine->size;
  for (const TextGalley* other = page->galleys; other; other = other->next) {
    if (other == galley || !other->firstLine || fpGalleyIsEmpty(other) || !fpGalleyIsOnPage(other)) continue;
    const FPRect b = turnedBox(page, other->node.obj.quad, 0);
    if (standsBelow(b, own)) floor = std::fmax(floor, b.top + descent);
  }
  return std::fmax(floor, floorOfDrawnBoxes(galley, own, descent));
}

// How far down a galley may reach, or NaN where it keeps its foot. One
// made over the page's own text grows down to the text below it across
// its width, else to the page's foot; what reaches further is overset, or
// runs on into the next galley of its story. A galley the user linked on
// to another keeps its size, and so does a frame the user drew.
float growthFoot(const TextGalley* galley, double degrees) {
  if (!galley->grows || galley->runsOn) return std::nanf("");
  return floorBelow(galley, degrees);
}

}  // namespace

int fpGalleyGetRoomBox(const TextGalley* galley, FPRect* out) {
  if (!fpGalleyGetUprightBox(galley, out)) return 0;
  const float foot = growthFoot(galley, galley->angle);
  if (!std::isnan(foot)) out->bottom = std::fmin(out->bottom, foot);
  return 1;
}

void fpTLGalleyGrowToLines(TextGalley* galley) {
  if (!galley || !galley->firstLine || galley->angle != 0) return;
  FPPage* page = galley->firstLine->page;
  // A galley standing at an angle grows along its own foot.
  double degrees = fpQuadAngle(&galley->node.obj.quad);
  if (std::fabs(degrees) < 1) degrees = 0;
  const float foot = growthFoot(galley, degrees);
  if (std::isnan(foot)) return;
  FPRect box = turnedBox(page, galley->node.obj.quad, degrees);
  float bottom = box.bottom;
  for (TLine* line = galley->firstLine; line && line->galley == galley; line = line->next) {
    if (line->count == 0) continue;
    FPPoint origin = {line->originX, line->originY};
    if (!inPageSpace(page)) tlPointToUpright(page, &origin);
    if (degrees != 0) fpPointRotate(&origin, -degrees, 0, 0);
    if (origin.y >= foot) bottom = std::fmin(bottom, std::fmax(turnedBox(page, line->quad, degrees).bottom, foot));
  }
  if (bottom >= box.bottom) return;
  box.bottom = bottom;
  fpQuadFromRect(&galley->node.obj.quad, &box);
  if (degrees != 0) fpQuadRotate(&galley->node.obj.quad, degrees, 0, 0);
  if (!inPageSpace(page)) tlQuadToPage(page, &galley->node.obj.quad);
  fpQuadBBox(&galley->node.obj.bbox, &galley->node.obj.quad);
}

void fpTLStoryMarkOverset(TLine* first) {
  for (TLine* line = fpTLFirstLine(first); line; line = line->next)
    if (line->galley) line->galley->overset = 0;
  for (TLine* line = fpTLFirstLine(first); line; line = line->next) {
    if (line->count == 0) continue;
    const int below = fpTLLineIsBelowGalley(line);
    if (below) line->galley->overset = 1;
    // A line laid out again may hold characters of both states; one only
    // moved has them all in the state of its first.
    if (!line->changed && (fpTextIsInvisible(line->nodes[0]) != 0) == (below != 0)) continue;
    trvWorkAdd(static_cast<uint64_t>(line->count));
    for (int32_t i = 0; i < line->count; ++i) fpTextSetInvisible(line->page, line->nodes[i], below);
  }
}
