/*
 * Searches a document's pages by object key, memory address or display list node, and ends text
 * editing across them. The searches are linear over the page count, and slots of pages that are
 * not loaded are null and skipped.
 */
#include "doc/page/doc_pages.h"

#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "doc/model/galley_services.h"
#include "doc/page/page.h"
#include "doc/page/page_record.h"

int fpDocHasPageDict(FPDoc* doc, const FPObj* dictObject) {
  if (!doc || !dictObject || dictObject->type != kObjDict) return 0;
  FPObjKey key = dictObject->v.dict->ownKey;
  // Page references can hold 0 as well, so a direct dictionary, whose key is 0, must not be
  // compared with them.
  if (key == 0) return 0;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    if (doc->pageRefs[i] == key) return 1;
  }
  return 0;
}

FPPage* fpDocFindPageByAddress(FPDoc* doc, const void* address) {
  if (!doc || !doc->pages) return nullptr;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = doc->pages[i];
    if (page && trvChainOwns(page->chain, address)) return page;
  }
  return nullptr;
}

FPPage* fpDocFindPageOfNode(FPDoc* doc, const VisObj* node) {
  if (!doc || !doc->pages || !node) return nullptr;
  // The list head is a member of the page itself, so walking back to the first node and comparing
  // addresses identifies the page.
  const VisObj* head = node;
  while (head->prev) head = head->prev;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = doc->pages[i];
    if (page && &page->listHead == head) return page;
  }
  return nullptr;
}

int fpDocEndTextEdit(FPDoc* doc) {
  if (!doc) return 0;
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i) {
    if (doc->pages[i]) {
      if (int rc = fpPageEndTextEdit(doc->pages[i])) return rc;
    }
  }
  // Reached only when no page failed; after a failure the chain stays as it is.
  trvChainReset(doc->layoutChain);
  return 0;
}

void fpDocFlushPages(FPDoc* doc) {
  if (!doc) return;
  bool edited = false;
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i) {
    FPPage* page = doc->pages[i];
    if (!page) continue;
    // Noted before the galleys are dropped and the counter is cleared below, since both are needed
    // to tell whether fonts must be restored.
    edited = edited || page->galleys || page->modified;
    if (page->galleys) {
      fpPageEndTextEdit(page);
      fpPageUnparse(page);
    }
    page->modified = 0;
  }
  // The fonts text editing unembedded or substituted go back as the file
  // has them.
  if (edited) fpDocRestoreEditFonts(doc);
  trvChainReset(doc->layoutChain);
}
