/*
 * Builds page records on first request, counts the references to them and frees them again.
 * fpDocGetPage checks the index and, when the slot in doc->pages is empty, goes through loadPage
 * to fpPageFromDict, which sets up resources, boxes, rotation and quad space in that order.
 * fpPageRelease is the counterpart: it drops a reference and, once none is left on an unmodified
 * page, ends text editing, clears the document's pointers and calls fpPageFree. The display list
 * hangs from listHead inside the record, with its memory in the page's chain, so steps that walk
 * the list come before the chain is trimmed or freed.
 */
#include "doc/page/page.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/objects/dict_find.h"
#include "doc/colour/colour_cache_internal.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_resources.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/model/galley_services.h"

namespace {

// The fields run top, left, bottom, right, so this is the box [0 0 612 792] of a page dictionary.
const FPRect kLetterBox = {792, 0, 0, 612};

bool indexInDocument(FPDoc* doc, int32_t index) {
  if (doc && index >= 0 && index < doc->pageCount && doc->pages) return true;
  trvSetError(kErrOutOfRange, "fpDocGetPage: pageNum");
  return false;
}

bool isTyped(FPDict* dict, const char* type) {
  FPObj* value = fpDictFind(dict, "Type", kObjName);
  return value && std::strcmp(value->v.name->text, type) == 0;
}

// The box `key`, or `fallback` when the page has none or one that is not
// four finite numbers; the page stays readable, as other readers keep it,
// and a box given wrong is noted by page and key.
void readBox(FPPage* page, const char* key, FPRect* box, const FPRect& fallback, const char* standIn) {
  if (fpPageReadBox(page, key, box) == 0) return;
  // A missing key is ordinary and goes unnoted; only a box that is present but unusable leaves a
  // repair note, with the page counted from 1.
  if (trvGetError() != kErrMissingKey)
    fpDocNoteRepair(page->doc, "Page %d: /%s is not four finite numbers (%s): %s stands in", page->index + 1, key,
                    trvGetErrorMsg(), standIn);
  // Loading goes on with the fallback, so the error must not linger for a later trvGetError to
  // report.
  trvClearError();
  *box = fallback;
}

// The MediaBox comes first because it is the CropBox's fallback.
void readBoxes(FPPage* page) {
  readBox(page, "MediaBox", &page->mediaBox, kLetterBox, "the default");
  // A CropBox that is missing or unreadable shows the whole MediaBox.
  readBox(page, "CropBox", &page->cropBox, page->mediaBox, "the media box");
  const FPRect& media = page->mediaBox;
  // Both sides must be zero: [0 0 0 0] with a CropBox of [0 0 300 400] becomes 300 by 400, while a
  // box with only one zero side stays as given.
  if (media.right - media.left == 0 && media.top - media.bottom == 0) page->mediaBox = page->cropBox;
}

// On failure, whatever was already made stays in the record, and the caller's fpPageFree cleans it
// up. An empty resources dictionary made here belongs to the document and is not entered in the
// page dictionary.
bool makeParts(FPPage* page) {
  FPDict* resources = fpObjResolveDict(page->doc, fpPageGetInheritedAttr(page, "Resources"));
  page->resources = resources ? resources : fpDictCreate(page->doc);
  page->chain = trvChainCreate(kPageChainBlockSize);
  page->quadSpace = static_cast<QuadSpace*>(trvMalloc(sizeof(QuadSpace), "fpPageFromDict qs1"));
  return page->resources && page->chain && page->quadSpace;
}

// The index must already be checked, as fpDocGetPage does. The record comes back with no reference
// counted.
FPPage* loadPage(FPDoc* doc, int32_t index) {
  FPObj* object = fpDocGetObj(doc, doc->pageRefs[index]);
  if (!object || object->type != kObjDict) {
    trvSetError(kErrUnexpectedFormat, "fpDocGetPage: page dictionary");
    return nullptr;
  }
  // The page tree holds leaves without /Type as pages too.
  if (fpDictFindStored(object->v.dict, "Type") && !isTyped(object->v.dict, "Page")) {
    trvSetError(kErrTypeCheck, "Incorrect type for page dictionary");
    return nullptr;
  }
  FPPage* page = fpPageFromDict(doc, object->v.dict, index);
  // Only a finished record enters the slot, so after a failed load the next request tries again.
  if (page) doc->pages[index] = page;
  return page;
}

// Compacts in place, which works because kept never runs ahead of i: codes A, 0xFFFE, B end as A,
// B with a count of 2.
void dropDeletedChars(VisText* text) {
  FPCharString* glyphs = text->glyphs;
  int32_t kept = 0;
  for (int32_t i = 0; i < glyphs->count; ++i) {
    if (glyphs->entries[i].code != kDeletedCharCode) glyphs->entries[kept++] = glyphs->entries[i];
  }
  glyphs->count = kept;
}

}  // namespace

FPPage* fpPageFromDict(FPDoc* doc, FPDict* pageDict, int32_t index) {
  if (!doc || !pageDict || pageDict->owner != doc) {
    trvSetError(kErrCreateFailed, "Cannot create page");
    return nullptr;
  }
  auto* page = static_cast<FPPage*>(trvMalloc(sizeof(FPPage), "FPPage"));
  if (!page) return nullptr;
  // Zeroed fields let fpPageFree run on a half-built record, and start the page unparsed,
  // unmodified and without references.
  std::memset(page, 0, sizeof(FPPage));
  page->index = index;
  page->doc = doc;
  page->dict = pageDict;
  page->formResourcesTop = -1;
  // An empty list has its tail on the head node inside the record itself, so a record cannot be
  // moved or copied byte by byte.
  page->tail = &page->listHead;
  page->pathTail = &page->pathHead;
  if (!makeParts(page)) {
    fpPageFree(page);
    return nullptr;
  }
  readBoxes(page);
  page->rotation = static_cast<uint8_t>(fpPageGetRotation(page));
  fpPageMakeQuadSpace(page->quadSpace, &page->mediaBox, page->rotation);
  return page;
}

FPPage* fpDocGetPage(FPDoc* doc, int32_t index) {
  if (!indexInDocument(doc, index)) return nullptr;
  FPPage* page = doc->pages[index];
  if (!page && !(page = loadPage(doc, index))) return nullptr;
  doc->currentPage = page;
  page->refCount++;
  return page;
}

FPPage* fpDocPeekPage(FPDoc* doc, int32_t index) {
  return indexInDocument(doc, index) ? doc->pages[index] : nullptr;
}

void fpPageAddRef(FPPage* page) {
  if (page) page->refCount++;
}

// Reaching 0 here frees nothing; that is left to fpPageRelease.
void fpPageDropRef(FPPage* page) {
  if (page && page->refCount > 0) page->refCount--;
}

int32_t fpPageGetRefCount(const FPPage* page) { return page ? page->refCount : 0; }

void fpPageRelease(FPPage* page) {
  if (!page) return;
  fpPageDropRef(page);
  // A modified page whose count falls from 1 to 0 is set back to 1, so the record and its changes
  // stay in the document's slot.
  if (page->modified && page->refCount == 0) page->refCount = 1;
  if (page->refCount > 0) return;
  fpPageEndTextEdit(page);
  FPDoc* doc = page->doc;
  // A record that was never stored may carry an index whose slot holds another record, so the slot
  // is cleared only when it points to this one.
  if (doc->pages && page->index >= 0 && page->index < doc->pageCount && doc->pages[page->index] == page) {
    doc->pages[page->index] = nullptr;
  }
  if (doc->currentPage == page) doc->currentPage = nullptr;
  fpPageFree(page);
}

// Leaves doc->pages and doc->currentPage alone, so a caller freeing a stored page must clear them
// first, as fpPageRelease does. The resources dictionary is the document's and is not freed.
void fpPageFree(FPPage* page) {
  if (!page) return;
  fpVisListFreeImageData(page->listHead.next);
  fpColourCacheDrop(page);
  trvChainFree(page->chain);
  std::free(page->quadSpace);
  std::free(page->gstateStack);
  if (page->streamFile) {
    trvRemove(page->streamFile);
    std::free(page->streamFile);
  }
  std::free(page);
}

int32_t fpPageGetNumber(const FPPage* page) { return page ? page->index : 0; }

FPObj* fpPageGetBeads(FPPage* page) {
  FPObj* beads = page ? fpDictFind(page->dict, "B") : nullptr;
  return beads && beads->type == kObjArray ? beads : nullptr;
}

void fpPageMakeCurrent(FPPage* page) {
  if (page) page->doc->currentPage = page;
}

int fpDocSetCurrentPage(FPDoc* doc, FPPage* page) {
  if (!doc || !page) return 0;
  if (page->doc != doc) return trvSetError(kErrNoSuchObject, "Given FPVPage is not in the given FPVDoc");
  doc->currentPage = page;
  return 0;
}

int fpPageEndTextEdit(FPPage* page) {
  if (!page) return 0;
  // The characters are the display list's own nodes: nothing is written
  // back, the galleys' lines only let go of them.
  if (page->galleys)
    if (int rc = fpPageEndGalleys(page)) return rc;
  // Tested after the galleys have ended, so a change counted while they commit is seen. A modified
  // page keeps its list, which may hold changes its content stream lacks; an unmodified one can be
  // parsed again.
  if (page->modified) {
    fpPageCompactText(page);
  } else {
    fpPageUnparse(page);
  }
  page->galleys = nullptr;
  return 0;
}

void fpPageCompactText(FPPage* page) {
  if (!page) return;
  VisObj* n = page->listHead.next;
  while (n) {
    // Taken before the node can be unlinked.
    VisObj* next = n->next;
    if (n->kind == kVisText) {
      VisText* text = fpVisText(n);
      // Runs before the count is tested, so a node holding nothing but deleted characters is
      // unlinked too.
      if (text->glyphs) dropDeletedChars(text);
      if (fpVisIsControlText(n) || !text->glyphs || text->glyphs->count == 0) fpPageUnlinkVis(page, n);
    }
    n = next;
  }
}

void fpPageUnparse(FPPage* page) {
  if (!page) return;
  page->parsed = 0;
  page->incomplete = 0;
  // Must come before the chain is trimmed, since it walks nodes that live there.
  fpVisListFreeImageData(page->listHead.next);
  fpColourCacheDrop(page);
  // A dropped list gives its memory back: a save that writes every page
  // would otherwise keep each page's largest list.
  trvChainTrim(page->chain);
  page->listHead.next = nullptr;
  // The old tail pointed into the dropped list; the next node has to be appended at the head
  // again.
  page->tail = &page->listHead;
  page->blockMark = nullptr;
}
