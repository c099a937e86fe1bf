#pragma once
// What the document model asks of the editing engine's selection object,
// which lives above it: the engine registers these at its start. Without an
// engine a document has no selection: nothing is selected, grouped or
// recorded for undo, and each call below does nothing (0 where it answers).
#include <cstddef>
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/page/page_record.h"

// Text-layout undo kinds the document model records.
constexpr int32_t kUndoNodeDelete = 0x800A;
constexpr int32_t kUndoNodeChange = 0x8021;

struct DocSelectHooks {
  // The selection object of a document being opened; null with the error set.
  FPSelect* (*create)(FPDoc* doc);
  void (*free)(FPSelect* select);
  void (*clear)(FPSelect* select);
  // Before the page tree changes: the selection and every known group go,
  // so that nothing the engine keeps outlives the pages it names.
  void (*forgetItems)(FPSelect* select);
  void (*clearUndo)(FPSelect* select);
  // The document changed: the counter the autosave compares moves.
  void (*countChange)(FPSelect* select);
  int (*undoBegin)(FPSelect* select, const char* label);
  void (*undoEnd)(FPSelect* select);
  // Records a text-layout undo entry of `kind` for the node.
  int (*textUndoSave)(FPSelect* select, VisObj* node, const void* payload, std::size_t length, int32_t kind,
                      int32_t pageIndex);
  // Groups the nodes `first` through `last` into one known group.
  int (*groupRun)(FPSelect* select, FPPage* page, VisObj* first, VisObj* last);
  // Records a page resize before it happens: the page's boxes, and the
  // `count` nodes about to be transformed by `matrix` with their line widths
  // scaled by `widthScale`, as one undo group.
  int (*recordResize)(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count, const FPMatrix* matrix,
                      float widthScale);
  // Records the nodes placed after `before` on the page, and selects them.
  int (*recordPlacement)(FPSelect* select, FPPage* page, VisObj* before);
  // Calls `use` with each stream object that an undo or redo step would put
  // back as a page's content.
  void (*forEachHeldContent)(FPSelect* select, void (*use)(FPObjKey key, void* data), void* data);
  // How a change made now stands to undo (an EditStepKind), and the undo
  // state the step making it began from (`*step`).
  int (*editStep)(const FPSelect* select, uint32_t* step);
  // The undo state the document stands in.
  uint32_t (*undoState)(const FPSelect* select);
};

// How a change to a page stands to undo.
enum EditStepKind : int {
  kEditUnrecorded = 0,   // no undo step takes it back
  kEditRecorded = 1,     // the running step records it
  kEditSameDrawing = 2,  // it lays out anew what the page draws, as it draws it
};
// A page's change step while no recorded change was made to it.
constexpr uint32_t kNoUndoStep = UINT32_MAX;

// Registers the hooks (copied; null clears them).
void fpDocSetSelectHooks(const DocSelectHooks* hooks);

// The document's new selection object (null without an engine), or null
// with the error set when the engine could not make one.
FPSelect* docSelectCreate(FPDoc* doc, int* error);
// Frees the document's selection object and forgets it.
void docSelectFree(FPDoc* doc);

// Each calls its hook with the selection (null, or no engine: nothing, 0).
void docSelectClear(FPSelect* select);
void docSelectForgetItems(FPSelect* select);
void docSelectClearUndo(FPSelect* select);
void docSelectCountChange(FPSelect* select);
int docSelectUndoBegin(FPSelect* select, const char* label);
void docSelectUndoEnd(FPSelect* select);
int docTextUndoSave(FPSelect* select, VisObj* node, int32_t kind, int32_t pageIndex);
int docSelectGroupRun(FPSelect* select, FPPage* page, VisObj* first, VisObj* last);
int docSelectRecordResize(FPSelect* select, FPPage* page, VisObj* const* nodes, int32_t count,
                          const FPMatrix* matrix, float widthScale);
int docSelectRecordPlacement(FPSelect* select, FPPage* page, VisObj* before);
void docSelectForEachHeldContent(FPSelect* select, void (*use)(FPObjKey key, void* data), void* data);
int docSelectEditStep(const FPSelect* select, uint32_t* step);
// The undo state, or 0 without a selection.
uint32_t docSelectUndoState(const FPSelect* select);
