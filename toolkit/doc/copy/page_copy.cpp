#include "doc/copy/page_copy.h"

#include <string_view>
#include <vector>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/copy/obj_copier_internal.h"
#include "doc/copy/page_permissions.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_lists.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/page/page_resources.h"
#include "doc/page/rect_array.h"

namespace {

// What a page takes from its ancestors in the page tree.
constexpr const char* kInheritedKeys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

std::vector<const char*> skipList(const FPPageCopyOptions& options) {
  std::vector<const char*> skip;
  for (const char* const* name = options.skip; name && *name; ++name) skip.push_back(*name);
  if (options.contents) skip.push_back("Contents");
  if (options.resources) skip.push_back("Resources");
  skip.push_back(nullptr);
  return skip;
}

bool skipped(const std::vector<const char*>& skip, const char* key) {
  for (const char* name : skip)
    if (name && std::string_view(name) == key) return true;
  return false;
}

// Inherited attributes become the copy's own: the copy has no page tree,
// and without its inherited /Resources and /Rotate it would draw without
// its fonts and images and turn the wrong way.
int takeInherited(ObjCopier& copier, FPDict* sourceDict, FPDict* copy, const std::vector<const char*>& skip) {
  for (const char* key : kInheritedKeys) {
    if (skipped(skip, key) || fpDictFindStored(copy, key)) continue;
    const FPObj* inherited = fpPageDictGetInheritedEntry(sourceDict, key);
    if (!inherited) continue;
    FPObj value{};
    if (int rc = copier.copy(*inherited, &value)) return rc;
    if (int rc = fpDictPutKey(copy, key, &value)) return rc;
  }
  return 0;
}

// The copy of `value` (when given) under `key`.
int putCopy(ObjCopier& copier, FPDict* copy, const char* key, const FPObj* value) {
  if (!value) return 0;
  FPObj copied{};
  if (int rc = copier.copy(*value, &copied)) return rc;
  return fpDictPutKey(copy, key, &copied);
}

// A box the whole tree left out is written from the source page's record
// (its default size), so that the copy states its size.
int putMissingBox(FPDict* copy, const char* key, const FPRect& box) {
  if (fpDictFindStored(copy, key)) return 0;
  FPArray* array = fpArrayCreate(copy->owner, 4);
  if (!array) return trvGetError();
  fpRectToArray(&box, array);
  FPObj value = fpObjMakeArray(array);
  return fpDictPutKey(copy, key, &value);
}

// The copied dictionary of page `page` in the target with what it
// inherits and what the options replace; null with the error set.
FPDict* copyPageDict(FPDoc* target, FPPage* page, const FPPageCopyOptions& options, FPObjKey* key) {
  FPDoc* source = page->doc;
  ObjCopier copier(target, source);
  const std::vector<const char*> skip = skipList(options);
  if (copier.importPage(source->pageRefs[page->index], skip.data(), key) != 0) return nullptr;
  FPObj* stored = fpDocGetObj(target, *key);
  FPDict* copy = stored && stored->type == kObjDict ? stored->v.dict : nullptr;
  if (!copy) {
    trvSetError(kErrCreateFailed, "Cannot create page");
    return nullptr;
  }
  int rc = takeInherited(copier, page->dict, copy, skip);
  if (rc == 0) rc = putCopy(copier, copy, "Contents", options.contents);
  if (rc == 0) rc = putCopy(copier, copy, "Resources", options.resources);
  if (rc == 0) rc = copier.finish();
  if (rc == 0) rc = putMissingBox(copy, "MediaBox", page->mediaBox);
  if (rc == 0) rc = putMissingBox(copy, "CropBox", page->cropBox);
  return rc == 0 ? copy : nullptr;
}

}  // namespace

FPPage* fpDocCopyPage(FPDoc* target, FPDoc* source, int32_t index, int keepDict) {
  return fpDocCopyPageWith(target, source, index, keepDict, nullptr);
}

FPPage* fpDocCopyPageWith(FPDoc* target, FPDoc* source, int32_t index, int keepDict,
                          const FPPageCopyOptions* options) {
  if (!target || !source || target == source) {
    trvSetError(kErrInvalidArgument, "fpDocCopyPage: two documents needed");
    return nullptr;
  }
  FPPage* page = fpDocGetPage(source, index);
  if (!page) return nullptr;
  FPObjKey key = 0;
  FPDict* copy = copyPageDict(target, page, options ? *options : FPPageCopyOptions{}, &key);
  FPPage* result = copy ? fpPageFromDict(target, copy, index) : nullptr;
  if (result) {
    fpPageAddRef(result);
    if (source->version > target->version) target->version = source->version;
    if (!keepDict) {
      fpDocUnloadObj(target, key);
      fpDocDeleteObj(target, key);
    }
  }
  fpPageRelease(page);
  return result;
}

FPPage* fpDocBorrowPage(FPDoc* doc, const char* path, int32_t index) {
  if (!doc || !path) {
    trvSetError(kErrInvalidArgument, "fpDocBorrowPage: no document or file");
    return nullptr;
  }
  FPDoc* source = fpDocOpen(path);
  if (!source) return nullptr;
  if (fpDocAddSourceDoc(doc, source) != 0) {
    fpDocClose(source);
    return nullptr;
  }
  if (fpDocCheckCopyPermission(source) != 0) return nullptr;
  FPPage* page = fpDocCopyPage(doc, source, index, 0);
  if (page && fpDocAddBorrowedPage(doc, page) != 0) {
    fpPageRelease(page);
    return nullptr;
  }
  return page;
}
