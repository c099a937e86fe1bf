#include "doc/navigate/name_cache.h"

#include <new>
#include <string>
#include <unordered_map>

#include "core/objects/document_record.h"

struct NameCache {
  uint32_t objectChanges = 0;  // the document's count when the values were kept
  std::unordered_map<std::string, FPObj*> values;
};

namespace {

// The tree's name and the key's bytes, a zero byte between.
std::string entryKey(const char* treeName, const char* key, uint32_t length) {
  std::string entry(treeName);
  entry.push_back('\0');
  entry.append(key, length);
  return entry;
}

// The document's cache, emptied when its objects changed since; made when
// `make` is set.
NameCache* cacheOf(FPDoc* doc, bool make) {
  if (!doc) return nullptr;
  if (!doc->nameCache && make) doc->nameCache = new (std::nothrow) NameCache;
  NameCache* cache = doc->nameCache;
  if (cache && cache->objectChanges != doc->objectChanges) {
    cache->values.clear();
    cache->objectChanges = doc->objectChanges;
  }
  return cache;
}

}  // namespace

FPObj* nameCacheFind(FPDoc* doc, const char* treeName, const char* key, uint32_t length) {
  NameCache* cache = cacheOf(doc, false);
  if (!cache || cache->values.empty()) return nullptr;
  const auto found = cache->values.find(entryKey(treeName, key, length));
  return found == cache->values.end() ? nullptr : found->second;
}

void nameCacheKeep(FPDoc* doc, const char* treeName, const char* key, uint32_t length, FPObj* value) {
  NameCache* cache = cacheOf(doc, true);
  if (!cache) return;
  try {
    cache->values[entryKey(treeName, key, length)] = value;
  } catch (const std::bad_alloc&) {
    // Not kept: the next lookup searches the tree again.
  }
}

void nameCacheFree(FPDoc* doc) {
  if (!doc) return;
  delete doc->nameCache;
  doc->nameCache = nullptr;
}
