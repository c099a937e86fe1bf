/*
 * Builds a galley over a chain of story lines and makes its state agree with them. fpGalleyCreate
 * allocates a zeroed record, puts it at the head of the page's list and hands it to fpGalleySetUp,
 * which claims the lines and then runs the other steps in a fixed order. Overset text is hidden
 * before the box is measured, because fpGalleyUpdateBox stops at the first invisible line. The
 * anchor is looked for last but for the final matrix and control-character steps, once the lines
 * are settled.
 */
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/quad.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_list.h"
#include "edit/decor/decorations.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/text_select.h"

namespace {

bool inRun(const TextGalley* galley, const TLine* line) { return line && line->galley == galley; }

VisObj* newAnchor(FPPage* page, VisObj* before) {
  VisObj* mark = fpVisAlloc(page->chain, kVisMP);
  if (!mark) return nullptr;
  FPName* tag = fpNameIntern("Galley");
  if (!tag) return nullptr;
  mark->tag = fpObjMakeName(tag);
  return fpPageInsertVisAfter(page, before, mark);
}

// Whether a line's text draws: its control characters (paragraph ends,
// breaks) are left out, being hidden or shown with the whole story.
enum class LineInk { None, Hidden, Drawn };

LineInk lineInk(const TLine* line) {
  LineInk ink = LineInk::None;
  for (int32_t i = 0; i < line->count; ++i) {
    if (fpTLIsControlChar(line->nodes[i])) continue;
    // Only the low four bits are compared, so 0x13 counts as mode 3 too. One character in another
    // mode settles the whole line as Drawn.
    if ((fpVisText(line->nodes[i])->renderMode & 0x0F) != 3) return LineInk::Drawn;
    ink = LineInk::Hidden;
  }
  return ink;
}

}  // namespace

void fpGalleyRestoreOverset(TextGalley* galley) {
  TLine* start = nullptr;
  bool shown = false;  // a line before the run draws
  for (TLine* line = galley->firstLine; inRun(galley, line); line = line->next) {
    const LineInk ink = lineInk(line);
    if (ink == LineInk::Drawn) {
      start = nullptr;
      shown = true;
    } else if (ink == LineInk::Hidden && !start && shown) {
      start = line;
    }
  }
  for (TLine* line = start; inRun(galley, line); line = line->next) {
    fpTLLineSetInvisible(line, 1);
    if (line->count > 0 && (fpVisText(line->nodes[0])->renderMode & 0x0F) == 3) fpTLLineSetCharFlags(line, 7, 0);
  }
}

VisObj* fpGalleyEnsureAnchor(FPPage* page, VisObj* first, VisObj* last) {
  // The list is walked backwards, so of several non-text nodes the one nearest the last character
  // wins.
  for (VisObj* node = last; node && node != &page->listHead; node = node->prev) {
    if (node->kind != kVisText) return node;
    if (node == first) break;
  }
  VisObj* before = first->prev;
  if (!before) return nullptr;
  // The node before the first character, text of another galley too: a
  // new mark would stand between texts the page writes as one.
  if (before != &page->listHead) return before;
  return newAnchor(page, before);
}

int fpGalleySetUp(TextGalley* galley, const FPRect* rect) {
  TLine* first = galley->firstLine;
  // This walk goes to the end of the chain, not of a run: a caller must first cut the chain after
  // the last line meant for the galley, as fpGalleyJoinNext does.
  for (TLine* line = first; line; line = line->next) line->galley = galley;
  FPPage* page = first->page;
  // This frame is provisional; fpGalleyUpdateBox below replaces both box and quad with those of
  // the lines.
  galley->node.obj.bbox = *rect;
  FPRect upright = *rect;
  tlRectToUpright(page, &upright);
  fpQuadFromRect(&galley->node.obj.quad, &upright);
  tlQuadToPage(page, &galley->node.obj.quad);
  fpTLSpreadWordSpacing(first);
  fpGalleyRestoreOverset(galley);
  fpGalleyUpdateBox(galley);
  fpTLDeriveParaGeometry(first);
  if (int rc = fpGalleyGapsToParas(galley)) return rc;
  // Looked up after the gaps became paragraphs, since that step can change which line is last.
  TLine* lastText = fpGalleyLastTextLine(galley);
  if (first->count > 0 && lastText) {
    galley->node.obj.clipParent = first->nodes[0]->clipParent;
    galley->anchor = fpGalleyEnsureAnchor(page, first->nodes[0], lastText->nodes[lastText->count - 1]);
  }
  fpMatrixIdentity(&galley->node.galleyMatrix);
  fpTLHideControlChars(first);
  return 0;
}

int fpGalleyCreate(TLine* first, const FPRect* rect) {
  FPPage* page = first->page;
  TRVChain* chain = fpTLChain(page->doc);
  auto* galley = chain ? static_cast<TextGalley*>(trvChainAllocr(chain, sizeof(TextGalley))) : nullptr;
  if (!galley) return trvGetError();
  std::memset(galley, 0, sizeof(TextGalley));
  galley->node.obj.kind = kVisTextGalley;
  galley->node.obj.extGDepth = -1;
  galley->node.galley = galley;
  galley->firstLine = first;
  galley->next = page->galleys;
  page->galleys = galley;
  return fpGalleySetUp(galley, rect);
}

void fpGalleyUpdateBox(TextGalley* galley) {
  TLine* first = galley->firstLine;
  // The first line's quad counts even when that line is empty, so the box has a starting value.
  FPQuad quad = first->quad;
  for (TLine* line = first->next; inRun(galley, line); line = line->next) {
    // An empty line is a slot, not hidden text: it neither widens the box
    // nor makes the galley overset.
    if (line->count == 0) continue;
    if (fpTLLineIsInvisible(line)) {
      galley->overset = 1;
      break;
    }
    fpQuadMerge(&quad, &quad, &line->quad);
  }
  galley->node.obj.quad = quad;
  fpQuadBBox(&galley->node.obj.bbox, &quad);
}
