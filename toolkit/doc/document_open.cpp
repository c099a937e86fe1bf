// The open sequence up to the catalog, and the close.
#include "doc/document_open.h"

#include <cstdlib>
#include <vector>

#include "core/alloc.h"
#include "core/app_services.h"
#include "core/error_status.h"
#include "core/feed.h"
#include "core/object_table.h"
#include "core/xref.h"
#include "fonts/font.h"

namespace {

// The application's current document, however long its path.
char* currentDocumentPath() {
  // The buffer doubles from 1024 bytes up to 1 MiB. A nonzero result leads to a retry with the
  // next size, whatever its cause, and null is returned once the largest size has failed too.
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
  // The document holds the feed before the reset, so a failed reset leaves it attached to the
  // record.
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

// The font that new text starts in.
int makeControlFont(FPDoc* doc) {
  doc->controlFont = fpFontCreateControlFont(doc);
  return doc->controlFont ? 0 : trvGetError();
}

// The order is fixed: the header is read from the feed that openFile attaches, and loadCatalog
// finds the root through the cross-reference read just before it.
int openSteps(FPDoc* doc, const char* path) {
  if (int rc = openFile(doc, path)) return rc;
  if (int rc = fpDocReadHeader(doc)) return rc;
  if (int rc = fpDocReadXref(doc)) return rc;
  if (int rc = loadCatalog(doc)) return rc;
  return makeControlFont(doc);
}

}  // namespace

FPDoc* fpDocOpen(const char* path) {
  FPDoc* doc = fpDocAllocate();
  if (!doc) return nullptr;
  if (openSteps(doc, path) != 0) {
    // A half-opened document goes through the normal close, so freeing the record has to cope with
    // fields that no step has set yet.
    fpDocClose(doc);
    return nullptr;
  }
  return doc;
}

int fpDocClose(FPDoc* doc) {
  fpDocFreeRecord(doc);
  return 0;
}
