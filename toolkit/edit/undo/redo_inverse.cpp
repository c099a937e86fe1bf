// The inverse of each record kind that has one: a record of the state the
// undo is about to replace, whose own undo puts that state back.
#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/page/page_content.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/redo_internal.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_copies_internal.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_page_internal.h"
#include "edit/undo/undo_pages_internal.h"
#include "edit/undo/undo_savers_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

// A transform record's copies with the inverse matrix and line scale: its
// undo applies the transform again.
int inverseTransform(FPSelect* select, const FPUndoRecord* record) {
  FPUndoRecord* inverse = undoNewRecord(select, record->kind, record->label);
  if (!inverse) return trvGetError();
  inverse->page = record->page;
  UndoCopies copies(select, inverse);
  int rc = 0;
  for (SelectItem* copy = record->items; copy && rc == 0; copy = copy->next) {
    SelectItem* made = copies.add(copy, nullptr);
    if (!made) {
      rc = trvGetError();
    } else if (calcInverseMatrix(&made->transform, &copy->transform) != 0) {
      rc = trvGetError();
    } else {
      const bool scaled = std::isfinite(copy->lineScale) && copy->lineScale > 0;
      made->lineScale = scaled ? 1.0f / copy->lineScale : 1.0f;
    }
  }
  return undoFinish(select, inverse, rc);
}

// The paint of the same nodes as it is now.
int inversePaint(FPSelect* select, const FPUndoRecord* record) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  std::vector<VisObj*> nodes;
  for (SelectItem* copy = record->items; copy; copy = copy->next)
    selectForEachLeaf(copy, [&](SelectItem* leaf) { nodes.push_back(leaf->node); });
  return undoSavePaint(select, page, nodes.data(), static_cast<int32_t>(nodes.size()), record->kind);
}

const UndoPages* listedPages(const FPUndoRecord* record) {
  const auto* pages = static_cast<const UndoPages*>(record->payload);
  return pages && pages->pages ? pages : nullptr;
}

int inverseRotatePages(FPSelect* select, const FPUndoRecord* record) {
  const UndoPages* pages = listedPages(record);
  if (!pages) return trvSetError(kErrDoesNotExist, "No pages to rotate");
  return fpSelectUndoSaveRotatePage(select, pages->pages, pages->count);
}

int inverseResizePages(FPSelect* select, const FPUndoRecord* record) {
  const UndoPages* pages = listedPages(record);
  if (!pages) return trvSetError(kErrDoesNotExist, "No pages to resize");
  return fpSelectUndoSaveResizePage(select, pages->pages, pages->count);
}

// A node in the page's list that a clip group does not hang on: taken out
// and put back as it stands.
bool isPlainNode(const VisObj* node) { return node && node->prev && !selectIsClipPath(node); }

// A new object taken back is deleted: its inverse is a delete record that
// puts it back where it stands now.
int inverseAddObject(FPSelect* select, const FPUndoRecord* record) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  if (!isPlainNode(record->node)) return trvSetError(kErrDoesNotExist, "No object to put back");
  FPUndoRecord* inverse = undoNewRecord(select, kUndoDelete, record->label);
  if (!inverse) return trvGetError();
  inverse->page = record->page;
  UndoCopies copies(select, inverse);
  return undoFinish(select, inverse, copies.addNode(page, record->node, undoKeepPlace));
}

// Deleted objects put back are deleted again, each as a new object's undo
// deletes it.
int inverseDelete(FPSelect* select, const FPUndoRecord* record) {
  for (const SelectItem* copy = record->items; copy; copy = copy->next)
    if (selectIsGroup(copy) || !copy->node || selectIsClipPath(copy->node))
      return trvSetError(kErrDoesNotExist, "No single object to delete again");
  for (const SelectItem* copy = record->items; copy; copy = copy->next)
    if (int rc = fpSelectUndoSaveAddObject(record->page, select, copy->node, record->label)) return rc;
  return 0;
}

// The content the page's dictionary names now.
int inversePageContent(FPSelect* select, const FPUndoRecord* record) {
  FPPageContent now{};
  if (int rc = fpPageContentGet(select->doc, record->page, &now)) return rc;
  return fpSelectUndoSavePageContent(select, record->page, &now, record->label);
}

int nothingToSave(FPSelect*, const FPUndoRecord*) { return 0; }

struct InverseRow {
  uint16_t kind;
  int (*save)(FPSelect* select, const FPUndoRecord* record);
};

constexpr InverseRow kInverses[] = {
    {kUndoMove, inverseTransform},          {kUndoRotate, inverseTransform},
    {kUndoScale, inverseTransform},         {kUndoResizeContent, inverseTransform},
    {kUndoFillColour, inversePaint},        {kUndoStrokeColour, inversePaint},
    {kUndoRemoveFill, inversePaint},        {kUndoRemoveStroke, inversePaint},
    {kUndoLineWidth, inversePaint},         {kUndoRotatePage, inverseRotatePages},
    {kUndoResizePage, inverseResizePages},  {kUndoAddObject, inverseAddObject},
    {kUndoDelete, inverseDelete},           {kUndoBegin, nothingToSave},
    {kUndoEnd, nothingToSave},              {kUndoAppState, inverseAppState},
    {kUndoPageContent, inversePageContent},
};

const InverseRow* inverseOf(uint16_t kind) {
  for (const InverseRow& row : kInverses)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

void undoSaveInverse(FPSelect* select, const FPUndoRecord* record) {
  if (!select->replaying || select->inverseLost) return;
  const InverseRow* row = inverseOf(record->kind);
  if (!row) {
    select->inverseLost = 1;
    return;
  }
  const int errorBefore = trvGetError();
  UndoStackSwap other(select);
  if (row->save(select, record) == 0) return;
  select->inverseLost = 1;
  if (errorBefore == 0) trvClearError();
}

void undoInverseLost(FPSelect* select) {
  if (select->replaying) select->inverseLost = 1;
}
