// Galleys taken out of and added to stories, and deleted.
#include "core/base/error_status.h"
#include "doc/page/page_list.h"
#include "doc/page/page_state.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/lines.h"

// Taking B out of A, B, C links A to C and returns A's first line; taking A out returns B's first
// line; a galley alone in its story gives null. The old links are recorded before they are
// changed, as undo needs them.
TLine* fpGalleyUnlinkFromStory(TextGalley* galley) {
  TLine* first = galley ? galley->firstLine : nullptr;
  if (!first) return nullptr;
  TLine* last = fpGalleyLastLine(galley);
  TLine* after = last->next;
  TLine* before = first->prev;
  TLine* start = nullptr;
  if (before) {
    fpTLRecordLink(before, first);
    fpTLRecordLink(last, after);
    fpTLLinkLines(before, after);
    if (!after) before->next = nullptr;
    start = fpTLFirstLine(before);
  } else {
    fpTLRecordLink(last, after);
    if (after) after->prev = nullptr;
    start = after;
  }
  first->prev = nullptr;
  last->next = nullptr;
  return start;
}

// The galley must already be out of its old story, as fpTLStoryLinkGalleyAt sees to: if it were
// the end of this same story, its last line would be linked to its own first.
int fpTLStoryAppendGalley(TLine* line, TextGalley* galley) {
  TLine* first = galley ? galley->firstLine : nullptr;
  if (!line || !first) return 0;
  TLine* end = fpTLLastLine(line);
  if (int rc = fpTLRecordLink(end, end->next)) return rc;
  if (int rc = fpTLRecordLink(first->prev, first)) return rc;
  fpTLLinkLines(end, first);
  // A link the user made keeps the galley the size the user sees: its
  // overflow runs on into the galley linked after it.
  if (end->galley) end->galley->runsOn = 1;
  return 0;
}

TLine* fpTLStoryLinkGalleyAt(TLine* line, FPPage* page, float x, float y) {
  TLine* hit = fpPageFindTextLineAtPoint(page, x, y);
  if (!hit) return nullptr;
  // The page is marked modified on any hit, even when there is no story to link to.
  fpPageSetModified(page);
  if (!line) return hit;
  TextGalley* galley = hit->galley;
  if (fpTLStoryHasGalley(line, galley)) return fpGalleyUnlinkFromStory(galley);
  fpGalleyUnlinkFromStory(galley);
  return fpTLStoryAppendGalley(line, galley) == 0 ? line : nullptr;
}

void fpTLStoryUnlinkGalleys(TLine* line) {
  TLine* first = fpTLFirstLine(line);
  while (first && first->galley) {
    TextGalley* galley = first->galley;
    // Read before the unlink, which clears the last line's next. Three galleys take two unlinks;
    // the third then stands alone already.
    TLine* next = fpGalleyLastLine(galley)->next;
    if (!next) return;
    fpGalleyUnlinkFromStory(galley);
    first = next;
  }
}

int fpGalleyDelete(TextGalley* galley) {
  if (!galley || !galley->firstLine) return 0;
  for (TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next)
    for (int32_t i = 0; i < line->count; ++i)
      if (line->nodes[i]->prev)
        if (int rc = fpPageDeleteVisObjectWithUndo(line->page, line->nodes[i])) return rc;
  fpGalleyUnlinkFromStory(galley);
  return 0;
}
