// The galleys of a page: its list (newest first), the galley holding a
// node, the text line under a point, and which first lines stand alone.
#include "doc/content/vis_flags.h"
#include "doc/model/galley_services.h"
#include "doc/page/page_record.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"

// The list is newest first, so its tail is the page's oldest galley.
TextGalley* fpPageGetLastGalley(const FPPage* page) {
  TextGalley* galley = page ? page->galleys : nullptr;
  while (galley && galley->next) galley = galley->next;
  return galley;
}

// The links run one way, so the galley before is found by searching from the head. The head itself
// has none and gives null; a null `galley` matches the tail's empty link and gives the last
// galley.
TextGalley* fpPageGetPrevGalley(const TextGalley* galley, const FPPage* page) {
  for (TextGalley* g = page ? page->galleys : nullptr; g; g = g->next)
    if (g->next == galley) return g;
  return nullptr;
}

// Compares the node with each character of each galley in turn, so the cost grows with the text on
// the page.
TextGalley* fpPageFindGalleyOfNode(const FPPage* page, const VisObj* node) {
  for (TextGalley* galley = page && node ? page->galleys : nullptr; galley; galley = galley->next)
    for (TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next)
      for (int32_t i = 0; i < line->count; ++i)
        if (line->nodes[i] == node) return galley;
  return nullptr;
}

int fpGalleyIsOnPage(const TextGalley* galley) { return galley ? fpTLLineIsOnPage(galley->firstLine) : 0; }

TLine* fpPageFindTextLineAtPoint(FPPage* page, float x, float y) {
  // Where galleys overlap, the newest is tried first. One whose line is hidden or fails the
  // story's hit test does not end the search: an older galley under it can still answer.
  for (TextGalley* galley = page ? page->galleys : nullptr; galley; galley = galley->next) {
    const VisObj* node = &galley->node.obj;
    if (!fpGalleyIsOnPage(galley) || fpGalleyIsLocked(node) || fpVisIsHidden(node)) continue;
    TLine* line = fpTLFindLineAtPoint(galley->firstLine, page, x, y);
    if (line && !fpTLLineIsInvisible(line) && fpTLStoryHitTest(line, page, x, y)) return line;
  }
  return nullptr;
}

void fpPageMarkStandAloneLines(FPPage* page) {
  for (TextGalley* galley = page ? page->galleys : nullptr; galley; galley = galley->next) {
    TLine* first = galley->firstLine;
    // Both links of the first line must be empty, so a galley with two lines does not stand alone.
    // Only the first line's flag is written here, and galleys off the page keep theirs.
    if (fpGalleyIsOnPage(galley)) first->standAlone = !first->prev && !first->next ? 1 : 0;
  }
}

void fpTLStoryMarkStandAlone(TLine* line) {
  FPPage* marked = nullptr;
  // Runs that follow each other on one page are marked once. A story on pages 1, 1, 2, 1 marks
  // page 1 twice, which does no harm as the second pass works out the flags afresh.
  for (const GalleyRun& run : tlStoryGalleyRuns(line))
    if (run.page != marked) {
      marked = run.page;
      fpPageMarkStandAloneLines(marked);
    }
}
