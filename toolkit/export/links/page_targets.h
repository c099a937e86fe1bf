#pragma once
// Page targets: the places on pages that links and bookmarks lead to, one
// list per page in the layout document (newest first), each with an id from
// one process-wide counter, so that ids never repeat within the process.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct TRVDoc;

// What a target marks on its page.
enum PageTargetKind : uint8_t { kTargetWholePage = 0, kTargetVertical = 1, kTargetRect = 2 };

struct HyperDest {
  int32_t id;
  int32_t written;  // its anchor was written
  uint8_t targetKind;  // PageTargetKind
  int32_t page;        // from 0
  FPRect rect;
  HyperDest* next;
};

// The next id of the target counter (0, 1, 2 ... within the process).
int32_t nextTargetId();

// The target of `kind` at `rect` on `page`: a whole-page target is shared by
// every holder, a vertical one by the holders of the same top, a rectangle
// never. Its id goes to `*holderId`. Null without an error for a page
// outside the document; null with error 4 "No memory for page target".
HyperDest* addPageTarget(TRVDoc* doc, int32_t page, int32_t* holderId, const FPRect* rect, int kind);

// The rectangle of the target `id` on `page`, or null.
const FPRect* pageTargetRect(TRVDoc* doc, int32_t page, int32_t id);

// Frees every page's targets (the array stays the layout document's).
void trvDocFreePageTargets(TRVDoc* doc);
