#pragma once
// Page targets: the places inside a document that links and bookmarks lead
// to, kept per page on the layout document so that an export gives each an
// anchor. Ids come from one process-wide counter and are never reused.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

struct TRVDoc;

// What part of its page a target marks.
enum PageTargetKind : uint8_t {
  kTargetWholePage = 0,
  kTargetVertical = 1,  // a position from the top: the rectangle's top
  kTargetRect = 2,
};

struct HyperDest {
  int32_t id;
  int32_t written;    // 1 once its anchor was written
  uint8_t fitKind;    // the destination's (kDestFit...)
  uint8_t targetKind; // PageTargetKind
  int32_t page;       // the page it lies on, from 0
  FPObj* pageDict;    // the destination's page element (owned by its document)
  FPRect rect;        // page space
  float zoom;         // a position with zoom's (0: none)
  HyperDest* next;
};

// The next id of the target counter: 0, 1, 2 ... over the whole process.
int32_t nextTargetId();

// The target of kind `kind` at `rect` on `page`: the first of the page's
// list that matches (a whole-page target any whole-page one, a vertical one
// one with the same top; rectangles are never shared), else a new one put
// in front of the page's list. Its id goes to `*holderId`. Null without an
// error for a page outside the document; null with error 4 "No memory for
// page target".
HyperDest* addPageTarget(TRVDoc* doc, int32_t page, int32_t* holderId, const FPRect* rect, int kind);

// The rectangle of the target `id` on `page`, or null.
const FPRect* pageTargetRect(TRVDoc* doc, int32_t page, int32_t id);

// The targets of `page` (newest first), or null.
HyperDest* trvDocGetPageTargets(TRVDoc* doc, int32_t page);

// Frees every page's targets and the list array (the layout document's
// release calls it).
void trvDocFreePageTargets(TRVDoc* doc);
