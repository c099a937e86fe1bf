#include "export/links/page_targets.h"

#include <cstdlib>
#include <cstring>

#include "analysis/layout/layout_doc.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

int32_t gTargetCounter = -1;

HyperDest* findShared(HyperDest* list, const FPRect* rect, int kind) {
  for (HyperDest* at = list; at; at = at->next) {
    if (kind == kTargetWholePage && at->targetKind == kTargetWholePage) return at;
    if (kind == kTargetVertical && at->targetKind == kTargetVertical && at->rect.top == rect->top) return at;
  }
  return nullptr;
}

}  // namespace

int32_t nextTargetId() { return ++gTargetCounter; }

HyperDest* addPageTarget(TRVDoc* doc, int32_t page, int32_t* holderId, const FPRect* rect, int kind) {
  if (!doc || !doc->hyperDest || page < 0 || page >= doc->pageCount) return nullptr;
  HyperDest* target = findShared(doc->hyperDest[page], rect, kind);
  if (!target) {
    target = static_cast<HyperDest*>(trvMalloc(sizeof(HyperDest), "Page target"));
    if (!target) {
      trvSetError(kErrOutOfMemory, "No memory for page target");
      return nullptr;
    }
    std::memset(target, 0, sizeof *target);
    target->id = nextTargetId();
    target->targetKind = static_cast<uint8_t>(kind);
    target->page = page;
    target->rect = *rect;
    target->next = doc->hyperDest[page];
    doc->hyperDest[page] = target;
  }
  *holderId = target->id;
  return target;
}

const FPRect* pageTargetRect(TRVDoc* doc, int32_t page, int32_t id) {
  if (!doc || !doc->hyperDest || page < 0 || page >= doc->pageCount) return nullptr;
  for (HyperDest* at = doc->hyperDest[page]; at; at = at->next)
    if (at->id == id) return &at->rect;
  return nullptr;
}

void trvDocFreePageTargets(TRVDoc* doc) {
  if (!doc || !doc->hyperDest) return;
  for (int32_t page = 0; page < doc->pageCount; ++page) {
    for (HyperDest* at = doc->hyperDest[page]; at;) {
      HyperDest* next = at->next;
      std::free(at);
      at = next;
    }
    doc->hyperDest[page] = nullptr;
  }
}
