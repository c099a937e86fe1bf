// Inserting the pages of another file.
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/objects/dict.h"
#include "doc/arrange/page_arrays_internal.h"
#include "doc/arrange/page_edits.h"
#include "doc/copy/page_copy.h"
#include "doc/copy/page_permissions.h"
#include "doc/model/document_lists.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/page/page_state.h"

namespace {

ProgBar* progressBar() {
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  return bar;
}

// The pages of `source` to insert: those the range holds, or all.
std::vector<int32_t> pagesToInsert(FPDoc* source, const PageRange* range) {
  std::vector<int32_t> pages(static_cast<std::size_t>(source->pageCount));
  if (!range) {
    for (int32_t i = 0; i < source->pageCount; ++i) pages[static_cast<std::size_t>(i)] = i;
    return pages;
  }
  pages.resize(static_cast<std::size_t>(pageRangeCollect(range, source->pageCount, pages.data(), source->pageCount)));
  return pages;
}

void discardCopies(const std::vector<FPPage*>& copies) {
  for (FPPage* copy : copies) {
    fpPageClearModified(copy);
    fpPageFree(copy);
  }
}

// Copies, parses and marks changed each page; the copies so far are freed
// again when one fails.
int copyPages(FPDoc* doc, FPDoc* source, const std::vector<int32_t>& pages, std::vector<FPPage*>* copies) {
  ProgBar* bar = progressBar();
  int rc = 0;
  for (std::size_t j = 0; rc == 0 && j < pages.size(); ++j) {
    if (trvProgressMessage(bar, 0, "inserting page %d", static_cast<int>(j) + 1)) {
      rc = trvGetError();
      break;
    }
    FPPage* copy = fpDocCopyPage(doc, source, pages[j], 1);
    if (!copy) {
      rc = trvGetError();
      break;
    }
    copies->push_back(copy);
    fpPageGetVisList(copy, &rc);
    if (rc == 0) fpPageSetModified(copy);
  }
  trvProgressMessage(bar, 0, "%s", "");
  if (rc != 0) discardCopies(*copies);
  return rc;
}

int insertCopies(FPDoc* doc, const std::vector<FPPage*>& copies, int32_t refIndex, int before, int32_t* refIndexOut) {
  PageArrays arrays(doc);
  const bool empty = doc->pageCount == 0;
  const int32_t split = empty ? 0 : before ? refIndex : refIndex + 1;
  arrays.keepRange(0, split);
  for (FPPage* copy : copies) arrays.add(copy->dict->ownKey, copy);
  arrays.keepRange(split, doc->pageCount);
  FPPage* reference = empty ? nullptr : doc->pages[refIndex];
  if (int rc = arrays.install()) return rc;
  // The copies hold the reference fpDocCopyPage gave them no longer: the
  // document keeps them as it keeps its loaded pages.
  for (FPPage* copy : copies) fpPageDropRef(copy);
  if (refIndexOut && reference) *refIndexOut = reference->index;
  return 0;
}

}  // namespace

int fpDocInsertPageRange(FPDoc* doc, const char* path, const PageRange* range, int32_t refIndex, int before,
                         int32_t* refIndexOut) {
  if (int rc = fpDocStartPageEdit(doc)) return rc;
  if (!path) return trvSetError(kErrInvalidArgument, "fpDocInsertPagesFromFile: no file");
  if (doc->pageCount > 0) {
    if (int rc = fpDocCheckPageIndex(doc, refIndex)) return rc;
  }
  FPDoc* source = fpDocOpen(path);
  if (!source) return trvGetError();
  // Copied streams read their data from the source until `doc` closes.
  if (int rc = fpDocAddSourceDoc(doc, source)) {
    fpDocClose(source);
    return rc;
  }
  if (int rc = fpDocCheckCopyPermission(source)) return rc;
  // A range that names no page of the file, or pages it lacks, inserts
  // nothing in part: it is refused.
  if (range) {
    if (int rc = pageRangeCheck(range, source->pageCount, 0)) return rc;
  }
  std::vector<FPPage*> copies;
  if (int rc = copyPages(doc, source, pagesToInsert(source, range), &copies)) return rc;
  const int rc = insertCopies(doc, copies, refIndex, before, refIndexOut);
  if (rc != 0) discardCopies(copies);
  return rc;
}

int fpDocInsertPagesFromFile(FPDoc* doc, const char* path, int32_t position, int before, int32_t* firstNew) {
  const int32_t count = doc ? doc->pageCount : 0;
  if (int rc = fpDocInsertPageRange(doc, path, nullptr, position, before, nullptr)) return rc;
  if (firstNew) *firstNew = count == 0 ? 0 : before ? position : position + 1;
  return 0;
}
