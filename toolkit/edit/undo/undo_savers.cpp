// The record savers of the selection's edits.
#include "core/base/error_status.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_paint.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_savers_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

// What an undo copy keeps of its node's place: where it stood, its number
// and its clip parent.
void keepPlace(SelectItem* copy) {
  // Reads the node's links as they are now, so the copy must be made before the edit moves the
  // node. The sequence number is only good after fpPageRenumberVis, which the delete and z-order
  // savers call first.
  if (!copy->node) return;
  copy->nodeBefore = copy->node->prev;
  copy->savedSeqNo = copy->node->seqNo;
  copy->savedClipParent = copy->node->clipParent;
}

void keepPaint(SelectItem* copy) {
  keepPlace(copy);
  VisObj* node = copy->node;
  // Other kinds keep only their place; undoRestorePaint makes the same distinction when it reads
  // the values back.
  if (!node || (node->kind != kVisPath && node->kind != kVisText)) return;
  copy->savedPaintCode = node->kind == kVisPath ? fpVisPath(node)->paintCode : fpVisText(node)->renderMode;
  copy->savedFill = *fpVisGetFillColour(node);
  copy->savedStroke = *fpVisGetStrokeColour(node);
}

// Appends a copy of `item` (with its subtree) to the record's items.
class Copies {
 public:
  // tail_ is the address of the link to fill next: the record's items field while that is empty,
  // else the last copy's next. The first copy therefore needs no special case.
  Copies(FPSelect* select, FPUndoRecord* record) : select_(select), tail_(&record->items) {
    while (*tail_) tail_ = &(*tail_)->next;
  }

  // Copies are allocated in the undo chain, and extras is called for the items made during the
  // copy. Returns null on failure, with nothing appended.
  SelectItem* add(const SelectItem* item, void (*extras)(SelectItem*)) {
    SelectItem* copy = selectCopyTree(item, select_->undoChain, [&](SelectItem* made) {
      if (extras) extras(made);
    });
    if (!copy) return nullptr;
    *tail_ = copy;
    tail_ = &copy->next;
    return copy;
  }

  // A copy of a node that no item stands for (a clipping path's save levels).
  int addNode(FPPage* page, VisObj* node, void (*extras)(SelectItem*)) {
    // No node is no error, so callers can pass an optional one, such as the replaced image or a
    // missing save level, without checking.
    if (!node) return 0;
    // A temporary item is enough, since add copies it before this function returns.
    SelectItem item = {};
    item.node = node;
    item.page = page;
    return add(&item, extras) ? 0 : trvGetError();
  }

  // The GSave before a clipping path and the GRestore closing its level.
  int addSaveLevels(FPPage* page, VisObj* clip, void (*extras)(SelectItem*)) {
    // These nodes are appended after the copies already made, the opening one first.
    if (int rc = addNode(page, selectClipSave(clip), extras)) return rc;
    return addNode(page, fpVisClipGroupEnd(clip), extras);
  }

 private:
  FPSelect* select_;
  SelectItem** tail_;
};

// Lets a saver find out that nothing is selected before it creates a record.
int selectedCount(const FPSelect* select, const FPPage* page) {
  int count = 0;
  selectForEachSelected(select, page, [&](SelectItem*) { ++count; });
  return count;
}

const char* zOrderLabel(int kind) {
  switch (kind) {
    case kUndoBringToFront: return "bring to front";
    case kUndoSendToBack: return "send to back";
    case kUndoPaste: return "paste";
    default: return "place PDF";
  }
}

// The selection of `page` as kind 8, 9, 11 or 46; `before` is kept as the
// record's node before (the node a paste or placement followed).
int saveZOrder(FPSelect* select, FPPage* page, int kind, VisObj* before) {
  // Must come before the copies are made, because each stores its node's sequence number.
  fpPageRenumberVis(page);
  FPUndoRecord* record = undoNewRecord(select, static_cast<uint16_t>(kind), zOrderLabel(kind));
  if (!record) return trvGetError();
  record->page = page->index;
  record->nodeBefore = before;
  // A change of order keeps paint as well as place; a paste or placement keeps only the place.
  const bool order = kind == kUndoBringToFront || kind == kUndoSendToBack;
  Copies copies(select, record);
  int rc = 0;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    // The walk has no early exit, so after a first failure the remaining items are skipped and
    // that first error is the one reported.
    SelectItem* copy = rc ? nullptr : copies.add(item, order ? keepPaint : keepPlace);
    if (!copy) {
      if (!rc) rc = trvGetError();
      return;
    }
    selectForEachLeaf(copy, [&](SelectItem* leaf) {
      // The save levels are nodes without items of their own, so they are added separately. For a
      // group holding a clipping path, bring to front adds them but a paste doesn't; a clipping
      // path selected by itself gets them in both cases.
      const bool levels = selectIsClipPath(leaf->node) && (order || !selectIsGroup(item));
      if (!rc && levels) rc = copies.addSaveLevels(page, leaf->node, keepPlace);
    });
  });
  // The record is closed on success and on failure alike, with rc telling undoFinish which it was.
  return undoFinish(select, record, rc);
}

}  // namespace

int fpSelectUndoSaveNode(FPSelect* select, VisObj* node, VisObj* clipParent, int32_t pageIndex, const char* label,
                         int kind) {
  if (!select || !node) return 0;
  const FPUndoRecord* top = fpSelectUndoPeek(select);
  // Without a label the record takes that of the record on top, so a follow-up edit goes by the
  // same name; with an empty stack it stays null.
  FPUndoRecord* record = undoNewRecord(select, static_cast<uint16_t>(kind), label ? label : top ? top->label : nullptr);
  if (!record) return trvGetError();
  record->node = node;
  // Has to be called while the node is still in its old place, as this is the neighbour an undo
  // can put it behind.
  record->nodeBefore = node->prev;
  // The clip parent is stored as a bare pointer in the payload, not as a copy.
  record->payload = clipParent;
  record->page = pageIndex;
  return undoFinish(select, record, 0);
}

int fpSelectUndoSaveSelection(FPSelect* select, const FPMatrix* matrix, int kind, int32_t pageIndex,
                              const char* label, float lineScale) {
  if (!select) return 0;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  // An empty selection leaves no record and counts as success. Show all is exempt, since it works
  // from the page's hidden nodes and not from the selection.
  if (kind != kUndoShowAll && selectedCount(select, page) == 0) return 0;
  // Only a delete keeps each node's place, so only a delete needs fresh numbers.
  if (kind == kUndoDelete) fpPageRenumberVis(page);
  FPUndoRecord* record = undoNewRecord(select, static_cast<uint16_t>(kind), label);
  if (!record) return trvGetError();
  record->page = pageIndex;
  Copies copies(select, record);
  int rc = 0;
  if (kind == kUndoShowAll) {
    // Hidden nodes are found by their flag, so this must run before they are shown; afterwards
    // none would be recorded.
    for (VisObj* node = page->listHead.next; node && !rc; node = node->next)
      if (node->hidden) rc = copies.addNode(page, node, nullptr);
    return undoFinish(select, record, rc);
  }
  selectForEachSelected(select, page, [&](SelectItem* item) {
    SelectItem* copy = rc ? nullptr : copies.add(item, kind == kUndoDelete ? keepPlace : nullptr);
    if (!copy) {
      if (!rc) rc = trvGetError();
      return;
    }
    // One matrix given by the caller applies to each copy. With null, each keeps its item's own
    // transform, which lets items of one selection differ.
    copy->transform = matrix ? *matrix : item->transform;
    copy->lineScale = lineScale;
  });
  return undoFinish(select, record, rc);
}

int fpSelectUndoSaveZOrder(FPSelect* select, int32_t pageIndex, int kind) {
  if (!select) return 0;
  FPPage* page = selectPage(select, pageIndex);
  return page ? saveZOrder(select, page, kind, nullptr) : trvGetError();
}

// The node is the one the pasted content follows, and the pasted nodes must already be selected.
// With ok 0 nothing is recorded.
int fpSelectUndoSavePaste(FPSelect* select, FPPage* page, VisObj* node, int ok, int kind) {
  if (!select || !page || !node || !ok) return 0;
  return saveZOrder(select, page, kind, node);
}

int fpSelectUndoSaveInsertImage(FPSelect* select, VisObj* newImage, VisObj* replaced, int32_t pageIndex) {
  if (!select || !newImage) return 0;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  FPUndoRecord* record = undoNewRecord(select, kUndoInsertImage, "insert image");
  if (!record) return trvGetError();
  record->page = pageIndex;
  Copies copies(select, record);
  // The new image comes first and the replaced one second, so a record with a single item means
  // that nothing was replaced.
  int rc = copies.addNode(page, newImage, nullptr);
  if (rc == 0) rc = copies.addNode(page, replaced, nullptr);
  return undoFinish(select, record, rc);
}

int fpSelectUndoSaveAddObject(int32_t pageIndex, FPSelect* select, VisObj* node, const char* label) {
  if (!select) return 0;
  FPUndoRecord* record = undoNewRecord(select, kUndoAddObject, label);
  if (!record) return trvGetError();
  // Only the node's pointer is kept, without an item copy. The page index is stored as given, with
  // no page looked up.
  record->node = node;
  record->page = pageIndex;
  return undoFinish(select, record, 0);
}

int undoSaveGroup(FPSelect* select, FPPage* page) {
  SelectItem* first = nullptr;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    if (!first) first = item;
  });
  SelectItem* leaf = first ? selectFirstLeaf(first) : nullptr;
  // Checked before the record is created, so a failed call leaves no group record.
  if (!leaf) return trvSetError(kErrNoSuchObject, "No visual object in selection");
  FPUndoRecord* record = undoNewRecord(select, kUndoGroup, "group");
  if (!record) return trvGetError();
  record->page = page->index;
  Copies copies(select, record);
  // Only the first leaf of the first selected item is copied, however many items are being
  // grouped.
  return undoFinish(select, record, copies.addNode(page, leaf->node, nullptr));
}

int undoSaveUngroup(FPSelect* select, FPPage* page) {
  FPUndoRecord* record = undoNewRecord(select, kUndoUngroup, "ungroup");
  if (!record) return trvGetError();
  record->page = page->index;
  Copies copies(select, record);
  int rc = 0;
  selectForEachSelected(select, page, [&](SelectItem* item) {
    // Single objects and groups of other item kinds in the selection are passed over. With no
    // plain group selected, the record is still finished, without items.
    if (!rc && selectIsGroup(item) && item->kind == kSelectItemPlain && !copies.add(item, nullptr)) rc = trvGetError();
  });
  return undoFinish(select, record, rc);
}
