/*
 * Looks up byte-string keys in a PDF name tree by plugging a limits test, a leaf scan and a miss
 * report into the shared descent of treeSearchNode. A NameSearch carries the key, its text for
 * messages and the place for the result through that descent, and the callbacks cast the base
 * record back to it. nameTreeFind hands out the raw search code, while fpNameTreeLookup turns
 * every outcome but a hit into null with the error status set.
 */
#include <algorithm>
#include <cstring>

#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/model/search_tree.h"
#include "doc/model/search_tree_walk_internal.h"

namespace {

struct Key {
  const uint8_t* bytes;
  uint32_t length;
};

// Byte-wise order of PDF strings: a proper prefix sorts first.
int compareKeys(const Key& a, const Key& b) {
  uint32_t common = std::min(a.length, b.length);
  // An empty key may come with a null pointer, which memcmp must not be given even for zero bytes.
  if (common > 0) {
    int c = std::memcmp(a.bytes, b.bytes, common);
    if (c != 0) return c;
  }
  // "ch1" and "ch10" agree on their 3 common bytes, so the lengths 3 and 4 decide and the result
  // is -1.
  if (a.length == b.length) return 0;
  return a.length < b.length ? -1 : 1;
}

bool stringKey(const FPObj* object, Key* key) {
  if (!object || object->type != kObjString) return false;
  *key = Key{object->v.string->bytes, object->v.string->length};
  return true;
}

struct NameSearch : TreeSearch {
  const char* text;
  Key key;
  FPObj** value;
};

int notFound(TreeSearch* search) {
  trvSetError(kErrNoSuchObject, "Name '%s' missing from Names tree", static_cast<NameSearch*>(search)->text);
  return kTreeNotFound;
}

int checkLimits(TreeSearch* search, FPDict* node) {
  const Key& key = static_cast<NameSearch*>(search)->key;
  FPArray* limits = fpDictFindArray(node, "Limits");
  if (!limits) return 0;
  FPObj* lowObj = fpArrayGetObj(limits, 0);
  FPObj* highObj = lowObj ? fpArrayGetObj(limits, 1) : nullptr;
  if (!lowObj || !highObj) return treeSearchFail(search->kind->missingElement);
  Key low, high;
  if (!stringKey(lowObj, &low) || !stringKey(highObj, &high)) return treeSearchFail(search->kind->badFormat);
  // Both limits are inclusive: with "b" and "f", the key "a" gives kTreeBelow and "g" gives
  // kTreeAbove, while "b" and "f" themselves pass.
  if (compareKeys(key, low) < 0) return kTreeBelow;
  if (compareKeys(key, high) > 0) return kTreeAbove;
  return 0;
}

int searchLeaf(TreeSearch* tree, FPArray* names) {
  auto* search = static_cast<NameSearch*>(tree);
  // Pairs are scanned one by one, so a leaf need not be sorted. A last key without a value after
  // it is not looked at.
  for (int32_t i = 0; i + 1 < fpArrayCount(names); i += 2) {
    trvWorkAdd(1);
    FPObj* entry = fpArrayGetObj(names, i);
    if (!entry) return treeSearchFail(tree->kind->missingElement);
    Key entryKey;
    if (!stringKey(entry, &entryKey) || compareKeys(entryKey, search->key) != 0) continue;
    FPObj* found = fpArrayGetObj(names, i + 1);
    if (!found) return treeSearchFail(tree->kind->missingElement);
    *search->value = found;
    trvClearError();
    return kTreeFound;
  }
  return notFound(tree);
}

const TreeKind kNameTree = {.leafKey = "Names",
                            .missingElement = "Missing array element in names tree",
                            .badFormat = "Incorrect format for names tree",
                            .tooDeep = "Names tree loops or is too deep",
                            .checkLimits = checkLimits,
                            .searchLeaf = searchLeaf,
                            .notFound = notFound,
                            .missInKid = nullptr};

}  // namespace

int nameTreeFind(FPDict* node, const char* key, uint32_t length, FPObj** value) {
  // Comparison goes by `length`, but the miss message prints `key` with %s, so it must be
  // zero-terminated as well.
  NameSearch search{{&kNameTree, {}}, key, {reinterpret_cast<const uint8_t*>(key), length}, value};
  return treeSearchNode(&search, node);
}

FPObj* fpNameTreeLookup(const FPObj* root, const char* key, uint32_t length) {
  if (!key) key = "", length = 0;
  if (!root || root->type != kObjDict) {
    trvSetError(kErrNoSuchObject, "Name '%s' missing from Names tree", key);
    return nullptr;
  }
  FPObj* value = nullptr;
  int result = nameTreeFind(root->v.dict, key, length, &value);
  if (result == kTreeFound) return value;
  // kTreeBelow and kTreeAbove come from the root's own /Limits without setting an error, so it is
  // set here; kTreeNotFound already carries a more exact message.
  if (result != kTreeNotFound) trvSetError(kErrNoSuchObject, "Name '%s' missing from Names tree", key);
  return nullptr;
}
