#include "doc/content/vis_flags.h"
#include "doc/page/page_state.h"
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"

int fpTLStoryCommit(TLine* line) {
  if (!line) return 0;
  if (!fpPageIsModified(line->page) && !fpTLStoryIsModified(line)) return 0;
  if (!fpPageIsModified(line->page)) fpPageSetModified(line->page);
  TLine* first = fpTLFirstLine(line);
  for (TLine* l = first; l; l = l->next)
    for (int32_t i = 0; i < l->count; ++i) markFormsModified(l->nodes[i]);
  fpTLHideControlChars(first);
  fpTLClearWordSpacing(first);
  return 0;
}
