// Deleting pages, and with them what only they used.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/arrange/page_arrays_internal.h"
#include "doc/arrange/page_edits.h"
#include "doc/model/object_reach_internal.h"
#include "doc/page/page.h"
#include "doc/page/res_names.h"

namespace {

using KeySet = std::unordered_set<FPObjKey>;

// What the deleted pages name: the walk neither climbs the page tree nor
// enters the pages that stay.
class DeletedPagesReach : public ObjectReach {
 public:
  DeletedPagesReach(FPDoc* doc, const KeySet& kept) : ObjectReach(doc), kept_(kept) {}

 protected:
  void visit(FPObjKey key) override {
    if (!kept_.count(key)) walkObject(key);
  }
  bool follows(const FPName* name) override { return std::strcmp(name->text, "Parent") != 0; }

 private:
  const KeySet& kept_;
};

// What the document keeps: the trailer, the pages that stay (inserted pages
// are not in the file's tree yet) and the values waiting for resource names.
class KeptReach : public ObjectReach {
 public:
  explicit KeptReach(FPDoc* doc) : ObjectReach(doc) {
    addTrailer();
    for (int32_t i = 0; i < doc->pageCount; ++i) addRoot(doc->pageRefs[i]);
    for (const TmpResMap* map = doc->tmpResMaps; map; map = map->next) {
      for (const TmpResEntry* entry = map->entries; entry; entry = entry->next)
        if (entry->source == doc) addRoot(fpObjOwnKey(entry->value));
    }
  }
};

// The pages to delete, each once; false when one lies outside.
bool markPages(const FPDoc* doc, const int32_t* pages, int32_t count, std::vector<bool>* marks) {
  marks->assign(static_cast<std::size_t>(doc->pageCount), false);
  for (int32_t i = 0; i < count; ++i) {
    if (pages[i] < 0 || pages[i] >= doc->pageCount) return false;
    (*marks)[static_cast<std::size_t>(pages[i])] = true;
  }
  return true;
}

void freeRecord(FPPage* page) {
  if (!page) return;
  page->modified = 0;
  page->refCount = 1;
  fpPageRelease(page);
}

void deleteObject(FPDoc* doc, FPObjKey key) {
  fpDocUnloadObj(doc, key);
  fpDocDeleteObj(doc, key);
}

// Deletes what only the deleted pages named. Objects stay in memory (a
// font record may still point at them) but leave the cross-reference, so
// no save writes them. Any doubt keeps everything.
void dropUnnamed(FPDoc* doc, DeletedPagesReach& deleted, const KeySet& pageKeys) {
  KeptReach kept(doc);
  if (kept.run() != 0 || kept.cutShort()) return;
  for (FPObjKey key : deleted.reached()) {
    if (pageKeys.count(key) || kept.reached().count(key) || !fpDocHasObj(doc, key)) continue;
    fpDocDeleteObj(doc, key);
  }
}

int deletePages(FPDoc* doc, const std::vector<bool>& marks) {
  KeySet keptPages, deletedPages;
  for (int32_t i = 0; i < doc->pageCount; ++i)
    (marks[static_cast<std::size_t>(i)] ? deletedPages : keptPages).insert(doc->pageRefs[i]);
  DeletedPagesReach deleted(doc, keptPages);
  for (FPObjKey key : deletedPages) deleted.addRoot(key);
  const bool sweep = deleted.run() == 0 && !deleted.cutShort();

  PageArrays arrays(doc);
  std::vector<FPPage*> records;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    if (!marks[static_cast<std::size_t>(i)]) {
      arrays.keep(i);
    } else if (doc->pages) {
      records.push_back(doc->pages[i]);
    }
  }
  if (int rc = arrays.install()) return rc;
  for (FPPage* page : records) freeRecord(page);
  for (FPObjKey key : deletedPages) deleteObject(doc, key);
  if (sweep) dropUnnamed(doc, deleted, deletedPages);
  return 0;
}

}  // namespace

int fpDocDeletePageList(FPDoc* doc, const int32_t* pages, int32_t count) {
  if (int rc = fpDocStartPageEdit(doc)) return rc;
  std::vector<bool> marks;
  if (count < 0 || (count > 0 && !pages) || !markPages(doc, pages, count, &marks)) {
    return trvSetError(kErrOutOfRange, "Bad pagenumber");
  }
  if (count == 0) return 0;
  // A PDF keeps at least one page: a document of none is no document.
  if (std::find(marks.begin(), marks.end(), false) == marks.end())
    return trvSetError(kErrOutOfRange, "%s", kDeleteEveryPageText);
  return deletePages(doc, marks);
}

int fpDocDeletePage(FPDoc* doc, int32_t index) {
  if (index < 0) return 0;
  return fpDocDeletePageList(doc, &index, 1);
}
