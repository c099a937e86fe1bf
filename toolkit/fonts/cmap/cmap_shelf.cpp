#include "fonts/cmap/cmap_shelf_internal.h"

#include <new>
#include <string>
#include <unordered_map>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/filters/stream_record.h"
#include "fonts/cmap/cmap_load_internal.h"

struct CMapShelf {
  std::unordered_map<std::string, CMap*> files;
  // Streams stored as objects, by record: an object read again, or
  // replaced, is another record and is read anew. Null: the stream failed.
  std::unordered_map<const FPStream*, CMap*> streams;
};

namespace {

CMapShelf* shelfOf(FPDoc* doc) {
  if (!doc->cmapShelf) doc->cmapShelf = new (std::nothrow) CMapShelf;
  return doc->cmapShelf;
}

// Keeps `cmap` under `key` (the shelf holds it once) and hands out a hold of
// its own; without memory for the shelf the caller keeps the only hold.
template <typename Map, typename Key>
CMap* shelve(Map& map, const Key& key, CMap* cmap) {
  try {
    map.emplace(key, cmap);
  } catch (const std::bad_alloc&) {
    return cmap;
  }
  return fpCMapAddRef(cmap);
}

}  // namespace

CMap* fpCMapShelfFile(FPDoc* doc, const char* name) {
  CMapShelf* shelf = fpCMapCurrent() || !name ? nullptr : shelfOf(doc);
  if (!shelf) return fpCMapLoadFile(doc, name);
  auto found = shelf->files.find(name);
  if (found != shelf->files.end()) return fpCMapAddRef(found->second);
  CMap* cmap = fpCMapLoadFile(doc, name);
  return cmap ? shelve(shelf->files, std::string(name), cmap) : nullptr;
}

CMap* fpCMapShelfStream(FPDoc* doc, FPStream* stream) {
  const FPObjKey key = stream && stream->dict ? stream->dict->ownKey : 0;
  CMapShelf* shelf = fpCMapCurrent() || !key ? nullptr : shelfOf(doc);
  if (!shelf) return fpCMapReadStream(doc, stream);
  auto found = shelf->streams.find(stream);
  if (found != shelf->streams.end()) {
    if (found->second) return fpCMapAddRef(found->second);
    trvSetError(kErrUnexpectedFormat, "CMap stream [%u %u] could not be read", fpObjKeyNumber(key),
                fpObjKeyGeneration(key));
    return nullptr;
  }
  CMap* cmap = fpCMapReadStream(doc, stream);
  return shelve(shelf->streams, static_cast<const FPStream*>(stream), cmap);
}

void fpCMapShelfFree(FPDoc* doc) {
  if (!doc || !doc->cmapShelf) return;
  for (auto& [name, cmap] : doc->cmapShelf->files) fpCMapFree(cmap);
  for (auto& [stream, cmap] : doc->cmapShelf->streams) fpCMapFree(cmap);
  delete doc->cmapShelf;
  doc->cmapShelf = nullptr;
}
