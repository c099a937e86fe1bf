// Overset text (lines hidden below a galley's bottom) flowed into the next
// galley of the story.
#include "core/base/error_status.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"
#include "edit/undo/text_undo_switch.h"

namespace {

// The galley's first line with characters that are hidden; null when none.
TLine* firstHiddenLine(TextGalley* galley) {
  for (TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next)
    if (line->count > 0 && fpTLLineIsInvisible(line)) return line;
  return nullptr;
}

}  // namespace

int fpGalleyFlowOverset(TextGalley* galley) {
  TLine* hidden = galley ? firstHiddenLine(galley) : nullptr;
  TLine* last = galley ? fpGalleyLastLine(galley) : nullptr;
  if (!hidden || !last->next) return 0;
  TLine* target = last->next;
  if (int rc = fpTLRecordLink(last, target)) return rc;
  int rc = 0;
  {
    const TextUndoOff off(hidden->page->doc);
    rc = tlMoveTextToStart(hidden, last, target, 0);
  }
  if (rc) return rc;
  fpGalleyReleaseLines(hidden);
  fpTLShowControlChars(target);
  return 0;
}

int fpTLStoryFlowOverset(TLine* line, int32_t* count) {
  *count = 0;
  TLine* first = fpTLFirstLine(line);
  auto flowing = [](TextGalley* g) { return g && g->overset && fpGalleyLastLine(g)->next; };
  TextGalley* galley = first ? first->galley : nullptr;
  while (galley && !flowing(galley)) {
    TLine* next = fpGalleyLastLine(galley)->next;
    galley = next ? next->galley : nullptr;
  }
  if (!galley) return 0;
  if (int rc = fpTLSnapShotStoryForced(first)) return rc;
  while (galley) {
    if (flowing(galley)) {
      if (int rc = fpGalleyFlowOverset(galley)) return rc;
      ++*count;
    }
    TLine* next = fpGalleyLastLine(galley)->next;
    galley = next ? next->galley : nullptr;
  }
  // The characters moved keep their hidden mark until the lines they now
  // stand in are measured against their galleys again.
  fpTLStoryMarkOverset(first);
  return 0;
}
