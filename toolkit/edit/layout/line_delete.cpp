// Characters taken out of lines: one at a position (a story keeps its last
// paragraph end; a paragraph merged into the next passes its properties
// on), and the soft hyphens justification added.
#include "core/base/error_status.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"

namespace {

bool laterLineHasChars(const TLine* line) {
  for (TLine* l = line->next; l; l = l->next)
    if (l->count > 0) return true;
  return false;
}

// The paragraph end after the line's own, in a later line.
VisObj* nextParaEnd(TLine* line) {
  for (TLine* l = line->next; l; l = l->next)
    if (fpTLLineEndsPara(l)) return l->nodes[l->count - 1];
  return nullptr;
}

// The paragraph ending at `end` is merged into the next one, which takes
// its properties (its old dictionary recorded for undo).
int passPropertiesOn(TLine* line, VisObj* end) {
  VisObj* next = nextParaEnd(line);
  if (!next) return 0;
  FPSelect* select = line->page->doc->select;
  if (select && fpDocTextUndoOn(line->page->doc)) {
    if (int rc = fpTLUndoSave(select, next, &next->tag, sizeof next->tag, kUndoCharDict, line->page->index)) return rc;
  }
  next->tag = end->tag;
  return 0;
}

}  // namespace

int fpTLRemoveCharAt(TLine* line, int32_t index) {
  if (!line || index < 0 || index >= line->count) return 0;
  VisObj* node = line->nodes[index];
  if (fpDocTextUndoOn(line->page->doc)) {
    if (int rc = fpTLRecordCharPos(kTLUndoDelete, line, index, node)) return rc;
  }
  tlLineRemoveNode(line, index);
  if (!fpTLWritesNothing(node)) markFormsModified(node);
  fpPageUnlinkVis(line->page, node);
  if (index < line->count) {
    FPMatrix m = fpVisText(line->nodes[index])->textMatrix;
    if (index > 0) {
      m = fpVisText(line->nodes[index - 1])->textMatrix;
      fpTextPlaceGlyphs(line->nodes[index - 1], &m);
    }
    fpTLPlaceFrom(line, index, m);
  }
  fpTLLineUpdateBox(line);
  line->modified = line->changed = 1;
  fpPageSetModified(line->page);
  return 0;
}

int fpTLIsStoryEndAt(const TLine* line, int32_t index) {
  return line && index == line->count - 1 && fpTLLineEndsPara(line) && !laterLineHasChars(line) ? 1 : 0;
}

int fpTLDeleteChar(TLine* line, int32_t index) {
  if (!line || index < 0 || index == line->count) return 0;
  if (index > line->count) return trvSetError(kErrOutOfRange, "fpTLDeleteChar");
  if (fpTLIsStoryEndAt(line, index)) return 0;
  if (index == line->count - 1 && fpTLLineEndsPara(line)) {
    VisObj* end = line->nodes[index];
    if (fpTLControlCode(end) == kTLParaEnd) {
      if (int rc = passPropertiesOn(line, end)) return rc;
    }
  }
  return fpTLRemoveCharAt(line, index);
}

void fpTLRemoveSoftHyphens(TLine* first) {
  for (TLine* line = first; line; line = line->next) {
    if (line->count == 0 || !fpTLIsSoftHyphen(line->nodes[line->count - 1])) continue;
    VisObj* hyphen = line->nodes[line->count - 1];
    fpPageUnlinkVis(line->page, hyphen);
    tlLineRemoveNode(line, line->count - 1);
    fpTLLineUpdateBox(line);
    line->modified = line->changed = 1;
  }
}

int fpTLDeleteSoftHyphens(TLine* first) {
  for (TLine* line = first; line; line = line->next)
    for (int32_t i = line->count - 1; i >= 0; --i)
      if (fpTLIsSoftHyphen(line->nodes[i])) {
        if (int rc = fpTLDeleteChar(line, i)) return rc;
      }
  return 0;
}
