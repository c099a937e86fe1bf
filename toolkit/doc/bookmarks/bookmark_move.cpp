/*
 * Moves and deletes outline items by relinking dictionaries. Each operation makes its checks
 * before bookmarkDetach, so a refused call changes no link; then the item is detached, linked at
 * its new place if it is moving, and the counts are updated from the outline root. The document is
 * marked modified by fpBookmarkMove and fpBookmarkDelete, not by fpBookmarkMoveAfter or
 * fpBookmarkMoveInto when called directly.
 */
#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/bookmarks/bookmark_links_internal.h"
#include "doc/model/dict_link.h"
#include "doc/model/change_state.h"

namespace {

int refuse(const char* message) { return trvSetError(kErrInvalidArgument, "%s", message); }

int updateFromRoot(FPDoc* doc) { return fpBookmarkUpdateCount(doc, fpDocGetOutlines(doc)); }

// Links `item` (detached) after `target`, the last child of `parent` or not.
int linkAfter(const FPObj* item, const FPObj* target, const FPObj* parent) {
  FPDict* dict = bookmarkDict(item);
  // Read before the target's /Next is overwritten, which would lose the rest of the chain. Since
  // the item is already detached, this is never the item itself on a well-formed chain.
  FPObj* next = fpBookmarkGetNext(target, 0);
  if (int rc = fpDictPutLink(bookmarkDict(target), "Next", item)) return rc;
  if (int rc = fpDictPutLink(dict, "Prev", target)) return rc;
  if (FPDict* nextDict = bookmarkDict(next)) {
    if (int rc = fpDictPutLink(dict, "Next", next)) return rc;
    if (int rc = fpDictPutLink(nextDict, "Prev", item)) return rc;
  } else {
    // The item still carries the /Next of its former place; as the new last child it must have
    // none.
    fpDictRemoveEntry(dict, "Next");
    if (int rc = fpDictPutLink(bookmarkDict(parent), "Last", item)) return rc;
  }
  return fpDictPutLink(dict, "Parent", parent);
}

// Links `item` (detached) as the last child of `parent`.
int linkLastChild(const FPObj* item, const FPObj* parent) {
  FPDict* dict = bookmarkDict(item);
  FPDict* parentDict = bookmarkDict(parent);
  const FPObj* first = fpBookmarkGetFirst(parent, 0);
  if (bookmarkDict(first)) {
    FPObj* last = fpBookmarkLastSibling(first);
    if (int rc = fpDictPutLink(bookmarkDict(last), "Next", item)) return rc;
    if (int rc = fpDictPutLink(dict, "Prev", last)) return rc;
  } else {
    if (int rc = fpDictPutLink(parentDict, "First", item)) return rc;
    // As an only child the item has no predecessor, so the /Prev from its old place goes.
    fpDictRemoveEntry(dict, "Prev");
  }
  if (int rc = fpDictPutLink(parentDict, "Last", item)) return rc;
  fpDictRemoveEntry(dict, "Next");
  return fpDictPutLink(dict, "Parent", parent);
}

}  // namespace

int fpBookmarkMoveAfter(const FPObj* item, const FPObj* target, FPDoc* doc) {
  FPObj* parent = fpBookmarkGetParent(item);
  if (!parent || bookmarkSame(item, target)) return 0;
  // Walks up from the target: moving an item below its own descendant would make a loop cut off
  // from the root.
  if (fpBookmarkIsWithin(target, item)) return refuse("A bookmark cannot move into itself");
  FPObj* targetParent = fpBookmarkGetParent(target);
  if (!targetParent) return refuse("A bookmark cannot move beside the outline root");
  if (int rc = bookmarkDetach(item, parent)) return rc;
  if (int rc = linkAfter(item, target, targetParent)) return rc;
  return updateFromRoot(doc);
}

int fpBookmarkMoveInto(const FPObj* item, const FPObj* target, FPDoc* doc) {
  FPObj* parent = fpBookmarkGetParent(item);
  // An item already under the target keeps its position; it is not moved to the end.
  if (!parent || bookmarkSame(parent, target)) return 0;
  // This also refuses the item itself as target, since fpBookmarkIsWithin counts an item as within
  // itself.
  if (fpBookmarkIsWithin(target, item)) return refuse("A bookmark cannot move into itself");
  if (!bookmarkDict(target)) return trvSetError(kErrTypeCheck, "Not a dict object");
  if (int rc = bookmarkDetach(item, parent)) return rc;
  if (int rc = linkLastChild(item, target)) return rc;
  return updateFromRoot(doc);
}

int fpBookmarkMove(FPDoc* doc, const FPObj* item, const FPObj* target, int after) {
  const int rc = after ? fpBookmarkMoveAfter(item, target, doc) : fpBookmarkMoveInto(item, target, doc);
  if (rc == 0) fpDocSetModified(doc);
  return rc;
}

int fpBookmarkDelete(FPDoc* doc, const FPObj* item) {
  FPObj* root = fpDocGetOutlines(doc);
  FPObj* parent = fpBookmarkGetParent(item);
  if (!parent) return trvSetError(kErrMissingKey, "/Parent Missing from dictionary");
  if (int rc = bookmarkDetach(item, parent)) return rc;
  // Tested after the detach, which removes the parent's /First when its only child goes. An
  // emptied parent below the root stays, and just the counts are updated.
  if (!bookmarkSame(parent, root) || fpBookmarkHasChildren(parent)) {
    if (int rc = updateFromRoot(doc)) return rc;
  } else {
    // The outline's last item went: the outline goes with it.
    fpDictRemoveEntry(doc->catalog, "Outlines");
  }
  fpDocSetModified(doc);
  return 0;
}

int fpBookmarkRemove(FPDoc* doc, const FPObj* item) { return fpBookmarkDelete(doc, item); }
