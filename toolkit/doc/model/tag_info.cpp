/*
 * Builds and serves the document's TagInfo: the structure root with its parent tree, role map,
 * class map and kids, and a catalogue of the tag names in use. fpDocReadStructTree fills a fresh
 * record and walks the tree once; the other functions then read the record or add tags to it. A
 * document without a structure root still gets a record, with an empty catalogue.
 */
#include "doc/model/tag_info.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/model/struct_tree.h"

namespace {

// A kid that does not load (a file cut short or damaged) is passed over:
// the catalogue names the tags of what the file still holds. Running out
// of memory is no fault of the file and stops the read.
int passOverLost() {
  const int rc = trvGetError();
  if (rc == kErrOutOfMemory) return rc;
  trvClearError();
  return 0;
}

// The catalogue is a dictionary used as a set: the tag is the key and the value is a null object
// that carries nothing.
int catalogueName(TagInfo* info, const char* text) {
  FPName* name = fpNameIntern(text);
  if (!name) return trvGetError();
  FPObj null = {};
  return fpDictPut(info->catalogue, name, &null);
}

// Catalogues the tag of every element with kids below the root, each
// element once however often the tree leads back to it.
int catalogueTree(TagInfo* info) {
  std::vector<FPObj> pending;
  if (info->rootKids.type == kObjArray) {
    FPArray* kids = info->rootKids.v.array;
    // Kids are pushed last to first because the stack is popped from its end: for A, B, C the walk
    // takes A first, with everything below it, then B.
    for (int32_t i = fpArrayCount(kids) - 1; i >= 0; --i) {
      FPObj* kid = fpArrayGetObj(kids, i);
      if (!kid) {
        if (int rc = passOverLost()) return rc;
        continue;
      }
      pending.push_back(*kid);
    }
  } else if (info->rootKids.type != kObjNull) {
    pending.push_back(info->rootKids);
  }
  std::unordered_set<const FPDict*> seen;
  while (!pending.empty()) {
    FPObj element = pending.back();
    pending.pop_back();
    // Drops marked-content integers and other leaves, and elements already walked, so a looping
    // tree ends.
    if (element.type != kObjDict || !seen.insert(element.v.dict).second) continue;
    int32_t count = fpTagGetKidCount(&element);
    if (count == 0) continue;
    // A null name may come with or without an error, so an older error must be cleared first.
    // Without one, the element has another /Type: it is not catalogued, but its kids are still
    // walked.
    trvClearError();
    const char* name = fpTagGetName(&element);
    if (!name && trvGetError() != 0) return trvGetError();
    if (name) {
      if (int rc = catalogueName(info, name)) return rc;
    }
    for (int32_t i = count - 1; i >= 0; --i) {
      FPObj* kid = fpTagGetKid(&element, i);
      if (!kid) {
        if (int rc = passOverLost()) return rc;
        continue;
      }
      pending.push_back(*kid);
    }
  }
  return 0;
}

int readRoot(FPDoc* doc, TagInfo* info) {
  info->root = fpDictFindDict(doc->catalog, "StructTreeRoot");
  // An untagged document is no failure; the maps stay null as zeroed.
  if (!info->root) return 0;
  info->parentTree = fpDictFindDict(info->root, "ParentTree");
  info->roleMap = fpDictFindDict(info->root, "RoleMap");
  info->classMap = fpDictFindDict(info->root, "ClassMap");
  FPObj* kids = fpDictFind(info->root, "K");
  if (kids && (kids->type == kObjDict || kids->type == kObjArray)) info->rootKids = *kids;
  return catalogueTree(info);
}

struct CatalogueList {
  const char** names;
  int32_t count;
};

int collectName(const char* key, FPObj*, void* user) {
  auto* list = static_cast<CatalogueList*>(user);
  // The write stays in bounds because the array was sized by the catalogue's own count.
  list->names[list->count++] = key;
  return 0;
}

}  // namespace

int fpDocReadStructTree(FPDoc* doc) {
  auto* info = static_cast<TagInfo*>(trvMalloc(sizeof(TagInfo), "Tag Info"));
  if (!info) return trvGetError();
  std::memset(info, 0, sizeof(TagInfo));
  // The old record is freed only once the new one is allocated, so running out of memory above
  // leaves the document as it was.
  fpTagInfoFree(doc->tagInfo);
  // Attached before it is filled: if a later step fails, the document already holds the partly
  // read record.
  doc->tagInfo = info;
  info->catalogue = fpDictCreate(doc);
  if (!info->catalogue) return trvGetError();
  return readRoot(doc, info);
}

// Releases the record alone; the dictionaries it points to are not freed here.
void fpTagInfoFree(TagInfo* info) { std::free(info); }

int fpTagInfoNoteTag(TagInfo* info, const FPObj* tag) {
  if (!info || !tag) return 0;
  if (tag->type == kObjName) return catalogueName(info, tag->v.name->text);
  FPObj* tagName = fpObjDictGetObj(tag, "TagName", kObjName);
  if (!tagName) return trvGetError();
  return catalogueName(info, tagName->v.name->text);
}

const char** fpDocGetTagCatalogue(TagInfo* info, int32_t* count) {
  if (count) *count = 0;
  if (!info || !info->catalogue || info->catalogue->count == 0) {
    // Clearing the error lets a caller tell an empty catalogue from a failed allocation, which
    // also returns null.
    trvClearError();
    return nullptr;
  }
  auto size = sizeof(const char*) * static_cast<std::size_t>(info->catalogue->count);
  auto* names = static_cast<const char**>(trvMalloc(size, "Tag Catalogue Array"));
  if (!names) return nullptr;
  CatalogueList list{names, 0};
  fpDictForEach(info->catalogue, collectName, &list);
  if (count) *count = list.count;
  return names;
}

int32_t fpDocGetTagRootKidCount(FPDoc* doc) {
  if (!doc || !doc->tagInfo) return 0;
  const FPObj& kids = doc->tagInfo->rootKids;
  if (kids.type == kObjArray) return fpArrayCount(kids.v.array);
  return kids.type == kObjNull ? 0 : 1;
}

FPObj* fpDocGetTagRootKid(FPDoc* doc, int32_t index) {
  if (!doc || !doc->tagInfo || doc->tagInfo->rootKids.type == kObjNull) {
    trvSetError(kErrNoSuchObject, "Document has not StructTreeRoot");
    return nullptr;
  }
  FPObj& kids = doc->tagInfo->rootKids;
  if (kids.type == kObjArray) return fpArrayGetObj(kids.v.array, index);
  if (index != 0) {
    trvSetError(kErrOutOfRange, "TagElem has only 1 child");
    return nullptr;
  }
  // Points into the TagInfo record, so it is invalid once the tree is read again.
  return &kids;
}
