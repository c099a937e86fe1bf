#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/page_obstacles.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/text_undo_switch.h"

namespace {

bool inRun(const TextGalley* galley, const TLine* line) { return line && line->galley == galley; }

bool onlyParaEnd(const TLine* line) { return line->count == 1 && fpTLLineEndsPara(line); }

// The galley's first line that ends a paragraph and has a following line of
// the galley, from `from` on; null when there is none.
TLine* splitPoint(TextGalley* galley, TLine* from) {
  for (TLine* line = from; inRun(galley, line); line = line->next) {
    if (!fpTLLineEndsPara(line)) continue;
    if (!inRun(galley, line->next) || line->count == 0) return nullptr;
    if (line == galley->firstLine && onlyParaEnd(line) && onlyParaEnd(line->next)) continue;
    return line;
  }
  return nullptr;
}

void setUprightBox(TextGalley* galley, FPPage* page, FPRect upright) {
  FPRect box = upright;
  tlRectToPage(page, &box);
  galley->node.obj.bbox = box;
  fpQuadFromRect(&galley->node.obj.quad, &upright);
  tlQuadToPage(page, &galley->node.obj.quad);
}

TextGalley* newGalleyAfter(TextGalley* old, TLine* line) {
  FPPage* page = line->page;
  TRVChain* chain = fpTLChain(page->doc);
  auto* galley = chain ? static_cast<TextGalley*>(trvChainAllocr(chain, sizeof(TextGalley))) : nullptr;
  if (!galley) return nullptr;
  std::memcpy(galley, old, sizeof(TextGalley));
  galley->node.galley = galley;
  galley->firstLine = line->next;
  galley->spares = nullptr;
  galley->overset = 0;
  FPRect upright;
  fpGalleyGetUprightBox(old, &upright);
  FPRect oldPart = upright, newPart = upright;
  oldPart.bottom = line->box.bottom;
  newPart.top = line->next->box.top;
  for (TLine* l = line->next; inRun(old, l); l = l->next) l->galley = galley;
  setUprightBox(old, page, oldPart);
  setUprightBox(galley, page, newPart);
  galley->next = page->galleys;
  page->galleys = galley;
  return galley;
}

// Splits the galley after `line`, recorded for undo when `recorded`: the
// new galley, or null with the error.
TextGalley* splitAfter(TextGalley* galley, TLine* line, bool recorded) {
  if (recorded && fpTLRecordCharPos(kTLUndoSplitGalleys, line, 0, line->nodes[0]) != 0) return nullptr;
  TextGalley* fresh = newGalleyAfter(galley, line);
  if (!fresh) return nullptr;
  fpGalleyUpdateBox(fresh);
  fpTLDeriveParaGeometry(fresh->firstLine);
  return fresh;
}

bool showsText(const TLine* line) {
  for (int32_t i = 0; i < line->count; ++i)
    if (!fpTLIsControlChar(line->nodes[i])) return true;
  return false;
}

bool across(const FPRect& b, const FPRect& own) { return b.right > own.left && b.left < own.right; }

// Whether a box (upright) across the galley's width `own` starts between
// the shown lines `above` and `below`: below the glyphs of `above` (not
// its underline) and above the top of `below`.
bool boxBetween(const std::vector<FPRect>& boxes, const FPRect& own, const TLine* above, const TLine* below) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const FPRect& b) {
    return across(b, own) && b.top <= above->box.bottom + 0.5f && b.top > below->box.top;
  });
}

// Whether `b` (upright) meets a line of `lines`, each taken down to its
// descenders (and an underline drawn there).
bool underText(const FPRect& b, const std::vector<const TLine*>& lines) {
  return std::any_of(lines.begin(), lines.end(), [&](const TLine* l) {
    const float foot = std::fmin(l->box.bottom, l->baseline - 0.25f * l->size);
    return b.right > l->box.left && b.left < l->box.right && b.top > foot && b.bottom < l->box.top;
  });
}

// Whether a box (upright) across the galley's width, beside its text
// rather than under it, reaches below the glyphs of the paragraph end
// `above` and starts above the foot of the next paragraph, whose last
// shown line is `nextEnd`: lines of that paragraph pushed down by growth
// above would be pushed into it.
bool boxBeside(const std::vector<FPRect>& boxes, const FPRect& own, const std::vector<const TLine*>& lines,
               const TLine* above, const TLine* nextEnd) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const FPRect& b) {
    return across(b, own) && b.bottom < above->box.bottom && b.top > nextEnd->box.bottom && !underText(b, lines);
  });
}

// The galley's shown lines from `from` on.
std::vector<const TLine*> shownLines(const TextGalley* galley, const TLine* from) {
  std::vector<const TLine*> lines;
  for (const TLine* line = from; inRun(galley, line); line = line->next)
    if (showsText(line)) lines.push_back(line);
  return lines;
}

// The last line of the paragraph that starts at `lines[at]`.
const TLine* paraEnd(const std::vector<const TLine*>& lines, std::size_t at) {
  while (at + 1 < lines.size() && !fpTLLineEndsPara(lines[at])) ++at;
  return lines[at];
}

// The galley's first paragraph end from `from` on with a box of `boxes`
// between it and the galley's next shown line, or beside the next
// paragraph; null when there is none.
TLine* boxSplitPoint(TextGalley* galley, TLine* from, const std::vector<FPRect>& boxes) {
  FPRect own;
  if (boxes.empty() || !fpGalleyGetUprightBox(galley, &own)) return nullptr;
  const std::vector<const TLine*> lines = shownLines(galley, from);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const TLine* above = lines[i - 1];
    if (fpTLLineEndsPara(above) &&
        (boxBetween(boxes, own, above, lines[i]) || boxBeside(boxes, own, lines, above, paraEnd(lines, i))))
      return const_cast<TLine*>(above);
  }
  return nullptr;
}

// The page's boxes within the galley (upright), none for a galley of one
// paragraph.
std::vector<FPRect> uprightObstacles(const TextGalley* galley) {
  FPPage* page = galley->firstLine->page;
  const TLine* last = fpGalleyLastTextLine(galley);
  bool innerEnd = false;
  for (const TLine* l = galley->firstLine; l && l != last && !innerEnd; l = l->next)
    innerEnd = l->count > 0 && fpTLLineEndsPara(l);
  if (!innerEnd) return {};
  std::vector<FPRect> boxes = fpTLPageObstacles(page, galley->node.obj.bbox);
  for (FPRect& b : boxes) tlRectToUpright(page, &b);
  return boxes;
}

}  // namespace

int fpGalleySplitAtParas(TextGalley* galley) {
  for (TLine* line = splitPoint(galley, galley->firstLine); line; line = splitPoint(galley, galley->firstLine)) {
    galley = splitAfter(galley, line, true);
    if (!galley) return trvGetError();
  }
  return 0;
}

int fpGalleySplitAtBoxes(TextGalley* galley) {
  if (!galley || !galley->firstLine || !galley->firstLine->page) return 0;
  const std::vector<FPRect> boxes = uprightObstacles(galley);
  for (TLine* line = boxSplitPoint(galley, galley->firstLine, boxes); line;
       line = boxSplitPoint(galley, galley->firstLine, boxes)) {
    // Made as the galley is made: nothing to undo.
    galley = splitAfter(galley, line, false);
    if (!galley) return trvGetError();
    line->next = nullptr;
    galley->firstLine->prev = nullptr;
  }
  return 0;
}

int fpTLStorySplitGalleys(TLine* line) {
  for (const GalleyRun& run : tlStoryGalleyRuns(line))
    if (int rc = fpGalleySplitAtParas(run.galley)) return rc;
  return 0;
}

int fpGalleysStackVertically(const TLine* from, const TextGalley* next) {
  float bottom = from->box.bottom;
  for (TLine* line = next->firstLine; inRun(next, line); line = line->next) {
    if (!(line->box.bottom < bottom)) return 0;
    bottom = line->box.bottom;
  }
  return 1;
}

int fpGalleyJoinNext(TLine* line) {
  TLine* next = line ? line->next : nullptr;
  if (!next || !line->galley || !next->galley || next->galley == line->galley) return 0;
  TextGalley* a = line->galley;
  TextGalley* b = next->galley;
  TLine* bLast = fpGalleyLastLine(b);
  TLine* after = bLast->next;
  FPRect box;
  fpRectUnion(&box, &a->node.obj.bbox, &b->node.obj.bbox);
  if (int rc = fpTLSnapShotStory(line)) return rc;
  if (int rc = fpTLSnapShotStory(next)) return rc;
  if (int rc = fpTLRecordJoin(line)) return rc;
  b->firstLine = nullptr;
  bLast->next = nullptr;
  int rc = 0;
  {
    const TextUndoOff off(line->page->doc);
    rc = fpGalleySetUp(a, &box);
  }
  bLast->next = after;
  if (rc == 0) rc = fpTLDeriveSpaceAfter(a->firstLine);
  return rc;
}

int fpTLStoryJoinGalleys(TLine* line) {
  TextGalley* galley = fpTLFirstLine(line)->galley;
  while (galley) {
    TLine* last = fpGalleyLastLine(galley);
    if (!last || !last->next) return 0;
    TextGalley* next = last->next->galley;
    if (next && fpGalleysStackVertically(last, next)) {
      if (int rc = fpGalleyJoinNext(last)) return rc;
      continue;
    }
    galley = next;
  }
  return 0;
}
