// Leaving a story with the text tool.
#include "core/base/error_status.h"
#include "doc/page/page_state.h"
#include "edit/layout/lines.h"

// Refuses to leave while the last line with characters does not end a paragraph; empty lines after
// it are ignored, and a story without characters passes.
int fpTLStoryEndEdit(TLine* line) {
  if (!line) return trvSetError(kErrInvalidArgument, "fpTLStoryEndEdit");
  TLine* lastWithText = nullptr;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next)
    if (l->count > 0) lastWithText = l;
  if (lastWithText && !fpTLLineEndsPara(lastWithText)) return trvSetError(kErrOutOfRange, "No paragraph");
  fpPageSetModified(line->page);
  return 0;
}
