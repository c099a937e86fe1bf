/*
 * Keeps one linked list per page of the places that links lead to, newest first, in an array held
 * by the layout document. Adding a target searches the page's list for one that can be shared and
 * allocates only when there is none, so links to the same place can end up with the same id. The
 * targets stay valid until the lists are freed together.
 */
#include "export/links/page_targets.h"

#include <cstdlib>
#include <cstring>

#include "analysis/layout/layout_doc.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

int32_t gTargetCounter = -1;

// The rectangle is read only for a vertical target, whose top must be exactly equal, so it may be
// null for the other kinds. A rectangle target fails the last test, so each one added gets its own
// entry.
bool matches(const HyperDest* target, const FPRect* rect, int kind) {
  if (target->targetKind != kind) return false;
  if (kind == kTargetWholePage) return true;
  return kind == kTargetVertical && target->rect.top == rect->top;
}

}  // namespace

int32_t nextTargetId() { return ++gTargetCounter; }

HyperDest* addPageTarget(TRVDoc* doc, int32_t page, int32_t* holderId, const FPRect* rect, int kind) {
  if (!doc || !doc->hyperDest || page < 0 || page >= doc->pageCount) return nullptr;
  HyperDest* target = doc->hyperDest[page];
  while (target && !matches(target, rect, kind)) target = target->next;
  if (!target) {
    target = static_cast<HyperDest*>(trvMalloc(sizeof(HyperDest), "Page target"));
    if (!target) {
      trvSetError(kErrOutOfMemory, "No memory for page target");
      return nullptr;
    }
    // Zeroing marks the anchor as not yet written and leaves fitKind, pageDict and zoom empty, as
    // nothing here sets them.
    std::memset(target, 0, sizeof(HyperDest));
    target->id = nextTargetId();
    target->targetKind = static_cast<uint8_t>(kind);
    target->page = page;
    if (rect) target->rect = *rect;
    target->next = doc->hyperDest[page];
    doc->hyperDest[page] = target;
  }
  if (holderId) *holderId = target->id;
  return target;
}

const FPRect* pageTargetRect(TRVDoc* doc, int32_t page, int32_t id) {
  for (HyperDest* target = trvDocGetPageTargets(doc, page); target; target = target->next)
    if (target->id == id) return &target->rect;
  return nullptr;
}

HyperDest* trvDocGetPageTargets(TRVDoc* doc, int32_t page) {
  if (!doc || !doc->hyperDest || page < 0 || page >= doc->pageCount) return nullptr;
  return doc->hyperDest[page];
}

void trvDocFreePageTargets(TRVDoc* doc) {
  if (!doc || !doc->hyperDest) return;
  for (int32_t page = 0; page < doc->pageCount; ++page) {
    for (HyperDest* target = doc->hyperDest[page]; target;) {
      HyperDest* next = target->next;
      std::free(target);
      target = next;
    }
  }
  std::free(doc->hyperDest);
  // With the array null, later lookups and additions return null and a second call does nothing.
  doc->hyperDest = nullptr;
}
