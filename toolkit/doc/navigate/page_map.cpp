#include "doc/navigate/page_map.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"

namespace {

struct PageMapEntry {
  FPObjKey key;
  int32_t number;
};

// Sorted by key, then by number, so a lookup is a binary search and a page
// listed twice answers with its first place.
struct PageMap {
  FPDoc* doc = nullptr;
  PageMapEntry* entries = nullptr;
  int32_t count = 0;
};

PageMap gPageMap;

bool keyBefore(const PageMapEntry& a, const PageMapEntry& b) {
  return a.key != b.key ? a.key < b.key : a.number < b.number;
}

// The mapped key a destination names: a reference, or a dictionary stored
// as an object of the mapped document; 0 for anything else.
FPObjKey mappedKey(const FPObj* pageDict) {
  if (!pageDict) return 0;
  if (pageDict->type == kObjRef) return pageDict->v.key;
  if (pageDict->type != kObjDict || pageDict->v.dict->owner != gPageMap.doc) return 0;
  return pageDict->v.dict->ownKey;
}

}  // namespace

int fpDocBuildPageMap(FPDoc* doc) {
  fpPageMapFree();
  const int32_t size = doc && doc->pageRefs ? std::max(doc->pageCount, 0) : 0;
  gPageMap.doc = doc;
  if (size == 0) return 0;
  auto* entries = static_cast<PageMapEntry*>(trvMalloc(sizeof(PageMapEntry) * static_cast<std::size_t>(size), "Page map"));
  if (!entries) {
    gPageMap.doc = nullptr;
    return kErrOutOfMemory;
  }
  int32_t count = 0;
  for (int32_t i = 0; i < size; ++i) {
    if (doc->pageRefs[i] != 0) entries[count++] = PageMapEntry{doc->pageRefs[i], i};
  }
  std::sort(entries, entries + count, keyBefore);
  gPageMap.entries = entries;
  gPageMap.count = count;
  return 0;
}

void fpPageMapFree() {
  std::free(gPageMap.entries);
  gPageMap = PageMap{};
}

int32_t fpPageMapFind(const FPObj* pageDict) {
  const FPObjKey key = mappedKey(pageDict);
  if (key == 0 || gPageMap.count == 0) return kPageNotFound;
  const PageMapEntry wanted{key, INT32_MIN};
  PageMapEntry* end = gPageMap.entries + gPageMap.count;
  PageMapEntry* found = std::lower_bound(gPageMap.entries, end, wanted, keyBefore);
  return found != end && found->key == key ? found->number : kPageNotFound;
}
