#include <algorithm>
#include <cstring>

#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/model/search_tree.h"
#include "doc/model/search_tree_walk.h"

namespace {

struct Key {
  const uint8_t* bytes;
  uint32_t length;
};

// Byte-wise order of PDF strings: a proper prefix sorts first.
int compareKeys(const Key& a, const Key& b) {
  uint32_t common = std::min(a.length, b.length);
  if (common > 0) {
    int c = std::memcmp(a.bytes, b.bytes, common);
    if (c != 0) return c;
  }
  if (a.length == b.length) return 0;
  return a.length < b.length ? -1 : 1;
}

bool stringKey(const FPObj* object, Key* key) {
  if (!object || object->type != kObjString) return false;
  *key = Key{object->v.string->bytes, object->v.string->length};
  return true;
}

struct NameSearch {
  TreeWalk walk;
  const char* text;
  Key key;
  FPObj** value;
};

int fail(const char* message) {
  trvSetError(kErrNoSuchObject, "%s", message);
  return kTreeNotFound;
}

int notFound(const NameSearch& search) {
  trvSetError(kErrNoSuchObject, "Name '%s' missing from Names tree", search.text);
  return kTreeNotFound;
}

// kTreeBelow or kTreeAbove when /Limits puts the key outside the node, 0
// inside it or without /Limits, kTreeNotFound when /Limits is malformed.
int checkLimits(FPDict* node, const Key& key) {
  FPArray* limits = fpObjGetArray(fpDictFind(node, "Limits"));
  if (!limits) return 0;
  FPObj* lowObj = fpArrayGetObj(limits, 0);
  FPObj* highObj = lowObj ? fpArrayGetObj(limits, 1) : nullptr;
  if (!lowObj || !highObj) return fail("Missing array element in names tree");
  Key low, high;
  if (!stringKey(lowObj, &low) || !stringKey(highObj, &high)) return fail("Incorrect format for names tree");
  if (compareKeys(key, low) < 0) return kTreeBelow;
  if (compareKeys(key, high) > 0) return kTreeAbove;
  return 0;
}

int searchLeaf(NameSearch& search, FPArray* names) {
  for (int32_t i = 0; i + 1 < fpArrayCount(names); i += 2) {
    FPObj* entry = fpArrayGetObj(names, i);
    if (!entry) return fail("Missing array element in names tree");
    Key entryKey;
    if (!stringKey(entry, &entryKey) || compareKeys(entryKey, search.key) != 0) continue;
    FPObj* found = fpArrayGetObj(names, i + 1);
    if (!found) return fail("Missing array element in names tree");
    *search.value = found;
    trvClearError();
    return kTreeFound;
  }
  return notFound(search);
}

int searchNode(NameSearch& search, FPDict* node);

int searchKids(NameSearch& search, FPArray* kids) {
  int32_t low = 0;
  int32_t high = fpArrayCount(kids) - 1;
  while (low <= high) {
    int32_t mid = low + (high - low) / 2;
    FPObj* kid = fpArrayGetObj(kids, mid);
    if (!kid) return fail("Missing array element in names tree");
    if (kid->type != kObjDict) return fail("Incorrect format for names tree");
    int result = searchNode(search, kid->v.dict);
    if (result == kTreeBelow) {
      high = mid - 1;
    } else if (result == kTreeAbove) {
      low = mid + 1;
    } else {
      return result;
    }
  }
  return notFound(search);
}

int searchNode(NameSearch& search, FPDict* node) {
  TreeStep step(search.walk, node);
  if (!step.ok()) return fail("Names tree loops or is too deep");
  if (int range = checkLimits(node, search.key)) return range;
  if (FPArray* names = fpObjGetArray(fpDictFind(node, "Names"))) return searchLeaf(search, names);
  FPArray* kids = fpObjGetArray(fpDictFind(node, "Kids"));
  if (!kids) return fail("Incorrect format for names tree");
  return searchKids(search, kids);
}

}  // namespace

int nameTreeFind(FPDict* node, const char* key, FPObj** value) {
  NameSearch search{{}, key, {reinterpret_cast<const uint8_t*>(key), static_cast<uint32_t>(std::strlen(key))}, value};
  return searchNode(search, node);
}

FPObj* fpNameTreeLookup(const FPObj* root, const char* key) {
  if (!key) key = "";
  if (!root || root->type != kObjDict) {
    trvSetError(kErrNoSuchObject, "Name '%s' missing from Names tree", key);
    return nullptr;
  }
  FPObj* value = nullptr;
  int result = nameTreeFind(root->v.dict, key, &value);
  if (result == kTreeFound) return value;
  if (result != kTreeNotFound) trvSetError(kErrNoSuchObject, "Name '%s' missing from Names tree", key);
  return nullptr;
}
