/*
 * Works out which undo state the document stands in and whether a change belongs to a record. The
 * answer comes from counters on the selection, which the two guard classes raise while they live;
 * pages left with changes no record covers are marked unrecorded.
 */
#include "edit/undo/undo_read_state.h"

#include <cstring>

#include "doc/model/select_hooks.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/undo/undo.h"

namespace {

// Calls `visit` with each loaded page of the selection's document.
template <typename Visit>
void forEachLoadedPage(FPSelect* select, Visit visit) {
  FPDoc* doc = select->doc;
  for (int32_t i = 0; doc && doc->pages && i < doc->pageCount; ++i)
    if (FPPage* page = doc->pages[i]) visit(page);
}

}  // namespace

uint32_t undoStep(const FPSelect* select) {
  const FPUndoRecord* top = fpSelectUndoPeek(select);
  return top ? top->step : select->undoFloor;
}

int undoEditStep(const FPSelect* select, uint32_t* step) {
  *step = select->stepBase;
  // Tested first, so a held UndoSameDrawing outranks replaying and open groups.
  if (select->sameDrawing > 0) {
    *step = undoStep(select);
    return kEditSameDrawing;
  }
  if (select->replaying) return kEditRecorded;
  // UndoSnapshotLayout suspends recording, so the last test alone would call its changes
  // unrecorded even inside an open group.
  if (select->snapshotLayout > 0 && select->markLevel > 0) return kEditRecorded;
  return select->markLevel > 0 && !fpSelectUndoIsSuspended(select) ? kEditRecorded : kEditUnrecorded;
}

void undoStepFailed(FPSelect* select) {
  forEachLoadedPage(select, [](FPPage* page) {
    if (page->modified) page->unrecorded = 1;
  });
}

void undoMarkUnrecorded(FPSelect* select, uint32_t from) {
  if (undoStep(select) != from) return;
  forEachLoadedPage(select, [&](FPPage* page) {
    if (page->modified && page->changeStep == from) page->unrecorded = 1;
  });
}

bool undoStepLaysOutOnly(const char* label) { return label && std::strcmp(label, "Begin Edit") == 0; }

UndoSameDrawing::UndoSameDrawing(FPSelect* select) : select_(select) {
  if (!select_) return;
  // A count and not a flag, so that guards can nest.
  select_->sameDrawing++;
  forEachLoadedPage(select_, [&](FPPage* page) {
    // Indices are kept, not pointers, because a page may be unloaded before the guard ends; the
    // destructor looks each one up again.
    if (!fpPageIsEdited(page)) asRead_.push_back(page->index);
  });
}

UndoSameDrawing::~UndoSameDrawing() {
  if (!select_) return;
  select_->sameDrawing--;
  FPDoc* doc = select_->doc;
  // Read at the end, since the step may have moved the stack while the guard was held.
  const uint32_t now = undoStep(select_);
  for (int32_t index : asRead_) {
    FPPage* page = doc->pages && index < doc->pageCount ? doc->pages[index] : nullptr;
    if (page && page->modified && !page->unrecorded) page->readStep = now;
  }
}

UndoSnapshotLayout::UndoSnapshotLayout(FPSelect* select) : select_(select) {
  if (!select_) return;
  select_->snapshotLayout++;
  fpSelectUndoSuspend(select_, 1);
}

UndoSnapshotLayout::~UndoSnapshotLayout() {
  if (!select_) return;
  fpSelectUndoSuspend(select_, 0);
  select_->snapshotLayout--;
}
