/*
 * Implements dictionaries as height-balanced binary trees whose entries live in the owner's main
 * chain. Insertion and removal recurse down to the key, and each level returns the root of its
 * changed subtree for the parent to link in, rebalancing on the way up. Lookup and walks rely on
 * the key order that this keeps.
 */
#include "core/objects/dict.h"

#include <cstring>

#include "core/base/chain.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"

namespace {

// Equal pointers skip the text comparison; different name records with the same text still count
// as one key.
int compareKeys(const FPName* a, const FPName* b) { return a == b ? 0 : std::strcmp(a->text, b->text); }

int height(const FPDictEntry* entry) { return entry ? entry->height : 0; }

void updateHeight(FPDictEntry* entry) {
  int left = height(entry->left), right = height(entry->right);
  entry->height = (left > right ? left : right) + 1;
}

FPDictEntry* rotateRight(FPDictEntry* top) {
  FPDictEntry* pivot = top->left;
  top->left = pivot->right;
  pivot->right = top;
  // `top` now lies below `pivot`, so its height must be updated first.
  updateHeight(top);
  updateHeight(pivot);
  return pivot;
}

FPDictEntry* rotateLeft(FPDictEntry* top) {
  FPDictEntry* pivot = top->right;
  top->right = pivot->left;
  pivot->left = top;
  updateHeight(top);
  updateHeight(pivot);
  return pivot;
}

// Restores the height rule at `entry` after one of its subtrees changed by one level.
FPDictEntry* rebalance(FPDictEntry* entry) {
  updateHeight(entry);
  int balance = height(entry->left) - height(entry->right);
  if (balance > 1) {
    // An inner grandchild that is the taller one needs two rotations. Inserting C, A, B leaves A
    // under C with B on its right: turning A left and then C right puts B on top. Equal heights,
    // which can follow a removal, take the single rotation.
    if (height(entry->left->left) < height(entry->left->right)) entry->left = rotateLeft(entry->left);
    return rotateRight(entry);
  }
  if (balance < -1) {
    if (height(entry->right->right) < height(entry->right->left)) entry->right = rotateRight(entry->right);
    return rotateLeft(entry);
  }
  return entry;
}

// The key must not be in the tree yet, since an equal one would go to the right as a duplicate;
// fpDictPut looks it up first.
FPDictEntry* insertEntry(FPDictEntry* root, FPDictEntry* entry) {
  if (!root) return entry;
  if (compareKeys(entry->key, root->key) < 0)
    root->left = insertEntry(root->left, entry);
  else
    root->right = insertEntry(root->right, entry);
  return rebalance(root);
}

FPDictEntry* removeSmallest(FPDictEntry* root, FPDictEntry** smallest) {
  if (!root->left) {
    *smallest = root;
    return root->right;
  }
  root->left = removeSmallest(root->left, smallest);
  return rebalance(root);
}

FPDictEntry* removeEntry(FPDictEntry* root, const FPName* name, bool* removed) {
  if (!root) return nullptr;
  int order = compareKeys(name, root->key);
  if (order < 0) {
    root->left = removeEntry(root->left, name, removed);
  } else if (order > 0) {
    root->right = removeEntry(root->right, name, removed);
  } else {
    *removed = true;
    // With one child or none, that child moves up; its subtree is already balanced.
    if (!root->left || !root->right) return root->left ? root->left : root->right;
    FPDictEntry* successor = nullptr;
    // The successor has to be detached before its links are overwritten, because removeSmallest
    // hands its old right subtree to its former parent. Entries are relinked rather than copied,
    // so pointers to the values of the remaining entries stay good.
    FPDictEntry* right = removeSmallest(root->right, &successor);
    successor->left = root->left;
    successor->right = right;
    root = successor;
  }
  return rebalance(root);
}

// The recursion holds on to entries while `visit` runs, so a visitor may change values but must
// not add or remove keys.
int walk(FPDictEntry* entry, FPDictVisit visit, void* userData) {
  if (!entry) return 0;
  if (walk(entry->left, visit, userData) != 0) return 1;
  if (visit(entry->key->text, &entry->value, userData) != 0) return 1;
  return walk(entry->right, visit, userData);
}

}  // namespace

FPDict* fpDictCreate(FPDoc* doc) {
  auto* dict = static_cast<FPDict*>(trvChainAllocr(doc->mainChain, sizeof(FPDict)));
  if (dict) *dict = {doc, nullptr, 0, 0};
  return dict;
}

// The link returned belongs to the tree's present shape; a later insertion or removal may rotate
// entries and leave it pointing elsewhere.
FPDictEntry** fpDictFindSlot(FPDict* dict, const FPName* name) {
  if (!dict || !name) return nullptr;
  FPDictEntry** slot = &dict->entries;
  while (*slot) {
    int order = compareKeys(name, (*slot)->key);
    if (order == 0) break;
    slot = order < 0 ? &(*slot)->left : &(*slot)->right;
  }
  return slot;
}

int fpDictPut(FPDict* dict, FPName* name, const FPObj* value) {
  FPDictEntry** slot = fpDictFindSlot(dict, name);
  if (!slot) return trvSetError(kErrInvalidArgument, "fpDictPut: no dictionary or key");
  // Replacing a value keeps the key record already stored and leaves the tree and count alone.
  if (*slot) {
    (*slot)->value = *value;
    return 0;
  }
  auto* entry = static_cast<FPDictEntry*>(trvChainAllocr(dict->owner->mainChain, sizeof(FPDictEntry)));
  if (!entry) return trvGetError();
  *entry = {name, *value, nullptr, nullptr, 1};
  dict->entries = insertEntry(dict->entries, entry);
  ++dict->count;
  return 0;
}

int fpDictPutObj(FPObj* dictObject, FPName* name, const FPObj* value) {
  if (!dictObject || dictObject->type != kObjDict)
    return trvSetError(kErrTypeCheck, "Dictionary required for fpDictPutObj");
  return fpDictPut(dictObject->v.dict, name, value);
}

void fpDictRemoveKey(FPDict* dict, const FPName* name) {
  if (!dict || !name) return;
  bool removed = false;
  // The root itself may be the entry removed or be rotated down, so it is always stored back.
  dict->entries = removeEntry(dict->entries, name, &removed);
  if (removed) --dict->count;
}

int fpDictForEach(FPDict* dict, FPDictVisit visit, void* userData) {
  if (!dict || !dict->entries) return 0;
  return walk(dict->entries, visit, userData) ? trvGetError() : 0;
}
