// A page whose content was written anew: the content its dictionary named
// before, put back by its undo.
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "doc/page/page_content.h"
#include "edit/select/select_record.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_stack_internal.h"

// The payload is a struct copy living with the undo records, and fpSelectForEachHeldContent
// reports the streams it names. A null selection or null content records nothing and returns 0.
int fpSelectUndoSavePageContent(FPSelect* select, int32_t pageIndex, const FPPageContent* before, const char* label) {
  if (!select || !before) return 0;
  FPUndoRecord* record = undoNewRecord(select, kUndoPageContent, label);
  auto* payload = record ? static_cast<FPPageContent*>(undoAlloc(select, sizeof(FPPageContent))) : nullptr;
  // One test covers a failed record and a failed payload; record may be null here.
  if (!payload) return undoFinish(select, record, trvGetError());
  *payload = *before;
  record->payload = payload;
  record->page = pageIndex;
  return undoFinish(select, record, 0);
}

namespace {

// Goes from the bottom of the stack up to top, passing over records of other kinds and those
// without a payload.
void forEachHeld(const TRVBuffer* stack, int32_t top, void (*use)(FPObjKey key, void* data), void* data) {
  const auto* records = stack ? reinterpret_cast<FPUndoRecord* const*>(stack->data) : nullptr;
  for (int32_t i = 0; records && i < top; ++i) {
    if (records[i]->kind != kUndoPageContent || !records[i]->payload) continue;
    const auto* content = static_cast<const FPPageContent*>(records[i]->payload);
    fpPageContentForEachStream(&content->contents, [&](FPObjKey key) { use(key, data); });
  }
}

}  // namespace

// Redo records count as holders just as undo records do. A stream named by two records reaches use
// twice, so the callback must bear repeats.
void fpSelectForEachHeldContent(FPSelect* select, void (*use)(FPObjKey key, void* data), void* data) {
  if (!select) return;
  forEachHeld(select->undo, select->undoTop, use, data);
  forEachHeld(select->redo, select->redoTop, use, data);
}

int undoPageContent(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  const auto* content = static_cast<const FPPageContent*>(record->payload);
  if (!content) return 0;
  // The info is filled in only once the content is back, so a failed put leaves it as it came.
  if (int rc = fpPageContentPut(select->doc, record->page, content)) return rc;
  info->page = record->page;
  info->wholePage = 1;
  info->galleyChanged = 1;
  info->textSelectionCleared = 1;
  info->textEdit = 1;
  return 0;
}
