// Chains set side by side on a one-column page joined left to right, and
// body galleys attached to a galley that ends level with them.
#include <cfloat>
#include <cmath>

#include "analysis/chains/galley_chains.h"
#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/words/reading_angle.h"
#include "core/geometry/rect.h"

namespace {

constexpr float kAligned = 5;
constexpr float kWidthShare = 0.1f;
constexpr float kBodySlack = 3;

// The chain head of the same zone nearest to the right of Q's chain.
DItem* nearestRight(const GalleyInfo* info, DItem* q) {
  FPRect qBox;
  chainBox(q, &qBox);
  FPRect analysis;
  levelRect(&q->owner->analysisBox, q->owner->readingAngle, &analysis);
  // The search starts from the room between Q's chain and the right edge of the analysis box, so a
  // chain starting at or beyond that edge is not taken. With 300 of room, chains 20 and 150 away
  // are both in reach and the one at 20 wins.
  float best = analysis.right - qBox.right;
  DItem* found = nullptr;
  for (int i = 0; i < info->sortedCount; ++i) {
    DItem* p = info->sorted[i];
    // Only the head of a chain qualifies, since a galley with a previous one already has its
    // place.
    if (p == q || p->zone != q->zone || (p->flags & kItemNeverChained) || p->galley.chainPrev) continue;
    if (!sameChainFont(q, p) || !chainEdgesAligned(q, p)) continue;
    FPRect pBox;
    chainBox(p, &pBox);
    const float gap = pBox.left - qBox.right;
    if (gap > 0 && gap < best) {
      best = gap;
      found = p;
    }
  }
  return found;
}

}  // namespace

void chainBox(DItem* galley, FPRect* out) {
  *out = readingRect(galley);
  // The walk starts at the given galley and takes in nothing before it. The page's galley count
  // bounds it, so it ends even if the links run in a circle.
  const int limit = galley->owner->galleys->count;
  int steps = 0;
  for (DItem* at = galley->galley.chainNext; at && steps < limit; at = at->galley.chainNext, ++steps) {
    const FPRect r = readingRect(at);
    fpRectUnion(out, out, &r);
  }
}

int sameChainFont(DItem* a, DItem* b) {
  char fontA[kLineFontNameSize], fontB[kLineFontNameSize];
  float sizeA = 0, sizeB = 0;
  chainMainFont(a, fontA, &sizeA);
  chainMainFont(b, fontB, &sizeB);
  FPRect boxA, boxB;
  chainBox(a, &boxA);
  chainBox(b, &boxB);
  const float widthA = boxA.right - boxA.left;
  // Sizes must match exactly. The width slack is a tenth of A's width, so the order of the two
  // matters: 200 against 181 passes, 181 against 200 does not.
  return trvFontNameEqual(fontA, fontB) == 0 && sizeA == sizeB &&
                 std::fabs(widthA - (boxB.right - boxB.left)) < kWidthShare * widthA
             ? 1
             : 0;
}

int chainEdgesAligned(DItem* a, DItem* b) {
  // One level edge is enough: the tops of the two galleys, or else the bottoms of their chains'
  // tails.
  if (std::fabs(readingRect(a).top - readingRect(b).top) < kAligned) return 1;
  return std::fabs(readingRect(chainTail(a)).bottom - readingRect(chainTail(b)).bottom) < kAligned ? 1 : 0;
}

int joinSideBySideChains(TRVPage* page) {
  if (!columnStats(page)) return 0;
  // Links down the page come first, so that the boxes and tails compared below belong to whole
  // chains.
  if (int rc = linkColumnFlow(page)) return rc;
  if (int rc = identifyGalleyChains(page)) return rc;
  GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->sortedCount; ++i) {
    DItem* q = info->sorted[i];
    DItem* p = nearestRight(info, q);
    DItem* tail = chainTail(q);
    if (p && tail != p) linkGalleys(tail, p);
  }
  return 0;
}

void attachAlignedGalleys(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  const float body = page->doc->bodySize;
  for (int i = 0; i < info->count; ++i) {
    DItem* q = info->items[i];
    if (q->galley.headlineCount > 0 || q->galley.chainPrev || !galleyFirstLine(q)) continue;
    char font[kLineFontNameSize];
    float size = 0;
    chainMainFont(q, font, &size);
    // With a body size of 10, main sizes from 7 to 13 pass.
    if (std::fabs(size - body) > kBodySlack) continue;
    const FPRect rq = readingRect(q);
    for (int j = 0; j < info->count; ++j) {
      DItem* r = info->items[j];
      if (r == q || r->galley.chainNext || !galleyFirstLine(r)) continue;
      const FPRect rr = readingRect(r);
      // R is passed over only when both edges differ by more than 5; a level top alone will do.
      if (std::fabs(rr.bottom - rq.bottom) > kAligned && std::fabs(rr.top - rq.top) > kAligned) continue;
      int code = 0;
      if (!galleysContinue(r, q, &code)) continue;
      linkGalleys(r, q);
      break;
    }
  }
}
