/*
 * Forwards the document model's selection and undo requests to a table of function pointers that
 * the editing engine registers. The table is one process-wide copy shared by every document, and
 * each call reads it afresh, so registering or clearing it takes effect from the next call. Each
 * hook is tested on its own, so a partly filled table works and its gaps answer as if no engine
 * were there.
 */
#include "doc/model/select_hooks.h"

#include "core/base/error_status.h"

namespace {

DocSelectHooks gHooks = {};

}  // namespace

void fpDocSetSelectHooks(const DocSelectHooks* hooks) { gHooks = hooks ? *hooks : DocSelectHooks{}; }

FPSelect* docSelectCreate(FPDoc* doc, int* error) {
  *error = 0;
  // Null with `*error` at 0 means no engine; a failed create also gives null, but with the
  // engine's error in `*error`.
  if (!gHooks.create) return nullptr;
  FPSelect* select = gHooks.create(doc);
  if (!select) *error = trvGetError();
  return select;
}

void docSelectFree(FPDoc* doc) {
  if (!doc || !doc->select) return;
  if (gHooks.free) gHooks.free(doc->select);
  // With the pointer cleared, a second call returns at the test above.
  doc->select = nullptr;
}

void docSelectClear(FPSelect* select) {
  if (select && gHooks.clear) gHooks.clear(select);
}

void docSelectForgetItems(FPSelect* select) {
  if (select && gHooks.forgetItems) gHooks.forgetItems(select);
}

void docSelectClearUndo(FPSelect* select) {
  if (select && gHooks.clearUndo) gHooks.clearUndo(select);
}

void docSelectCountChange(FPSelect* select) {
  if (select && gHooks.countChange) gHooks.countChange(select);
}

int docSelectUndoBegin(FPSelect* select, const char* label) {
  return select && gHooks.undoBegin ? gHooks.undoBegin(select, label) : 0;
}

void docSelectUndoEnd(FPSelect* select) {
  if (select && gHooks.undoEnd) gHooks.undoEnd(select);
}

int docTextUndoSave(FPSelect* select, VisObj* node, int32_t kind, int32_t pageIndex) {
  // The payload is always null with length 0: only the node, kind and page index reach the engine.
  return select && gHooks.textUndoSave ? gHooks.textUndoSave(select, node, nullptr, 0, kind, pageIndex) : 0;
}

int docSelectGroupRun(FPSelect* select, FPPage* page, VisObj* first, VisObj* last) {
  return select && gHooks.groupRun ? gHooks.groupRun(select, page, first, last) : 0;
}

int docSelectRecordResize(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count,
                          const FPMatrix* matrix, float widthScale) {
  return select && gHooks.recordResize ? gHooks.recordResize(select, page, nodes, count, matrix, widthScale) : 0;
}

int docSelectRecordPlacement(FPSelect* select, FPPage* page, VisObj* before) {
  return select && gHooks.recordPlacement ? gHooks.recordPlacement(select, page, before) : 0;
}

void docSelectForEachHeldContent(FPSelect* select, void (*use)(FPObjKey key, void* data), void* data) {
  if (select && gHooks.forEachHeldContent) gHooks.forEachHeldContent(select, use, data);
}

// `*step` is set to 0 before the hook is tested, so it is defined even when the answer is
// kEditUnrecorded.
int docSelectEditStep(const FPSelect* select, uint32_t* step) {
  *step = 0;
  return select && gHooks.editStep ? gHooks.editStep(select, step) : kEditUnrecorded;
}

uint32_t docSelectUndoState(const FPSelect* select) {
  return select && gHooks.undoState ? gHooks.undoState(select) : 0;
}
