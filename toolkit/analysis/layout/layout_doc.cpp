// Making and freeing a layout document.
#include "analysis/layout/layout_doc.h"

#include <cstdlib>
#include <cstring>

#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/layout/layout_page.h"
#include "core/base/alloc.h"
#include "core/base/app_services.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/arrange/doc_new.h"
#include "doc/model/document_access.h"
#include "doc/model/document_open.h"
#include "doc/page/doc_pages.h"
#include "doc/page/page.h"

namespace {

constexpr std::size_t kStatChainBlock = 16 * 1024;

// A zeroed block of `count` elements of `size` bytes (at least one).
void* zeroed(std::size_t count, std::size_t size, const char* tag) {
  // Even a document without pages gets real blocks, so null from here means that memory ran out,
  // which is what makeMaps tests for.
  if (count == 0) count = 1;
  void* block = trvMalloc(count * size, tag);
  if (block) std::memset(block, 0, count * size);
  return block;
}

// The folder of the application's current document ("" when none).
char* documentFolder() {
  char path[4096];
  if (getDocumentPath(path, sizeof path) != 0) path[0] = 0;
  // "/a/b.pdf" becomes "/a"; a path without a slash gives an empty string.
  char* slash = std::strrchr(path, '/');
  if (slash) *slash = 0;
  else path[0] = 0;
  return trvStrdup(path);
}

// The PDF document and the name the layout document is made over.
int openDocument(TRVDoc* doc, const char* path, FPDoc* pdf) {
  // A path wins over a document passed in. What is opened or newly made here belongs to the layout
  // document, while a passed document stays the caller's. Without a path, fileName holds a folder
  // and not a file.
  if (path && *path) {
    doc->pdf = fpDocOpen(path);
    doc->ownsPdf = 1;
    doc->fileName = doc->pdf ? trvStrdup(path) : nullptr;
  } else {
    doc->pdf = pdf ? pdf : fpDocNew();
    doc->ownsPdf = pdf ? 0 : 1;
    doc->fileName = doc->pdf ? documentFolder() : nullptr;
  }
  // An error already set by the failed call is kept, as it says more than the general one.
  if (!doc->pdf) return trvGetError() ? trvGetError() : trvSetError(kErrOpenFailed, "No document");
  return doc->fileName ? 0 : kErrOutOfMemory;
}

int makeMaps(TRVDoc* doc) {
  const std::size_t count = static_cast<std::size_t>(doc->pageCount);
  doc->statMap = static_cast<uint8_t*>(zeroed(count, 1, "Document creation"));
  doc->usageMap = static_cast<uint8_t*>(zeroed(count, 1, "Document creation"));
  doc->pages = static_cast<TRVPage**>(zeroed(count, sizeof(TRVPage*), "Document creation"));
  doc->hyperSrc = static_cast<LinkSource**>(zeroed(count, sizeof(LinkSource*), "Document creation"));
  doc->hyperDest = static_cast<HyperDest**>(zeroed(count, sizeof(HyperDest*), "Document creation"));
  doc->linksRead = static_cast<uint8_t*>(zeroed(count, 1, "Document creation"));
  doc->heldPages = static_cast<int32_t*>(zeroed(count, sizeof(int32_t), "Document creation"));
  doc->heldMap = static_cast<uint8_t*>(zeroed(count, 1, "Document creation"));
  // All the blocks are requested before a single test; on failure trvDocFree releases those that
  // were made.
  if (doc->statMap && doc->usageMap && doc->pages && doc->hyperSrc && doc->hyperDest && doc->linksRead &&
      doc->heldPages && doc->heldMap)
    return 0;
  return trvSetError(kErrOutOfMemory, "Document creation");
}

int makeTables(TRVDoc* doc) {
  doc->chain = trvChainCreate(kStatChainBlock);
  // The buffer is made only when the chain exists, so testing the buffer covers both.
  doc->markupFonts = doc->chain ? trvBufferCreate() : nullptr;
  return doc->markupFonts ? 0 : kErrOutOfMemory;
}

// The export's lists hang off the arrays; freeMaps frees what they leave.
void freeLinks(TRVDoc* doc) {
  const TRVExportServices* exporter = trvExportServices();
  // Has to run before freeMaps, while the arrays that lead to the lists still exist. Either
  // function may be unset.
  if (exporter->docFreeLinks) exporter->docFreeLinks(doc);
  if (exporter->docFreePageTargets) exporter->docFreePageTargets(doc);
}

void freeMaps(TRVDoc* doc) {
  std::free(doc->statMap);
  std::free(doc->usageMap);
  std::free(doc->pages);
  std::free(doc->hyperSrc);
  std::free(doc->hyperDest);
  std::free(doc->linksRead);
  std::free(doc->heldPages);
  std::free(doc->heldMap);
}

}  // namespace

TRVDoc* trvDocCreate(const char* path, uint32_t flags, FPDoc* pdf) {
  if (!ravlinIsStarted()) {
    trvSetError(kErrNotReady, "Toolkit not ready");
    return nullptr;
  }
  auto* doc = static_cast<TRVDoc*>(zeroed(1, sizeof(TRVDoc), "TRVDoc"));
  if (!doc) {
    trvSetError(kErrOutOfMemory, "Not enough Memory");
    return nullptr;
  }
  if (openDocument(doc, path, pdf) != 0) {
    // The arrays do not exist yet, so the few fields set so far are undone by hand; a PDF that
    // belongs to the caller stays open.
    if (doc->ownsPdf) fpDocClose(doc->pdf);
    std::free(doc->fileName);
    std::free(doc);
    return nullptr;
  }
  const int count = fpDocGetPageCount(doc->pdf);
  // A negative count becomes 0, as the value is used to size the arrays and to bound every page
  // index.
  doc->pageCount = count > 0 ? count : 0;
  doc->defaultRatio = kDefaultSpacingRatio;
  // Passing 0 asks for the default flags, so a document with no flags at all cannot be requested
  // here.
  doc->flags = flags ? flags : kDocDefaultFlags;
  doc->forcedRotation = -1;
  doc->currentThread = -1;
  doc->link.destId = -1;
  doc->link.lastPage = -1;
  // The block is zeroed, and 0 would name the first page.
  doc->currentPage = -1;
  doc->zoneOptions = kZoneOptionBoxes;
  doc->recordItems = trvGetRavlin()->annotItems;
  if (makeMaps(doc) != 0 || makeTables(doc) != 0) {
    trvDocFree(doc);
    return nullptr;
  }
  // A document handed back comes with a clear error status, whatever the steps before left behind.
  trvClearError();
  return doc;
}

// The read is marked done before it starts: the page boxes of a full-page
// render zone make layout pages, which ask for the items again.
int trvDocLoadAnnotItems(TRVDoc* doc) {
  if (!doc || doc->annotItemsLoaded) return 0;
  // The mark stays set after a failure too, so the read is tried once; later calls return 0 and
  // the list stays empty.
  doc->annotItemsLoaded = 1;
  AnnotItem* items = trvDocReadAnnotBoxes(doc);
  // Null can also mean that there are no items, so the error status decides.
  if (!items && trvGetError()) return trvGetError();
  doc->annotItems = doc->recordItems ? trvAnnotJoinLists(items, doc->recordItems) : items;
  return 0;
}

AnnotItem* trvDocAnnotItems(TRVDoc* doc) {
  trvDocLoadAnnotItems(doc);
  return doc ? doc->annotItems : nullptr;
}

// Also takes a half-made document from trvDocCreate, which is why the array of pages is tested.
// Pages and links go while the PDF and the arrays are still there, and the structure itself goes
// last.
int trvDocFree(TRVDoc* doc) {
  if (!doc) return 0;
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i) trvPageFree(doc->pages[i]);
  freeLinks(doc);
  if (doc->ownsPdf) fpDocClose(doc->pdf);
  freeMaps(doc);
  trvChainFree(doc->chain);
  trvBufferFree(doc->markupFonts);
  trvAnnotFreeList(doc->annotItems);
  freeSyntheticBookmarks(doc);
  // Otherwise the toolkit would keep a pointer to the freed document as its active one.
  if (trvGetActiveDoc() == doc) trvSetActiveDoc(nullptr);
  std::free(doc->fileName);
  std::free(doc);
  return 0;
}

// Frees the layout document but leaves its PDF open, even one opened from a path; closing it is
// then up to whoever holds it.
int trvDocRelease(TRVDoc* doc) {
  if (doc) doc->ownsPdf = 0;
  return trvDocFree(doc);
}

// Hands over a PDF that was passed in: from here on trvDocFree closes it.
void trvDocOwnFPDoc(TRVDoc* doc) {
  if (doc) doc->ownsPdf = 1;
}

int trvDocFreePages(TRVDoc* doc) {
  if (!doc) return 0;
  for (int32_t i = 0; i < doc->pageCount; ++i) trvPageFree(doc->pages[i]);
  return fpDocEndTextEdit(doc->pdf);
}

void trvDocNotePageHeld(TRVDoc* doc, int32_t index) {
  // The map lets each page in once, so heldPages, which has one place for each page, cannot
  // overflow. Noting 4, 2 and 4 again leaves 4 and 2 with a count of 2.
  if (index < 0 || index >= doc->pageCount || doc->heldMap[index]) return;
  doc->heldMap[index] = 1;
  doc->heldPages[doc->heldPageCount++] = index;
}

void trvDocMarkPageStats(TRVDoc* doc, int32_t index) {
  doc->statMap[index] = 1;
  trvDocNotePageHeld(doc, index);
}

TRVPage* trvDocGetPage(TRVDoc* doc, int32_t index) {
  if (!doc || index < 0 || index >= doc->pageCount) {
    trvSetError(kErrOutOfRange, "Invalid page number - %d", index);
    return nullptr;
  }
  if (TRVPage* page = doc->pages[index]) {
    // A page already held is made the PDF's current page again, but doc->currentPage changes only
    // when a page is newly made.
    fpDocSetCurrentPage(doc->pdf, page->pdfPage);
    return page;
  }
  TRVPage* page = trvPageCreate(doc, index);
  if (page) doc->currentPage = index;
  return page;
}

// Unlike trvDocGetPage, it neither makes a page nor sets an error for an index out of range.
int trvDocHasPage(TRVDoc* doc, int32_t index) {
  return doc && index >= 0 && index < doc->pageCount && doc->pages[index] ? 1 : 0;
}
