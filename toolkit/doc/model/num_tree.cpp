#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/model/search_tree.h"
#include "doc/model/search_tree_walk.h"

namespace {

// A miss keeps the nearest entry below the number when it is this close.
constexpr int64_t kNearestSpan = 1000000;

struct NumSearch {
  TreeWalk walk;
  int32_t number;
  FPObj** value;
  int32_t* key;
};

int fail(const char* message) {
  trvSetError(kErrNoSuchObject, "%s", message);
  return kTreeNotFound;
}

int notFound(const NumSearch& search) {
  trvSetError(kErrNoSuchObject, "Number '%d' missing from Number tree", search.number);
  return kTreeNotFound;
}

void setResult(NumSearch& search, FPObj* value, int32_t key) {
  *search.value = value;
  if (search.key) *search.key = key;
}

int searchLeaf(NumSearch& search, FPArray* nums) {
  bool haveNearest = false;
  int32_t nearestIndex = 0;
  int32_t nearestKey = 0;
  for (int32_t i = 0; i + 1 < fpArrayCount(nums); i += 2) {
    FPObj* entry = fpArrayGetObj(nums, i);
    if (!entry) return fail("Missing array element in num tree");
    if (entry->type != kObjInt) continue;
    int32_t entryKey = entry->v.integer;
    if (entryKey == search.number) {
      FPObj* found = fpArrayGetObj(nums, i + 1);
      if (!found) return fail("Missing array element in num tree");
      setResult(search, found, entryKey);
      trvClearError();
      return kTreeFound;
    }
    int64_t below = int64_t{search.number} - entryKey;
    if (below > 0 && below < kNearestSpan && (!haveNearest || entryKey > nearestKey)) {
      haveNearest = true;
      nearestIndex = i;
      nearestKey = entryKey;
    }
  }
  if (haveNearest) {
    FPObj* nearest = fpArrayGetObj(nums, nearestIndex + 1);
    if (!nearest) return fail("Missing array element in num tree");
    setResult(search, nearest, nearestKey);
  }
  return notFound(search);
}

int searchNode(NumSearch& search, FPDict* node);

int searchKids(NumSearch& search, FPArray* kids) {
  int32_t low = 0;
  int32_t high = fpArrayCount(kids) - 1;
  while (low <= high) {
    int32_t mid = low + (high - low) / 2;
    FPObj* kid = fpArrayGetObj(kids, mid);
    if (!kid) return fail("Missing array element in num tree");
    if (kid->type != kObjDict) return fail("Incorrect format for number tree");
    int result = searchNode(search, kid->v.dict);
    if (result == kTreeBelow) {
      high = mid - 1;
    } else if (result == kTreeAbove) {
      low = mid + 1;
    } else {
      if (result != kTreeFound) setResult(search, nullptr, 0);
      return result;
    }
  }
  return notFound(search);
}

int searchNode(NumSearch& search, FPDict* node) {
  TreeStep step(search.walk, node);
  if (!step.ok()) return fail("Number tree loops or is too deep");
  int32_t low = 0, high = 0;
  if (numTreeGetLimits(node, &high, &low) == 1) {
    if (search.number < low) return kTreeBelow;
    if (search.number > high) return kTreeAbove;
  }
  if (FPArray* nums = fpObjGetArray(fpDictFind(node, "Nums"))) return searchLeaf(search, nums);
  FPArray* kids = fpObjGetArray(fpDictFind(node, "Kids"));
  if (!kids) return fail("Incorrect format for number tree");
  return searchKids(search, kids);
}

}  // namespace

int numTreeGetLimits(FPDict* node, int32_t* high, int32_t* low) {
  *high = *low = 0;
  FPArray* limits = fpObjGetArray(fpDictFind(node, "Limits"));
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
  NumSearch search{{}, number, value ? value : &ignored, key};
  *search.value = nullptr;
  if (!node) return notFound(search);
  return searchNode(search, node);
}
