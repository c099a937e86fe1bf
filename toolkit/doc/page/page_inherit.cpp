#include "doc/page/page_inherit_internal.h"

#include <functional>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/dict_find.h"

namespace {

struct NodeAndKey {
  const FPDict* node;
  const FPName* key;
  bool operator==(const NodeAndKey& other) const { return node == other.node && key == other.key; }
};

struct NodeAndKeyHash {
  std::size_t operator()(const NodeAndKey& item) const {
    return std::hash<const void*>()(item.node) * 31 + std::hash<const void*>()(item.key);
  }
};

}  // namespace

struct PageInherit {
  // For a tree node and a key: the node or ancestor holding it, null when
  // none does (the top reached, or a loop closed).
  std::unordered_map<NodeAndKey, FPDict*, NodeAndKeyHash> holders;
  // For a page dictionary: its ancestors' /Resources, nearest first.
  std::unordered_map<const FPDict*, std::vector<FPDict*>> ancestorResources;
  long long nodesWalked = 0;
};

namespace {

FPDict* parentOf(FPDict* node) { return fpDictFindDict(node, "Parent"); }

bool holds(FPDict* node, const char* key) {
  const FPObj* value = fpDictFind(node, key);
  return value && value->type != kObjNull;
}

// The document's record, made on first use; null without memory.
PageInherit* inheritOf(FPDoc* doc) {
  if (!doc) return nullptr;
  if (!doc->pageInherit) doc->pageInherit = new (std::nothrow) PageInherit;
  return doc->pageInherit;
}

// Without a record: a walk of at most kPageInheritMaxDepth nodes.
FPDict* walkUnkept(FPDict* node, const char* key, const FPDict* start) {
  std::unordered_set<const FPDict*> seen{start};
  for (int depth = 0; node && depth < kPageInheritMaxDepth && seen.insert(node).second; ++depth, node = parentOf(node))
    if (holds(node, key)) return node;
  return nullptr;
}

// Walks up from `node` until the holder of `key`, the top, a node met
// before or a node whose answer is kept; every node passed keeps the answer,
// so that no node is walked twice for one key.
FPDict* walkKept(PageInherit* kept, FPDict* node, const char* key, const FPName* name, const FPDict* start) {
  std::vector<const FPDict*> passed;
  std::unordered_set<const FPDict*> seen{start};
  FPDict* holder = nullptr;
  for (; node; node = parentOf(node)) {
    auto found = kept->holders.find({node, name});
    if (found != kept->holders.end()) {
      holder = found->second;
      break;
    }
    if (!seen.insert(node).second) break;
    ++kept->nodesWalked;
    passed.push_back(node);
    if (holds(node, key)) {
      holder = node;
      break;
    }
  }
  for (const FPDict* each : passed) kept->holders.emplace(NodeAndKey{each, name}, holder);
  return holder;
}

}  // namespace

FPDict* pageInheritingNode(FPDict* pageDict, const char* key) {
  if (!pageDict) return nullptr;
  // A page's own entries change as it is edited: they are read every time.
  if (holds(pageDict, key)) return pageDict;
  const FPName* name = fpNameFind(key);
  if (!name) return nullptr;  // no dictionary holds a name never made
  PageInherit* kept = inheritOf(pageDict->owner);
  try {
    if (kept) return walkKept(kept, parentOf(pageDict), key, name, pageDict);
  } catch (const std::bad_alloc&) {
    pageForgetInherited(pageDict->owner);
  }
  return walkUnkept(parentOf(pageDict), key, pageDict);
}

const std::vector<FPDict*>& pageAncestorResources(FPDict* pageDict) {
  static const std::vector<FPDict*> kNone;
  PageInherit* kept = pageDict ? inheritOf(pageDict->owner) : nullptr;
  if (!kept) return kNone;
  try {
    auto [slot, added] = kept->ancestorResources.try_emplace(pageDict);
    if (!added) return slot->second;
    std::unordered_set<const FPDict*> seen{pageDict};
    for (FPDict* node = parentOf(pageDict);
         node && static_cast<int>(slot->second.size()) < kPageInheritMaxDepth && seen.insert(node).second;
         node = parentOf(node)) {
      ++kept->nodesWalked;
      FPDict* resources = fpDictFindDict(node, "Resources");
      if (!resources) break;
      slot->second.push_back(resources);
    }
    return slot->second;
  } catch (const std::bad_alloc&) {
    pageForgetInherited(pageDict->owner);
    return kNone;
  }
}

long long pageInheritNodesWalked(const FPDoc* doc) {
  return doc && doc->pageInherit ? doc->pageInherit->nodesWalked : 0;
}

void pageForgetInherited(FPDoc* doc) {
  if (!doc) return;
  delete doc->pageInherit;
  doc->pageInherit = nullptr;
}
