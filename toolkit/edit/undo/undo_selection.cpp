/*
 * Records a text selection as an undo record and hands it back when that record is undone. A pair
 * of line positions is first made into a temporary TLSelect; its start line and both ends then go
 * into a payload that fpTLUndoSave copies into the undo chain. Undoing only fills the FPUndoInfo
 * for the caller: no text and no live selection is changed here.
 */
#include <cstdlib>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/lines.h"
#include "edit/undo/selection_undo.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo_info_internal.h"

namespace {

struct SelectionPayload {
  uint8_t subtype;
  TLine* line;
  UndoTextSelection selection;
};

bool isZero(const FPRect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

int undoSelection(const SelectionPayload* saved, FPUndoRecord* record, FPUndoInfo* info) {
  info->textSelection = saved->selection;
  info->textSelectionCleared = 0;
  info->textEdit = 1;
  undoInfoTakePage(info, record->page);
  TLine* start = saved->selection.startLine;
  // The start line's box serves only when no changed rectangle has been set yet, so one already
  // gathered in `info` is kept.
  if (isZero(info->changedRect) && start) {
    FPRect box = start->box;
    tlRectToPage(start->page, &box);
    undoInfoJoin(info, box);
  }
  return 0;
}

}  // namespace

int fpTLRecordSelection(TLSelect* selection) {
  TLine* line = nullptr;
  int32_t index = 0;
  if (!fpTLSelectGetStart(selection, &line, &index) || !line->page->doc->select) return 0;
  const SelectionPayload payload = {kTLUndoSelection, line, {line, selection->start, selection->end}};
  return fpTLUndoSave(line->page->doc->select, line->nodes[0], &payload, sizeof payload, kUndoTextLayout,
                      line->page->index);
}

int fpTLRecordSelectionRange(TLine* a, int32_t ia, TLine* b, int32_t ib) {
  // Without a second line the range collapses to the single position `a`, `ia`, and `ib` is
  // ignored.
  TLSelect* selection = b ? fpTLSelectFromPositions(a, ia, b, ib) : fpTLSelectFromPositions(a, ia, a, ia);
  if (!selection) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfRange, "fpTLRecordSelectionRange");
  const int rc = fpTLRecordSelection(selection);
  std::free(selection);
  return rc;
}

int undoSelectionRecord(FPUndoRecord* record, FPUndoInfo* info) {
  if (!record->payload) return 0;
  return undoSelection(static_cast<const SelectionPayload*>(record->payload), record, info);
}
