// Extracting pages into a new file. The document extracted from keeps its
// pages as they are: what the copy leaves out or writes anew is left out of
// or put into the copy alone.
#include <vector>

#include "core/objects/object_make.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/filters/feed.h"
#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/arrange/doc_new.h"
#include "doc/arrange/page_edits.h"
#include "doc/copy/page_copy.h"
#include "doc/copy/page_permissions.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/model/document_access.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/content_writer.h"
#include "doc/write/save.h"

namespace {

constexpr const char* kNoAnnotations[] = {"Annots", nullptr};
constexpr const char* kNoContents[] = {"Contents", nullptr};
constexpr const char* kNothing[] = {"Annots", "Contents", nullptr};

ProgBar* progressBar() {
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  return bar;
}

int invalidArguments() { return trvSetError(kErrTypeCheck, "Invalid arguments to function fpDocExtractPages"); }

// What the copy of a page takes in place of the page's own entries.
struct ExtractCopy {
  FPPageCopyOptions options{};
  FPObj contents{};
  FPObj resources{};
};

// A modified page whose list holds all of its content is copied with that
// list as its content (none for an empty list), written into a new stream
// object of the source (its key appended to `written`).
int prepareCopy(FPPage* page, int mode, ExtractCopy* copy, std::vector<FPObjKey>* written) {
  const bool selection = mode == 1 || mode == 2;
  copy->options.skip = selection ? kNoAnnotations : nullptr;
  if (!fpPageIsModified(page) || !fpPageIsComplete(page)) return 0;
  if (!page->listHead.next) {
    copy->options.skip = selection ? kNothing : kNoContents;
    return 0;
  }
  FPObjKey key = 0;
  if (int rc = fpPageWriteContentStream(page, &key)) return rc;
  written->push_back(key);
  copy->contents = fpObjMakeRef(key);
  copy->options.contents = &copy->contents;
  // The names the new content uses are in the page's resources, which the
  // page dictionary may not reach (a page without resources gets a new one).
  FPDict* resources = page->resources;
  copy->resources = resources->ownKey ? fpObjMakeRef(resources->ownKey) : fpObjMakeDict(resources);
  copy->options.resources = &copy->resources;
  return 0;
}

int extractPage(int mode, FPDoc* source, FPDoc* target, int32_t index, std::vector<FPObjKey>* written) {
  FPPage* page = fpDocGetPage(source, index);
  if (!page) return trvGetError();
  if (index >= source->pageCount) {
    fpPageRelease(page);
    return trvSetError(kErrOutOfRange, "Document only has %d pages\n", source->pageCount);
  }
  // While the flag is set the content writer keeps text nodes and fonts as
  // they are.
  const int32_t writing = source->writing;
  source->writing = 1;
  ExtractCopy copy;
  int rc = prepareCopy(page, mode, &copy, written);
  FPPage* copied = rc == 0 ? fpDocCopyPageWith(target, source, index, 1, &copy.options) : nullptr;
  if (rc == 0 && !copied) rc = trvGetError();
  if (copied) {
    rc = fpDocAppendPageRef(target, copied);
    fpPageRelease(copied);
  }
  source->writing = writing;
  fpPageRelease(page);
  return rc;
}

// The streams written for the copies were needed only until the copies were
// written: the source is left as it was.
void dropWritten(FPDoc* source, const std::vector<FPObjKey>& written) {
  for (FPObjKey key : written) {
    fpDocUnloadObj(source, key);
    fpDocDeleteObj(source, key);
  }
}

const char* progressText(int mode) {
  switch (mode) {
    case 1: return "copying selection...";
    case 2: return "extracting selection...";
    default: return "extracting page %d";
  }
}

int extractInto(FPDoc* doc, FPDoc* target, const std::vector<int32_t>& pages, int mode,
                std::vector<FPObjKey>* written) {
  ProgBar* bar = progressBar();
  int rc = 0;
  for (int32_t page : pages) {
    if (trvProgressMessage(bar, 0, progressText(mode), page + 1)) {
      rc = trvGetError();
      break;
    }
    if ((rc = extractPage(mode, doc, target, page, written)) != 0) break;
  }
  trvProgressMessage(bar, 0, "%s", "");
  return rc;
}

// Written over the document's own file, the extract takes the place of the
// document the user has open: refused unless the user agreed, and then the
// document keeps its old file open, reading on what it has not read yet.
int overOwnFile(FPDoc* doc, const char* path, int mode) {
  if (!fpDocIsOwnFile(doc, path)) return 0;
  if (!(mode & kExtractOverOwnFile))
    return trvSetError(kErrCreateFailed, "Cannot write the extracted pages over the open document's own file '%s'", path);
  return doc->fileFeed ? fpFileFeedHoldOpen(doc->fileFeed) : 0;
}

}  // namespace

int fpDocExtractPage(int mode, FPDoc* source, FPDoc* target, int32_t index) {
  if (!source || !target) return invalidArguments();
  std::vector<FPObjKey> written;
  return extractPage(mode, source, target, index, &written);
}

int fpDocExtractPageList(FPDoc* doc, const char* path, const int32_t* pages, int32_t count, int mode) {
  if (!doc || !path || !pages || count <= 0) return invalidArguments();
  std::vector<int32_t> order;
  std::vector<bool> taken(static_cast<std::size_t>(doc->pageCount));
  for (int32_t i = 0; i < count; ++i) {
    if (pages[i] < 0 || pages[i] >= doc->pageCount) return trvSetError(kErrOutOfRange, "Bad pagenumber");
    if (!taken[static_cast<std::size_t>(pages[i])]) order.push_back(pages[i]);
    taken[static_cast<std::size_t>(pages[i])] = true;
  }
  if (int rc = fpDocCheckCopyPermission(doc)) return rc;
  if (int rc = overOwnFile(doc, path, mode)) return rc;
  FPDoc* target = fpDocNew();
  if (!target) return trvGetError();
  std::vector<FPObjKey> written;
  int rc = extractInto(doc, target, order, mode & ~kExtractOverOwnFile, &written);
  if (rc == 0) rc = fpDocSave(path, target, 0, 1, 1);
  fpDocClose(target);
  dropWritten(doc, written);
  return rc;
}

int fpDocExtractPages(FPDoc* doc, const char* path, int32_t first, int32_t count, int mode) {
  if (!doc || !path || count <= 0) return invalidArguments();
  if (first < 0 || count > doc->pageCount - first) return trvSetError(kErrOutOfRange, "Bad pagenumber");
  std::vector<int32_t> pages;
  for (int32_t i = 0; i < count; ++i) pages.push_back(first + i);
  return fpDocExtractPageList(doc, path, pages.data(), count, mode);
}
