// A modified page's display list becomes its new content stream.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/base/trace.h"
#include "core/base/work_counter.h"
#include "core/parser/xref.h"
#include "core/base/engine_settings.h"
#include "doc/write/content_check.h"
#include "doc/write/content_uses_internal.h"
#include "doc/write/content_writer.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_imports.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_resources.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "doc/page/page_tidy.h"

namespace {

// Whether another page's /Contents uses the stream object `key`.
bool sharedWithAnotherPage(FPPage* page, FPObjKey key) {
  FPDoc* doc = page->doc;
  bool shared = false;
  for (int32_t i = 0; doc->pageRefs && i < doc->pageCount && !shared; ++i) {
    if (i != page->index) fpPageContentForEachStream(fpDocPageContents(doc, i), [&](FPObjKey used) { shared |= used == key; });
  }
  return shared;
}

// The page's list holds everything its content draws: parsed whole, or
// without content to parse.
bool listIsWholePage(FPPage* page) {
  if (!page->parsed && fpPageParse(page) != 0) return false;
  if (page->incomplete) return false;
  return page->parsed || !fpDictFindStored(page->dict, "Contents");
}

// Names put into resources the page dictionary does not reach would be lost.
int attachResources(FPPage* page) {
  if (fpPageGetInheritedAttr(page, "Resources")) return 0;
  const FPObj value = fpObjMakeDict(page->resources);
  return fpDictPutKey(page->dict, "Resources", &value);
}

void forgetObject(FPDoc* doc, FPObjKey key) {
  fpDocUnloadObj(doc, key);
  fpDocDeleteObj(doc, key);
}

// Counts the streams of every page's /Contents, once per save and before
// the first page's /Contents changes.
void countUses(FPDoc* doc, FPContentUses* uses) {
  if (!uses || uses->counted) return;
  for (int32_t i = 0; doc->pageRefs && i < doc->pageCount; ++i)
    fpPageContentForEachStream(fpDocPageContents(doc, i), [&](FPObjKey used) { ++uses->pages[used]; });
  uses->counted = true;
}

// Whether a page other than `page` uses the stream object `key`: one
// lookup in the save's counts, or a look at every other page without them.
bool usedElsewhere(FPPage* page, FPObjKey key, FPContentUses* uses) {
  if (!uses) return sharedWithAnotherPage(page, key);
  auto found = uses->pages.find(key);
  if (found == uses->pages.end()) return false;
  // This page uses it no longer.
  return --found->second > 0;
}

// /Contents becomes the new stream (after the names it uses are in the
// resources); the old stream object goes unless another page draws it too
// or an undo or redo may put it back.
int writeContent(FPPage* page, FPContentUses* uses) {
  FPDoc* doc = page->doc;
  // The streams the page drew are kept for undo: not counted, never forgotten.
  const bool keeping = uses && uses->keepOld;
  if (!keeping) countUses(doc, uses);
  FPObjKey newKey = 0;
  if (int rc = fpPageWriteContentStream(page, &newKey)) return rc;
  int rc = attachResources(page);
  FPObj* old = fpDictFindStored(page->dict, "Contents");
  FPObjKey oldKey = old && old->type == kObjRef ? old->v.key : 0;
  const FPObj reference = fpObjMakeRef(newKey);
  if (rc == 0) rc = fpDictPutKey(page->dict, "Contents", &reference);
  if (rc != 0) {
    forgetObject(doc, newKey);
    return rc;
  }
  FPObj* oldObject = oldKey ? fpDocGetObj(doc, oldKey) : nullptr;
  trvClearError();
  if (oldObject && oldObject->type == kObjFile && !keeping && !fpDocIsHeldContent(doc, oldKey) &&
      !usedElsewhere(page, oldKey, uses))
    forgetObject(doc, oldKey);
  fpPageSetContentWritten(page);
  page->changeId = 0;
  return 0;
}

// The list into the page's temporary file, compressed into a new stream
// object whose names are then put into the page resources.
int writeStream(FPPage* page, FPObjKey* key) {
  FPDoc* doc = page->doc;
  doc->extGList = nullptr;
  doc->extGLast = -1;
  page->changeId = 0;
  doc->currentPage = page;
  VisObj* first = page->listHead.next;
  if (int rc = fpPageWriterPrepare(page, first)) return rc;
  if (int rc = fpVisListWrite(page, first, nullptr, page->streamFile, nullptr, page->resources)) return rc;
  FPStream* stream = fpStreamFileCompress(doc, page->streamFile, nullptr);
  if (!stream) return trvGetError();
  // The stream reads the file from now on, and deletes it with its feeds.
  std::free(page->streamFile);
  page->streamFile = nullptr;
  *key = stream->dict->ownKey;
  int rc = fpPageFlushTempResources(page);
  if (rc == 0 && fpGetCheckWrittenContent()) rc = fpPageCheckWrittenContent(page, stream);
  if (rc != 0) forgetObject(doc, *key);
  return rc;
}

}  // namespace

int fpPageStreamModify(char** name) {
  if (*name) {
    trvRemove(*name);
    std::free(*name);
    *name = nullptr;
  }
  char buffer[4096];
  if (trvTempName(buffer, sizeof buffer) != 0)
    return trvSetError(kErrOpenFailed, "fpPageStreamModify: %s", std::strerror(errno));
  *name = trvStrdup(buffer);
  if (!*name) {
    trvRemove(buffer);
    return trvGetError();
  }
  return 0;
}

int fpPageWriteContentStream(FPPage* page, FPObjKey* key) {
  if (!page || !key) return trvSetError(kErrInvalidArgument, "fpPageWriteContentStream: no page");
  if (int rc = fpPageStreamModify(&page->streamFile)) return rc;
  int rc = writeStream(page, key);
  if (rc != 0 && page->streamFile) {
    trvRemove(page->streamFile);
    std::free(page->streamFile);
    page->streamFile = nullptr;
  }
  return rc;
}

int fpPageWriteContent(FPPage* page) { return fpPageWriteContentCounted(page, nullptr); }

int fpPageWriteBack(FPPage* page) {
  if (!page || !fpPageIsModified(page)) return 0;
  const FPObj* stored = fpDictFindStored(page->dict, "Contents");
  const FPObj before = stored ? *stored : FPObj{};
  FPContentUses uses;
  uses.keepOld = true;
  // As the save prepares an edited page.
  fpPageTidy(page);
  fpPageMakeCurrent(page);
  if (int rc = fpPageWriteContentCounted(page, &uses)) return rc;
  // A page whose list is not whole keeps its content: its edits wait for the save.
  const FPObj* now = fpDictFindStored(page->dict, "Contents");
  const bool written = now && now->type == kObjRef && !(before.type == kObjRef && before.v.key == now->v.key);
  if (written) fpPageClearModified(page);
  return 0;
}

int fpPageWriteContentCounted(FPPage* page, FPContentUses* uses) {
  if (!page) return trvSetError(kErrInvalidArgument, "fpPageWriteContent: no page");
  if (!listIsWholePage(page)) {
    trvTrace("Page %d keeps its content: its list does not hold all of it\n", page->index + 1);
    trvClearError();
    return 0;
  }
  return writeContent(page, uses);
}
