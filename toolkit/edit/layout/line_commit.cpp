#include "doc/content/vis_flags.h"
#include "doc/page/page_state.h"
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"

int fpTLStoryCommit(TLine* line) {
  if (!line) return 0;
  if (!fpPageIsModified(line->page) && !fpTLStoryIsModified(line)) return 0;
  if (!fpPageIsModified(line->page)) fpPageSetModified(line->page);
  TLine* first = fpTLFirstLine(line);
  // Only where an edit reached: a form none of whose characters changed is
  // written as it was read.
  for (TLine* l = first; l; l = l->next)
    if (l->modified) fpTLLineMarkForms(l);
  fpTLHideControlChars(first);
  fpTLClearWordSpacing(first);
  return 0;
}

void fpTLLineMarkForms(const TLine* line) {
  for (int32_t i = 0; i < line->count; ++i)
    if (line->nodes[i]->formParent && !fpTLWritesNothing(line->nodes[i])) markFormsModified(line->nodes[i]);
}
