// A character's decoration on the undo stack: the record copied whole, or
// nothing for a character without one.
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/page/page_state.h"
#include "edit/decor/decoration_undo_internal.h"
#include "edit/decor/decorations.h"
#include "edit/select/select_record.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"
#include "edit/undo/undo_record.h"

int fpTDSaveUndo(FPPage* page, VisObj* node) {
  if (!page || !node || node->kind != kVisText || !fpDocTextUndoOn(page->doc)) return 0;
  const TextEditRecord* record = fpVisText(node)->editRecord;
  // A character without a record is saved with size 0, and undoDecoration takes the absent payload
  // as the sign to remove the decoration again.
  return fpTLUndoSave(page->doc->select, node, record, record ? fpTDSize() : 0, kUndoDecoration, page->index);
}

int undoDecoration(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  VisText* text = fpVisText(record->node);
  // Three cases: no payload detaches the record without freeing it, as it belongs to the page's
  // chain; an existing record is overwritten in place, so its address stays the same; otherwise a
  // new one is made.
  if (!record->payload) {
    text->editRecord = nullptr;
  } else if (text->editRecord) {
    *text->editRecord = *static_cast<const TextEditRecord*>(record->payload);
  } else {
    // The character gets its own copy from the page's chain, so later edits to it leave the undo
    // payload unchanged.
    text->editRecord = fpTDCopy(page->chain, static_cast<const TextEditRecord*>(record->payload));
    if (!text->editRecord) return trvGetError();
  }
  undoInfoTakePage(info, record->page);
  undoInfoJoin(info, record->node->bbox);
  fpPageSetModified(page);
  return 0;
}
