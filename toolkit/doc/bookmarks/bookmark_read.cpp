/*
 * Reads the outline tree: finds its root, follows the links between items and visits them in
 * document order. Links come from the file and may loop, so sibling walks and the full visit
 * remember the dictionaries they have met, while the climb through /Parent is bounded by depth.
 * Objects are compared by their dictionary, and the root alone may be a stream, which is why some
 * getters take streamAllowed.
 */
#include <unordered_set>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/bookmarks/bookmark_links_internal.h"
#include "core/objects/dict_find.h"
#include "doc/model/text_entry.h"

namespace {

// A missing entry gives the null object, not a null pointer, so the result can be passed straight
// to bookmarkDict to end a walk.
FPObj* entryOr(FPDict* dict, const char* key) {
  FPObj* value = fpDictFind(dict, key);
  return value ? value : fpObjNull();
}

struct WalkLevel {
  FPObj* item;
  int level;
};

}  // namespace

FPDict* bookmarkDict(const FPObj* item, int streamAllowed) {
  if (!item) return nullptr;
  if (item->type == kObjDict) return item->v.dict;
  if (streamAllowed && item->type == kObjFile && item->v.stream) return item->v.stream->dict;
  return nullptr;
}

int bookmarkSame(const FPObj* a, const FPObj* b) {
  const FPDict* x = bookmarkDict(a, 1);
  // Two objects without a dictionary are not the same, even if both are null.
  return x && x == bookmarkDict(b, 1) ? 1 : 0;
}

FPObj* fpDocGetOutlines(FPDoc* doc) {
  FPObj* root = fpDictFind(doc ? doc->catalog : nullptr, "Outlines");
  return root && (root->type == kObjDict || root->type == kObjFile) ? root : fpObjNull();
}

FPObj* fpBookmarkGetFirst(const FPObj* item, int streamAllowed) {
  return entryOr(bookmarkDict(item, streamAllowed), "First");
}

FPObj* fpBookmarkGetLast(const FPObj* item) { return entryOr(bookmarkDict(item), "Last"); }

FPObj* fpBookmarkGetNext(const FPObj* item, int streamAllowed) {
  return entryOr(bookmarkDict(item, streamAllowed), "Next");
}

FPObj* fpBookmarkGetParent(const FPObj* item) {
  FPObj* parent = fpDictFind(bookmarkDict(item), "Parent");
  // Unlike the First and Next getters this gives a null pointer, which callers test to recognise
  // an item without a parent.
  return parent && parent->type == kObjDict ? parent : nullptr;
}

int fpBookmarkHasChildren(const FPObj* item) { return fpDictFind(bookmarkDict(item), "First") ? 1 : 0; }

char16_t* fpBookmarkGetiTitle(const FPObj* item) {
  FPDict* dict = bookmarkDict(item);
  if (!dict) {
    trvSetError(kErrTypeCheck, "Dictionary expected in fpBookmarkGetiTitle");
    return nullptr;
  }
  return fpDictGetText(dict, "Title");
}

FPObj* fpBookmarkLastSibling(const FPObj* item) {
  // Starting with the item itself makes a chain that returns to it stop; an item with no next is
  // its own last sibling.
  std::unordered_set<const FPDict*> seen{bookmarkDict(item)};
  FPObj* last = const_cast<FPObj*>(item);
  for (FPObj* next = fpBookmarkGetNext(item, 0); bookmarkDict(next) && seen.insert(bookmarkDict(next)).second;
       next = fpBookmarkGetNext(next, 0)) {
    last = next;
  }
  return last;
}

int fpBookmarkIsWithin(const FPObj* item, const FPObj* ancestor) {
  const FPObj* at = item;
  // The depth limit ends the climb if /Parent links form a loop.
  for (int depth = 0; bookmarkDict(at) && depth <= kBookmarkMaxDepth; ++depth) {
    if (bookmarkSame(at, ancestor)) return 1;
    at = fpBookmarkGetParent(at);
  }
  return 0;
}

int fpDocForEachBookmark(FPDoc* doc, FPBookmarkVisit visit, void* user) {
  FPObj* root = fpDocGetOutlines(doc);
  std::unordered_set<const FPDict*> seen{bookmarkDict(root, 1)};
  // The next item to visit at each open level, innermost last.
  std::vector<WalkLevel> pending;
  pending.push_back({fpBookmarkGetFirst(root, 1), 0});
  bool cut = false;
  while (!pending.empty()) {
    WalkLevel& at = pending.back();
    FPObj* item = at.item;
    const int level = at.level;
    // A chain's end or an item already visited closes this level, and the walk resumes with the
    // next item one level out.
    if (!bookmarkDict(item) || !seen.insert(bookmarkDict(item)).second) {
      pending.pop_back();
      continue;
    }
    // Stored before the visit, so a visitor that changes this item's /Next does not divert the
    // walk, and before push_back, which may invalidate `at`.
    at.item = fpBookmarkGetNext(item, 0);
    if (int rc = visit(item, level, user)) return rc;
    FPObj* first = fpBookmarkGetFirst(item, 0);
    // For A with child A1, then B, pending holds B and A1 after A is visited, so the order is A,
    // A1, B. Items at the deepest level are visited but their children are not, which the error
    // reports once the walk is done.
    if (level + 1 < kBookmarkMaxDepth) pending.push_back({first, level + 1});
    else cut = cut || bookmarkDict(first);
  }
  return cut ? trvSetError(kErrLimitCheck, "Bookmarks nested too deeply") : 0;
}
