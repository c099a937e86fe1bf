/*
 * Keeps three singly linked lists on the document, of source documents, borrowed pages and
 * temporary file names, and works each one off when asked. Adding takes a node from the main chain
 * and puts it at the head, so a walk meets the newest entry first. Emptying a list only drops its
 * head; the nodes' memory stays with the chain.
 */
#include "doc/model/document_lists.h"

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"

namespace {

template <typename Link>
Link* newLink(FPDoc* doc) {
  return static_cast<Link*>(trvChainAllocr(doc->mainChain, sizeof(Link)));
}

}  // namespace

int fpDocAddSourceDoc(FPDoc* doc, FPDoc* source) {
  if (!doc || !source) return 0;
  auto* link = newLink<FPDocLink>(doc);
  if (!link) return trvGetError();
  *link = FPDocLink{source, doc->sourceDocs};
  doc->sourceDocs = link;
  return 0;
}

int fpDocAddBorrowedPage(FPDoc* doc, FPPage* page) {
  if (!doc || !page) return 0;
  auto* link = newLink<FPPageLink>(doc);
  if (!link) return trvGetError();
  *link = FPPageLink{page, doc->borrowedPages};
  doc->borrowedPages = link;
  return 0;
}

int fpDocAddTempFile(FPDoc* doc, const char* name) {
  if (!doc || !name) return 0;
  auto* link = newLink<FPTempFile>(doc);
  char* copy = link ? trvChainStrdup(doc->mainChain, name) : nullptr;
  // The copy stays null when the node could not be made, so one test covers both allocations, and
  // the list is unchanged on failure.
  if (!copy) return trvGetError();
  *link = FPTempFile{copy, doc->tempFiles};
  doc->tempFiles = link;
  return 0;
}

void fpDocCloseSourceDocs(FPDoc* doc) {
  if (!doc) return;
  FPDocLink* link = doc->sourceDocs;
  // The head is cleared before the walk, so code reached through fpDocClose already finds this
  // list empty.
  doc->sourceDocs = nullptr;
  for (; link; link = link->next) fpDocClose(link->doc);
}

void fpDocReleaseBorrowedPages(FPDoc* doc) {
  if (!doc) return;
  FPPageLink* link = doc->borrowedPages;
  doc->borrowedPages = nullptr;
  for (; link; link = link->next) fpPageRelease(link->page);
}

void fpDocRemoveTempFiles(FPDoc* doc) {
  if (!doc) return;
  for (FPTempFile* file = doc->tempFiles; file; file = file->next) {
    // The existence test passes over a file already gone, such as a name listed twice.
    if (trvFileExists(file->name)) trvRemove(file->name);
  }
  doc->tempFiles = nullptr;
}
