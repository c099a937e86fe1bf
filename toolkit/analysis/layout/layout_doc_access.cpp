// What other layers read and set of a layout document.
#include <cstdlib>
#include <cstring>

#include "analysis/layout/layout_doc.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map.h"
#include "doc/navigate/page_map_raii.h"
#include "doc/threads/thread.h"

namespace {

// Gives null-tolerant access to a layout document's fields and counts its table boxes and
// bookmarks. The getters answer 0 or null for a null document, and the setters then do nothing.
// The bookmark count walks the outline with a callback that tallies into a record on the caller's
// stack.
struct BookmarkCount {
  FPDoc* pdf;
  int count;
};

int countResolving(FPObj* item, int, void* user) {
  auto* counted = static_cast<BookmarkCount*>(user);
  FPDestInfo dest = {};
  // An entry whose destination lookup fails is left out of the count, not reported as an error.
  if (fpLinkGetDest(counted->pdf, item, &dest) == 0 && dest.pageNumber != kPageNotFound) ++counted->count;
  return 0;
}

}  // namespace

int32_t trvDocGetPageCount(TRVDoc* doc) { return doc ? doc->pageCount : 0; }

FPDoc* trvDocGetFPDoc(TRVDoc* doc) { return doc ? doc->pdf : nullptr; }

int32_t trvDocGetThreadCount(TRVDoc* doc) { return doc ? fpDocGetThreadCount(doc->pdf) : 0; }

char* trvDocGetFileName(TRVDoc* doc, char* buffer, int length) {
  if (length <= 0) return buffer;
  const char* name = doc && doc->fileName ? doc->fileName : "";
  // strncpy adds no terminator when the name fills the space, so the next line sets it: length 4
  // turns "report" into "rep".
  std::strncpy(buffer, name, static_cast<std::size_t>(length - 1));
  buffer[length - 1] = 0;
  return buffer;
}

const char* trvDocGetFileNamePtr(TRVDoc* doc) { return doc ? doc->fileName : nullptr; }

int trvDocSetFileName(TRVDoc* doc, const char* name) {
  if (!doc) return 0;
  // Copied before the old name is freed, so a failed allocation keeps that name and `name` may
  // point into it. Pointers from trvDocGetFileNamePtr dangle afterwards.
  char* copy = trvStrdup(name ? name : "");
  if (!copy) return kErrOutOfMemory;
  std::free(doc->fileName);
  doc->fileName = copy;
  return 0;
}

uint32_t trvDocGetFlags(TRVDoc* doc) { return doc ? doc->flags : 0; }

void trvDocSetFlags(TRVDoc* doc, uint32_t flags) {
  if (doc) doc->flags = flags;
}

uint32_t trvDocGetDefaultFlags() { return kDocDefaultFlags; }

void trvDocSetZoneOptions(TRVDoc* doc, uint8_t options) {
  if (doc) doc->zoneOptions = options;
}

LinkSource** trvDocGetHyperSrc(TRVDoc* doc) { return doc ? doc->hyperSrc : nullptr; }

int trvDocCountTableBoxes(TRVDoc* doc, int32_t page) {
  if (!doc || page < 0 || page >= doc->pageCount) {
    trvSetError(kErrInvalidArgument, "Invalid page number specified");
    return -1;
  }
  int count = 0;
  // Each search resumes after the last match, so no item counts twice.
  for (AnnotItem* item = trvAnnotFind(doc->annotItems, kAnnotTableBox, page, doc->pageCount, nullptr, nullptr); item;
       item = trvAnnotFind(trvAnnotNext(item), kAnnotTableBox, page, doc->pageCount, nullptr, nullptr))
    ++count;
  return count;
}

int trvDocCountBookmarksWalk(TRVDoc* doc, int* count) {
  *count = 0;
  if (!doc) return kErrInvalidArgument;
  folvo::PageMapScope map(doc->pdf);
  if (int rc = map.code()) return rc;
  BookmarkCount counted = {doc->pdf, 0};
  if (int rc = fpDocForEachBookmark(doc->pdf, countResolving, &counted)) return rc;
  // Lookups that failed during the walk may have left an error set, though the count succeeded.
  trvClearError();
  *count = counted.count;
  return 0;
}

int trvDocCountBookmarks(TRVDoc* doc) {
  int count = 0;
  // 0 is a valid count, so failure needs -1.
  return trvDocCountBookmarksWalk(doc, &count) == 0 ? count : -1;
}
