/*
 * Looks up integers in a PDF number tree through the same shared descent as name trees, with its
 * own limits test and leaf scan. A leaf scan that misses may still leave the closest smaller entry
 * in the caller's outputs, although the result code says not found. That entry lasts only when the
 * search began at the leaf itself, because searchKids calls missInKid to wipe it on the way up.
 */
#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/model/search_tree.h"
#include "doc/model/search_tree_walk_internal.h"

namespace {

// A miss keeps the nearest entry below the number when it is this close.
constexpr int64_t kNearestSpan = 1000000;

struct NumSearch : TreeSearch {
  int32_t number;
  FPObj** value;
  int32_t* key;
};

int notFound(TreeSearch* search) {
  trvSetError(kErrNoSuchObject, "Number '%d' missing from Number tree", static_cast<NumSearch*>(search)->number);
  return kTreeNotFound;
}

void setResult(NumSearch* search, FPObj* value, int32_t key) {
  *search->value = value;
  if (search->key) *search->key = key;
}

// A miss in a kid leaves no nearest entry.
void clearResult(TreeSearch* search) { setResult(static_cast<NumSearch*>(search), nullptr, 0); }

int checkLimits(TreeSearch* search, FPDict* node) {
  const int32_t number = static_cast<NumSearch*>(search)->number;
  int32_t low = 0, high = 0;
  // Anything but 1 counts as having no limits, so a node with damaged /Limits is still searched
  // instead of ending the lookup.
  if (numTreeGetLimits(node, &high, &low) != 1) return 0;
  if (number < low) return kTreeBelow;
  if (number > high) return kTreeAbove;
  return 0;
}

int searchLeaf(TreeSearch* tree, FPArray* nums) {
  auto* search = static_cast<NumSearch*>(tree);
  bool haveNearest = false;
  int32_t nearestIndex = 0;
  int32_t nearestKey = 0;
  for (int32_t i = 0; i + 1 < fpArrayCount(nums); i += 2) {
    FPObj* entry = fpArrayGetObj(nums, i);
    if (!entry) return treeSearchFail(tree->kind->missingElement);
    if (entry->type != kObjInt) continue;
    int32_t entryKey = entry->v.integer;
    if (entryKey == search->number) {
      FPObj* found = fpArrayGetObj(nums, i + 1);
      if (!found) return treeSearchFail(tree->kind->missingElement);
      setResult(search, found, entryKey);
      trvClearError();
      return kTreeFound;
    }
    // The difference is taken in 64 bits because two int32_t values far apart, such as 2147483647
    // and -1, would overflow 32.
    int64_t below = int64_t{search->number} - entryKey;
    // For 25 among the keys 10, 20 and 30 the differences are 15, 5 and -5: 10 is kept first, 20
    // replaces it and 30 is ignored. A difference of exactly 1000000 is already too far.
    if (below > 0 && below < kNearestSpan && (!haveNearest || entryKey > nearestKey)) {
      haveNearest = true;
      nearestIndex = i;
      nearestKey = entryKey;
    }
  }
  // The value is fetched only now, once the whole leaf has been scanned, since a later pair could
  // still match exactly or lie closer.
  if (haveNearest) {
    FPObj* nearest = fpArrayGetObj(nums, nearestIndex + 1);
    if (!nearest) return treeSearchFail(tree->kind->missingElement);
    setResult(search, nearest, nearestKey);
  }
  return notFound(tree);
}

const TreeKind kNumTree = {.leafKey = "Nums",
                           .missingElement = "Missing array element in num tree",
                           .badFormat = "Incorrect format for number tree",
                           .tooDeep = "Number tree loops or is too deep",
                           .checkLimits = checkLimits,
                           .searchLeaf = searchLeaf,
                           .notFound = notFound,
                           .missInKid = clearResult};

}  // namespace

// Both outputs must be non-null. They are zeroed first, so every return other than 1 leaves 0 in
// both.
int numTreeGetLimits(FPDict* node, int32_t* high, int32_t* low) {
  *high = *low = 0;
  FPArray* limits = fpDictFindArray(node, "Limits");
  if (!limits) return 0;
  FPObj* lowObj = fpArrayGetObj(limits, 0);
  FPObj* highObj = lowObj ? fpArrayGetObj(limits, 1) : nullptr;
  if (!lowObj || !highObj) return trvGetError();
  if (lowObj->type != kObjInt || highObj->type != kObjInt) return 0;
  *low = lowObj->v.integer;
  *high = highObj->v.integer;
  return 1;
}

int fpNumTreeLookup(FPDict* node, int32_t number, FPObj** value, int32_t* key) {
  FPObj* ignored = nullptr;
  // A caller that passes no `value` gets a local slot instead, so the callbacks can write through
  // it unchecked; `key` may stay null because setResult tests it.
  NumSearch search{{&kNumTree, {}}, number, value ? value : &ignored, key};
  *search.value = nullptr;
  if (!node) return notFound(&search);
  return treeSearchNode(&search, node);
}
