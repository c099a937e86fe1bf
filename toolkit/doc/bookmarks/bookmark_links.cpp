/*
 * Takes an item out of its doubly linked list of siblings. The neighbours are joined first, then
 * the parent's /First is corrected, and /Last is recomputed at the end by walking from that
 * /First. The item's own /Prev, /Next and /Parent stay as they were, so code that links it in
 * again must overwrite or remove them.
 */
#include <unordered_set>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/bookmarks/bookmark_links_internal.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"

namespace {

// The child of `parent` whose /Next is `item`, found along the children as
// readers walk them (a stale /Prev of the item does not mislead); else the
// item's /Prev; null for the first child.
FPObj* siblingBefore(const FPObj* item, const FPObj* parent) {
  // Ends the walk when /Next links loop back to an item already passed.
  std::unordered_set<const FPDict*> seen;
  for (FPObj* at = fpBookmarkGetFirst(parent, 0); bookmarkDict(at) && seen.insert(bookmarkDict(at)).second;
       at = fpBookmarkGetNext(at, 0)) {
    if (bookmarkSame(at, item)) return nullptr;
    if (bookmarkSame(fpBookmarkGetNext(at, 0), item)) return at;
  }
  // Reached when the walk did not meet the item among the parent's children.
  FPObj* prev = fpDictFind(bookmarkDict(item), "Prev");
  return bookmarkDict(prev) ? prev : nullptr;
}

}  // namespace

int bookmarkDetach(const FPObj* item, const FPObj* parent) {
  FPObj* prev = siblingBefore(item, parent);
  FPObj* next = fpBookmarkGetNext(item, 0);
  FPDict* prevDict = bookmarkDict(prev);
  FPDict* nextDict = bookmarkDict(next);
  // With children A, B, C, detaching B sets A's /Next to C and C's /Prev to A; detaching C just
  // removes B's /Next.
  if (prevDict && nextDict) {
    if (int rc = fpDictPutLink(prevDict, "Next", next)) return rc;
    if (int rc = fpDictPutLink(nextDict, "Prev", prev)) return rc;
  } else if (prevDict) {
    fpDictRemoveEntry(prevDict, "Next");
  }
  FPDict* parentDict = bookmarkDict(parent);
  if (bookmarkSame(fpBookmarkGetFirst(parent, 0), item)) {
    if (nextDict) {
      if (int rc = fpDictPutLink(parentDict, "First", next)) return rc;
      // The new first child must not keep pointing back at the detached item.
      fpDictRemoveEntry(nextDict, "Prev");
    } else {
      fpDictRemoveEntry(parentDict, "First");
    }
  }
  return fpBookmarkFixLast(parent);
}

int fpBookmarkFixLast(const FPObj* item) {
  FPDict* dict = bookmarkDict(item);
  FPObj* first = fpBookmarkGetFirst(item, 0);
  if (!bookmarkDict(first)) {
    fpDictRemoveEntry(dict, "Last");
    return 0;
  }
  return fpDictPutLink(dict, "Last", fpBookmarkLastSibling(first));
}
