// Clip-group edits: objects joining or leaving a clip group, and paths
// turned into clipping paths and back.
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/graphic/edit_group_internal.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_savers_internal.h"

namespace {

// The selection's nodes on the page sorted by sequence number, a clipping
// path with its GSave and closing GRestore.
struct SortedNodes {
  // Owns the array that fpSelectGetVisArray hands over; every raw pointer taken with get() is
  // valid only while this struct lives.
  ScopedFree<VisObj*> array;
  int32_t count = 0;

  VisObj* operator[](int32_t i) const { return array.get()[i]; }

  // The index of the first GSave, or -1.
  int32_t firstSave() const {
    for (int32_t i = 0; i < count; ++i)
      if ((*this)[i]->kind == kVisGSave) return i;
    return -1;
  }
};

// A null array with no error set gives 0, so callers have to test the array as well as the result
// before they index it.
int sortedNodes(FPSelect* select, FPPage* page, SortedNodes* out) {
  out->array.reset(fpSelectGetVisArray(select, page, &out->count, 1));
  return out->array ? 0 : trvGetError();
}

// Runs after the last move of an edit: relinking a node leaves its clipParent as it was, so the
// parents are worked out again from the list's new order, starting at the first node with no clip.
void finishClipEdit(FPPage* page) {
  fpVisSetClipParents(page->listHead.next, nullptr);
  fpPageSetModified(page);
}

// Records the node (kind 37) and moves it after `anchor`.
int joinGroup(FPSelect* select, FPPage* page, VisObj* node, VisObj* anchor, const char* label) {
  // The record has to come before the unlink, while the node still has its old neighbours and clip
  // parent; if it fails, this node has not moved.
  if (int rc = fpSelectUndoSaveNode(select, node, node->clipParent, page->index, label, kUndoAddToClip)) return rc;
  fpPageUnlinkVis(page, node);
  fpPageInsertVisAfter(page, anchor, node);
  return 0;
}

// The selected clip group the clip-group edits work on: the first GSave of
// the selection's sorted nodes, a clipping path after it, and the GRestore
// closing it, with their places in the nodes.
struct ClipGroupChoice {
  FPPage* page = nullptr;
  SortedNodes nodes;
  // Places split the sorted nodes in three: those before `first` lie below the group, those
  // between `first` and `last` are inside it, and those after `last` lie above it.
  int32_t first = -1;  // the GSave's place
  int32_t last = -1;   // the GRestore's place
  VisObj* save = nullptr;
  VisObj* restore = nullptr;  // null when no clip group is selected
};

// Returns 0 even when no clip group is found; `restore` stays null then, and each caller decides
// whether that is an error.
int chooseClipGroup(FPSelect* select, int32_t pageIndex, ClipGroupChoice* out) {
  out->page = selectPage(select, pageIndex);
  if (!out->page) return trvGetError();
  if (int rc = sortedNodes(select, out->page, &out->nodes); rc || !out->nodes.array) return rc;
  out->first = out->nodes.firstSave();
  out->save = out->first >= 0 ? out->nodes[out->first] : nullptr;
  // Only the first GSave is tried: if no clipping path directly follows it, later ones in the
  // selection are not looked at.
  VisObj* restore = out->save && selectIsClipPath(out->save->next) ? fpVisFindGRestore(out->save) : nullptr;
  // The GRestore counts only if it is among the selected nodes too. With no GSave, `first` is -1
  // and the loop would start at 0, but `restore` is null and stops it.
  for (int32_t i = out->first + 1; restore && i < out->nodes.count; ++i) {
    if (out->nodes[i] != restore) continue;
    out->last = i;
    out->restore = restore;
  }
  return 0;
}

}  // namespace

int fpSelectAddToClip(FPSelect* select, int32_t pageIndex) {
  ClipGroupChoice chosen;
  if (int rc = chooseClipGroup(select, pageIndex, &chosen); rc || !chosen.nodes.array) return rc;
  if (!chosen.restore) return trvSetError(kErrInvalidArgument, "No clipping path selected");
  const SortedNodes& nodes = chosen.nodes;
  VisObj* clip = chosen.save->next;
  // The group spans the whole selection, from first node to last, so nothing lies outside it to
  // join and no undo is recorded.
  if (chosen.first == 0 && nodes[nodes.count - 1] == chosen.restore) return 0;
  // Each node goes directly after the clipping path, so walking downwards keeps the order: with A,
  // B below the group, B goes in first, then A in front of it, giving clip, A, B.
  for (int32_t i = chosen.first - 1; i >= 0; --i)
    if (int rc = joinGroup(select, chosen.page, nodes[i], clip, "add to clipping mask")) return rc;
  // `restore->prev` is read afresh for each node, so each lands above the one before: C goes in
  // just before the GRestore, then D between C and the GRestore.
  for (int32_t i = chosen.last + 1; i < nodes.count; ++i)
    if (int rc = joinGroup(select, chosen.page, nodes[i], chosen.restore->prev, "Add To Clip")) return rc;
  finishClipEdit(chosen.page);
  return 0;
}

int fpSelectRemoveFromClip(FPSelect* select, int32_t pageIndex) {
  ClipGroupChoice chosen;
  // Unlike adding to a clip, having no clip group selected is not an error here: the call returns
  // 0 and changes nothing.
  if (int rc = chooseClipGroup(select, pageIndex, &chosen); rc || !chosen.restore) return rc;
  std::vector<VisObj*> members;
  // The clipping path lies between the two places as well, but it has to stay with its group, so
  // it is left out.
  for (int32_t i = chosen.first + 1; i < chosen.last; ++i)
    if (chosen.nodes[i] != chosen.save->next) members.push_back(chosen.nodes[i]);
  if (members.empty()) return 0;
  EditGroup group(select, "Remove from Clip", true, true);
  if (int rc = group.begin()) return rc;
  // All records are taken before the first node moves, so each sees its member still in place, and
  // a failure up to here leaves the page's list unchanged.
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (int rc = fpSelectUndoSaveNode(select, *it, (*it)->clipParent, pageIndex, "Remove From Clip",
                                      kUndoRemoveFromClip))
      return group.finish(rc);
  if (int rc = group.finish(0)) return rc;
  // The node before the GSave is outside the group and is not itself a member, so it stays put
  // while the members are relinked after it.
  VisObj* anchor = chosen.save->prev;
  for (VisObj* member : members) {
    fpPageUnlinkVis(chosen.page, member);
    fpPageInsertVisAfter(chosen.page, anchor, member);
  }
  finishClipEdit(chosen.page);
  return 0;
}

int fpSelectConvertToClipMask(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  SortedNodes nodes;
  if (int rc = sortedNodes(select, page, &nodes); rc || !nodes.array) return rc;
  // The nodes are sorted by sequence number, so the last one is the top-most; it is checked before
  // anything is recorded.
  if (!selectIsPath(nodes[nodes.count - 1])) return trvSetError(kErrTypeCheck, "Top-most object must be a path");
  if (int rc = undoSaveClipConversion(select, page, nodes.array.get(), nodes.count, kUndoToClipMask)) return rc;
  if (int rc = fpPageMakeClipGroup(page, nodes.array.get(), nodes.count)) return rc;
  finishClipEdit(page);
  return 0;
}

int fpSelectConvertFromClipMask(FPSelect* select, int32_t pageIndex) {
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  std::vector<VisObj*> clips;
  // Gathered into a list first, because the undo saver needs the whole set with its count before
  // the first path is converted.
  selectForEachSelected(select, page, [&](SelectItem* item) {
    if (!selectIsGroup(item) && fpVisIsClipOnly(item->node)) clips.push_back(item->node);
  });
  if (clips.empty()) return 0;
  const auto count = static_cast<int32_t>(clips.size());
  if (int rc = undoSaveClipConversion(select, page, clips.data(), count, kUndoFromClipMask)) return rc;
  for (VisObj* clip : clips) fpPathUnclip(clip, page);
  finishClipEdit(page);
  return 0;
}

int fpSelectDeleteClipMask(FPPage* page, VisObj* clip, FPRect* out) {
  FPSelect* select = page && page->doc ? page->doc->select : nullptr;
  if (!select || !selectIsClipPath(clip)) return trvSetError(kErrInvalidArgument, "No clipping path to delete");
  fpSelectClear(select);
  // The area has to be measured before the unlink, while `clip->next` still leads into the group;
  // the path's own box is added because the run starts after it.
  if (out) {
    fpVisRunBBox(out, clip->next, fpVisClipGroupEnd(clip));
    const FPRect box = selectNodeBox(clip);
    fpRectUnionNonNull(out, out, &box);
  }
  if (int rc = fpSelectUndoSaveNode(select, clip, clip->clipParent, page->index, "delete clip mask",
                                    kUndoDeleteClipMask))
    return rc;
  fpPageUnlinkVis(page, clip);
  fpVisSetClipParents(page->listHead.next, nullptr);
  fpPageSetModified(page);
  // The page is already changed and marked modified here, so an error from rebuilding the clip
  // tree does not mean that the deletion failed.
  return fpSelectBuildClipTree(page, select, page->listHead.next, page->index, 1);
}
