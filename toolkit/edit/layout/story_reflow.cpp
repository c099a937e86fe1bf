#include "edit/layout/story_reflow.h"

#include <cmath>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"

namespace {

bool isBreak(TLine* line, int32_t index) {
  return fpTLIsBreakAt(line, index) || fpTLControlCode(line->nodes[index]) == kTLParaMark;
}

// The line that ends the paragraph of `line`, else the story's last line.
TLine* paraLastLine(TLine* line) {
  while (!fpTLLineEndsParaMark(line) && line->next) line = line->next;
  return line;
}

int splitFrom(TLine* line) {
  for (TLine* l = line; l; l = l->next)
    if (int rc = fpTLSplitAtBreak(l)) return rc;
  return 0;
}

int dropEmptyLines(TLine* first) {
  for (TLine* line = first; line; line = line->next) {
    if (line->count > 0 || !line->next) continue;
    if (int rc = fpTLLineDropEmpty(line)) return rc;
    while (line->next && line->next->count == 0) line = line->next;
  }
  return 0;
}

int justifyChanged(TLine* first, FPJustifyGlyphCallback callback, void* userData) {
  for (TLine* line = first; line;) {
    if (!line->changed) {
      line = line->next;
      continue;
    }
    fpPageSetModified(line->page);
    trvClearError();
    TLine* end = fpTLJustifyPara(line, callback, userData);
    if (!end) return trvGetError();
    if (int rc = splitFrom(end)) return rc;
    fpTLAfterJustify(end);
    line = end->next;
  }
  return 0;
}

int reflowLines(TLine* first, FPJustifyGlyphCallback callback, void* userData) {
  if (int rc = dropEmptyLines(first)) return rc;
  if (int rc = splitFrom(first)) return rc;
  if (int rc = justifyChanged(first, callback, userData)) return rc;
  fpTLReorderNodes(first);
  fpTLStoryMarkOverset(first);
  return 0;
}

}  // namespace

int fpTLReflow(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  TLine* first = fpTLFirstLine(line);
  if (!first) return 0;
  FPDoc* doc = first->page->doc;
  if (int rc = fpSelectUndoBegin(doc->select, "reflow")) return rc;
  int rc = 0;
  {
    TextUndoOff off(doc);
    rc = reflowLines(first, callback, userData);
  }
  const int closed = fpSelectUndoEnd(doc->select);
  return rc ? rc : closed;
}

TLine* fpTLJustifyPara(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  const int letter = fpTLGetParaAlign(line);
  // "As is (none)": the paragraph stays as it stands and editing goes on.
  if (letter != 'C' && letter != 'F' && letter != 'L' && letter != 'R') return paraLastLine(line);
  TLine* at = line;
  if (fpTLJustify(&at, letter, callback, userData) != 0) return nullptr;
  trvClearError();
  return at;
}

void fpTLAfterJustify(TLine* line) {
  for (TLine* l = line; l; l = l->next) l->size = fpTLLineMaxFontSize(l);
  for (TLine* l = line->prev ? line->prev : line; l && l->next; l = l->next) {
    TLine* next = l->next;
    if (next->galley != l->galley || next->count == 0 || l->count == 0) continue;
    if (std::fabs(fpTLLineGapExcess(l, next, nullptr)) >= 0.1f) {
      next->changed = 1;
      return;
    }
  }
}

int fpTLSplitAtBreak(TLine* line) {
  int32_t at = -1;
  for (int32_t i = 0; i + 1 < line->count && at < 0; ++i)
    if (isBreak(line, i)) at = i + 1;
  if (at < 0) return 0;
  if (!line->next)
    if (int rc = fpTLAppendLine(line)) return rc;
  TLine* next = line->next;
  for (int32_t i = at, to = 0; i < line->count; ++i, ++to)
    if (int rc = fpTLInsertNodeAt(next, to, line->nodes[i])) return rc;
  line->count = at;
  fpTLLineUpdateBox(line);
  line->modified = line->changed = 1;
  return 0;
}
