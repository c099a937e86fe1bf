/*
 * Recomputes the /Count entries of an outline from its links instead of trusting the stored
 * numbers. One recursive function goes along a sibling chain, descends into children first and
 * stores each item's total on the way back up. A set shared by the whole recursion ends chains
 * that loop. Items finished before an error keep their new counts.
 */
#include <unordered_set>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/bookmarks/bookmark_links_internal.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"

namespace {

// The items counted so far: an item met again (a loop) is not counted twice.
struct Counter {
  std::unordered_set<const FPDict*> seen;
};

// A closed item (negative /Count) stays closed; an item without
// descendants gets no /Count.
int storeCount(FPDict* dict, int32_t count) {
  if (count == 0) {
    fpDictRemoveEntry(dict, "Count");
    return 0;
  }
  const FPObj* old = fpDictFind(dict, "Count");
  // Only the sign of the old value matters: an item holding -2 that now has 3 descendants gets -3.
  const bool closed = old && old->type == kObjInt && old->v.integer < 0;
  return fpDictPutKey(dict, "Count", fpObjInt(closed ? -count : count));
}

int32_t countFrom(Counter& counter, const FPObj* item, int single, int depth) {
  if (depth > kBookmarkMaxDepth) {
    trvSetError(kErrLimitCheck, "Bookmarks nested too deeply");
    return -1;
  }
  int32_t sum = 0;
  // The insert is part of the loop condition, so an item already met ends the chain, as does a
  // missing one.
  for (const FPObj* at = item; bookmarkDict(at) && counter.seen.insert(bookmarkDict(at)).second;
       at = fpBookmarkGetNext(at, 0)) {
    int32_t below = 0;
    if (const FPObj* first = fpBookmarkGetFirst(at, 0); bookmarkDict(first)) {
      below = countFrom(counter, first, 0, depth + 1);
      if (below < 0) return -1;
    }
    if (storeCount(bookmarkDict(at), below)) return -1;
    if (single) return below;
    // The item itself plus all below it. If A has children B and C, and B has child D, the chain
    // under A sums to 2 + 1 = 3, which becomes the count of A.
    sum += below + 1;
  }
  return sum;
}

}  // namespace

int32_t fpBookmarkCount(FPDoc*, const FPObj* item, int single) {
  Counter counter;
  return countFrom(counter, item, single, 0);
}

int fpBookmarkUpdateCount(FPDoc*, const FPObj* item) {
  Counter counter;
  // Entered beforehand so that a damaged chain leading back to the item stops there instead of
  // counting it as its own descendant.
  counter.seen.insert(bookmarkDict(item, 1));
  const int32_t count = countFrom(counter, fpBookmarkGetFirst(item, 1), 0, 1);
  if (count < 0) return trvGetError();
  return storeCount(bookmarkDict(item, 1), count);
}
