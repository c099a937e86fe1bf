// Linking galleys into chains, and walking chains that file data made:
// every walk stops after as many steps as the page has galleys.
#include "analysis/chains/galley_chains.h"

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"

namespace {

// One more than the galley count, so a sound chain ends before the limit stops it. A galley
// without an owner has no count to go by and gets 1.
int stepLimit(const DItem* galley) { return galley->owner ? galley->owner->galleys->count + 1 : 1; }

}  // namespace

// A loop through the galley shows when the walk meets it again; a loop further along that leaves
// it out shows only by the step count. With 5 galleys the limit is 6 and the seventh step answers
// 1.
int chainHasLoop(DItem* galley) {
  const int limit = stepLimit(galley);
  int steps = 0;
  for (DItem* at = galley->galley.chainNext; at; at = at->galley.chainNext) {
    trvWorkAdd(1);
    if (at == galley || ++steps > limit) return 1;
  }
  steps = 0;
  for (DItem* at = galley->galley.chainPrev; at; at = at->galley.chainPrev) {
    trvWorkAdd(1);
    if (at == galley || ++steps > limit) return 1;
  }
  return 0;
}

// On a looping chain the count stops at the limit plus one: 7 on a page of 5 galleys.
int chainLength(DItem* galley) {
  const int limit = stepLimit(galley);
  int length = 0;
  for (DItem* at = galley; at && length <= limit; at = at->galley.chainNext) ++length;
  return length;
}

// A loop has no head, so there the result is just the galley reached when the steps run out.
DItem* chainHead(DItem* galley) {
  const int limit = stepLimit(galley);
  DItem* head = galley;
  for (int steps = 0; head->galley.chainPrev && steps < limit; ++steps) head = head->galley.chainPrev;
  return head;
}

DItem* chainTail(DItem* galley) {
  const int limit = stepLimit(galley);
  DItem* tail = galley;
  for (int steps = 0; tail->galley.chainNext && steps < limit; ++steps) tail = tail->galley.chainNext;
  return tail;
}

int linkGalleys(DItem* a, DItem* b) {
  if (a == b) return 0;
  DItem* oldNext = a->galley.chainNext;
  DItem* oldPrev = b->galley.chainPrev;
  // The old neighbours are let go first, so that none keeps a one-sided pointer: with A -> X and Y
  // -> B, linking A -> B leaves X without a previous and Y without a next. Both are remembered for
  // the undo below.
  if (oldNext) oldNext->galley.chainPrev = nullptr;
  if (oldPrev) oldPrev->galley.chainNext = nullptr;
  a->galley.chainNext = b;
  b->galley.chainPrev = a;
  if (!chainHasLoop(a)) return 1;
  a->galley.chainNext = oldNext;
  b->galley.chainPrev = oldPrev;
  if (oldNext) oldNext->galley.chainPrev = a;
  if (oldPrev) oldPrev->galley.chainNext = b;
  return 0;
}

int chainSkipsOver(DItem* a, DItem* b) {
  if (!(compareGalleyPositions(a, b) & kPositionBelow)) return 0;
  const int rc = obstacleBetween(a->owner, a, b);
  trvClearError();
  return rc;
}

void linkGalleyChains(TRVPage* page) {
  if (page->doc->flags & kDocNoSorting) return;
  const ObstacleScope obstacles(page);
  GalleyInfo* info = page->galleys;
  for (int i = 0; i + 1 < info->count; ++i) {
    DItem* a = info->items[i];
    DItem* b = info->items[i + 1];
    // Links that already stand are kept; linkGalleys would cut them to make the new one.
    if (((a->flags | b->flags) & kItemNeverChained) || a->galley.chainNext || b->galley.chainPrev) continue;
    int code = 0;
    // The code set by galleysContinue is an input of galleysDiffer, so this order must stay.
    if (!galleysContinue(a, b, &code) || galleysDiffer(a, b, code)) continue;
    if (!continuationScore(a, b) || galleysSeparatedByRule(a, b) || chainSkipsOver(a, b)) continue;
    linkGalleys(a, b);
  }
}
