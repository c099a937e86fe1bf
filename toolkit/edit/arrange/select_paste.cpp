// Pasting the clipboard list onto a page, or placing the page of a file
// that copy wrote.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_copy.h"
#include "doc/content/vis_list.h"
#include "doc/copy/page_place.h"
#include "doc/model/document_lists.h"
#include "doc/page/page_list.h"
#include "doc/page/page_state.h"
#include "edit/arrange/select_arrange.h"
#include "edit/arrange/select_clipboard_internal.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select.h"
#include "edit/select/select_move_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"

namespace {

// Puts copied objects on a page, from one of two sources. For the clipboard list, each item tree
// is copied into the page, made the selection, stacked above the existing nodes, moved to the
// target if there is one, and only then recorded for undo. For a file, a temporary copy is handed
// to the document and placed, after which the selection gives the nodes and the area. The
// clipboard route must note the page's last node before it stacks the copies, since the stacking
// and the record both start from it.
int pasteLeaf(FPPage* page, const SelectItem* source, SelectItem**& tail) {
  VisObj* copy = fpVisCopy(page, page->chain, source->node);
  if (!copy) return trvGetError() ? trvGetError() : trvSetError(kErrNotAvailable, "This object cannot be pasted");
  return selectAppendLeaf(page, copy, "copyItem", tail);
}

// The copies of the clipboard's items become the selection.
int selectCopies(FPSelect* select, FPPage* page) {
  for (const SelectItem* item = select->clipboard; item; item = item->next) {
    int rc = 0;
    SelectItem* copy = selectCopyTreeWith(
        item, page, "copyItem", [&](const SelectItem* leaf, SelectItem**& at) { return pasteLeaf(page, leaf, at); },
        &rc);
    if (rc) return rc;
    while (copy) {
      // The link is read first because pushing the copy into the selection's own list may
      // overwrite it.
      SelectItem* next = copy->next;
      selectListPush(select, copy);
      if ((rc = selectAppend(select, copy)) != 0) return rc;
      copy = next;
    }
  }
  return 0;
}

// The pasted nodes go on top of the page in the order they were copied in,
// each clipping path clipping what follows it in its group.
void stackCopies(FPSelect* select, FPPage* page, VisObj* before) {
  std::vector<VisObj*> nodes = selectItemOrderNodes(select, page);
  // Ascending sequence numbers give the stacking: 7, 3, 7 become 3, 7, 7, and equal numbers keep
  // the item order.
  std::stable_sort(nodes.begin(), nodes.end(), [](const VisObj* a, const VisObj* b) { return a->seqNo < b->seqNo; });
  for (VisObj* node : nodes) {
    node->clipParent = nullptr;
    fpPageAppendVisObject(page, node);
  }
  // The successor of the old last node is the first pasted one, so the clipping of older nodes is
  // not worked out again.
  if (before->next) fpVisSetClipParents(before->next, nullptr);
}

// Drops the leaves of `group` that stand for save levels; true when the
// group is left without members.
bool dropSaveLevels(SelectItem* group) {
  std::vector<SelectItem*> groups;
  selectWalk(group, [&](SelectItem* at) {
    if (selectIsGroup(at)) groups.push_back(at);
  });
  // The groups are collected before any leaf is freed, so the walk does not step through a freed
  // shell.
  for (SelectItem* at : groups) {
    // The link is the pointer that leads to the member, so a first child and a later one are
    // unlinked alike; it advances only past members that stay.
    for (SelectItem** link = &at->firstChild; *link;) {
      SelectItem* member = *link;
      if (!selectIsGroup(member) && member->node && selectIsSaveLevel(member->node)) {
        *link = member->next;
        selectFreeShell(member);
      } else {
        link = &member->next;
      }
    }
  }
  return group->firstChild == nullptr;
}

void unselectSaveLevels(FPSelect* select, const FPPage* page) {
  SelectItem** slots = selectSlots(select);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    SelectItem* item = slots[i];
    if (!item || item->page != page) continue;
    const bool level = selectIsGroup(item) ? dropSaveLevels(item) : item->node && selectIsSaveLevel(item->node);
    if (!level) continue;
    selectRemoveItem(select, i, 1);
    slots = selectSlots(select);
  }
}

int pasteList(FPSelect* select, FPPage* page, const FPRect* target, FPRect* out) {
  if (!select->clipboard) return 0;
  // The old selection has to go first, because the move and the record work on whatever is
  // selected.
  fpSelectClear(select);
  VisObj* before = fpPageGetLastVisObject(page);
  if (int rc = selectCopies(select, page)) return rc;
  stackCopies(select, page, before);
  if (target) {
    if (int rc = selectMoveCentred(select, page, target, out)) return rc;
  } else if (out) {
    *out = *fpSelectGetBBox(select, page->index);
  }
  if (int rc = fpSelectUndoSavePaste(select, page, before, 1, kUndoPaste)) return rc;
  // Save levels stay selected until now so that they move with the other copies and are still
  // there when the record is made.
  unselectSaveLevels(select, page);
  fpPageSetModified(page);
  return 0;
}

int placeFile(FPSelect* select, FPPage* page, const char* path, const FPRect* target, FPRect* out, int direct) {
  // Another running instance's copy lies in the same temporary folder;
  // nothing else on the clipboard is taken.
  if (!selectIsClipboardFile(path) && !trvIsOwnTempFile(path))
    return trvSetError(kErrPermissionDenied, "Only a file the program copied can be pasted: '%s'", path);
  char copy[kSelectCopyPathSize];
  if (int rc = trvTempName(copy, sizeof copy)) return rc;
  int rc = trvFileCopy(path, copy);
  if (rc == 0) rc = fpDocAddTempFile(page->doc, copy);
  if (rc) {
    // Until the document has taken the name over, the copy has no other owner, so even a
    // half-written file is removed here.
    std::remove(copy);
    return rc;
  }
  if ((rc = fpDocPlacePage(page->doc, copy, 0, page->index, target, direct)) != 0) return rc;
  int32_t count = 0;
  VisObj** nodes = fpSelectGetVisArray(select, page, &count, 1);
  if (nodes) fpVisSetClipParents(nodes[0], nodes[count - 1]);
  std::free(nodes);
  if (out) *out = *fpSelectGetBBox(select, page->index);
  return 0;
}

}  // namespace

// A path chooses the file route and a null path the clipboard list, where the last argument has no
// effect.
int fpSelectPaste(FPSelect* select, int32_t pageIndex, const char* path, const FPRect* target, FPRect* out,
                  int direct) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  return path ? placeFile(select, page, path, target, out, direct) : pasteList(select, page, target, out);
}
