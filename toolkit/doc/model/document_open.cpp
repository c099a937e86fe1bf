// The open sequence and the close.
#include "doc/model/document_open.h"
#include "core/base/memory_guard.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/app_services.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/parser/dict_stack.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/base/file_utils.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/autosave.h"
#include "doc/model/change_state.h"
#include "doc/page/doc_pages.h"
#include "doc/model/document_lists.h"
#include "doc/page/page.h"
#include "doc/page/page_tree.h"
#include "doc/model/select_hooks.h"
#include "doc/model/tag_info.h"
#include "fonts/font/font.h"

namespace {

// The application's current document, however long its path.
char* currentDocumentPath() {
  for (std::size_t size = 1024; size <= (std::size_t{1} << 20); size *= 2) {
    std::vector<char> buffer(size);
    if (getDocumentPath(buffer.data(), size) == 0) return trvStrdup(buffer.data());
  }
  return nullptr;
}

int openFile(FPDoc* doc, const char* path) {
  doc->fileName = path ? trvStrdup(path) : currentDocumentPath();
  if (!doc->fileName) return trvGetError();
  FPFeed* feed = fpFileFeedCreate(doc->fileName, 0, -1);
  if (!feed) return trvGetError();
  fpDocSetFileFeed(doc, feed);
  return fpFeedReset(feed);
}

int loadCatalog(FPDoc* doc) {
  FPObj* root = fpDocGetObj(doc, fpXrefGetRoot(doc));
  if (!root) return trvGetError();
  if (root->type != kObjDict) return trvSetError(kErrTypeCheck, "Catalogue ");
  doc->catalog = root->v.dict;
  return 0;
}

constexpr std::size_t kLayoutChainBlockSize = 8 * 1024;

int loadPages(FPDoc* doc) {
  if (int rc = fpDocLoadPageRefs(doc)) return rc;
  std::size_t slots = static_cast<std::size_t>(doc->pageCount > 0 ? doc->pageCount : 1);
  doc->pages = static_cast<FPPage**>(trvMalloc(slots * sizeof(FPPage*), "FPDoc pages"));
  if (!doc->pages) return trvGetError();
  std::memset(doc->pages, 0, slots * sizeof(FPPage*));
  return 0;
}

// The editing session: a working dictionary, the control font that new text
// starts in, the styles, the selection and the change id; then the work
// buffers.
int startSession(FPDoc* doc) {
  FPDict* working = fpDictCreate(doc);
  if (!working) return trvGetError();
  if (int rc = fpDictStackPush(doc, working)) return rc;
  doc->controlFont = fpFontCreateControlFont(doc);
  if (!doc->controlFont) return trvGetError();
  doc->styles = fpDictCreate(doc);
  if (!doc->styles) return trvGetError();
  int rc = 0;
  doc->select = docSelectCreate(doc, &rc);
  if (rc) return rc;
  doc->changeId = static_cast<int16_t>(fpDocNewChangeId(doc));
  if (!doc->anonDicts) doc->anonDicts = trvBufferCreate();
  doc->workBuffer = trvBufferCreate();
  return doc->anonDicts && doc->workBuffer ? 0 : trvGetError();
}

int openSteps(FPDoc* doc, const char* path) {
  if (int rc = openFile(doc, path)) return rc;
  doc->layoutChain = trvChainCreate(kLayoutChainBlockSize);
  if (!doc->layoutChain) return trvGetError();
  // A file without a header that holds objects is read from its start; one
  // that then does not read is no PDF document.
  const bool headerless = fpDocReadHeader(doc) != 0;
  if (headerless) {
    if (int rc = fpDocReadHeaderless(doc)) return rc;
  }
  if (int rc = fpDocReadXref(doc)) return headerless && rc != kErrOutOfMemory ? fpDocNotPdf(doc) : rc;
  if (int rc = loadCatalog(doc)) return rc;
  if (int rc = loadPages(doc)) return rc;
  if (int rc = fpDocReadStructTree(doc)) return rc;
  return startSession(doc);
}

void releasePages(FPDoc* doc) {
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i) {
    while (FPPage* page = doc->pages[i]) {
      page->modified = 0;
      fpPageRelease(page);
    }
  }
}

void removeAutosave(FPDoc* doc) {
  if (!doc->fileName) return;
  char* autosave = fpDocAutosaveName(doc->fileName);
  if (autosave && trvFileExists(autosave)) trvRemove(autosave);
  std::free(autosave);
}

}  // namespace

FPDoc* fpDocOpen(const char* path) {
  FPDoc* doc = fpDocAllocate();
  if (!doc) return nullptr;
  if (trvGuardMemory("fpDocOpen", [&] { return openSteps(doc, path); }) != 0) {
    fpDocClose(doc);
    return nullptr;
  }
  return doc;
}

int fpDocClose(FPDoc* doc) {
  if (!doc) return 0;
  // The selection holds references to pages: it goes before they do.
  docSelectFree(doc);
  fpDocFlushPages(doc);
  releasePages(doc);
  // Borrowed pages often belong to the source documents: give them back first.
  fpDocReleaseBorrowedPages(doc);
  fpDocCloseSourceDocs(doc);
  removeAutosave(doc);
  fpDocRemoveTempFiles(doc);
  // The model's own fields go with the record, through the document
  // library's engine part.
  fpDocFreeRecord(doc);
  return 0;
}
