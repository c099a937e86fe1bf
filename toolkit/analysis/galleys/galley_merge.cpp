// A lone line between two blocks of one text (a line the paragraph test
// split off) merged with the block below it.
#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"

namespace {

constexpr int kBelowBit = 2;

float widthOf(const DItem* galley) { return galley->rect.right - galley->rect.left; }

bool sameSize(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

// Galley `i` (one line of running text) sits between `d` and `b`, set as
// they are, with `b` right below it.
bool mergesBelow(DItem* d, DItem* i, DItem* b) {
  const LayoutLine* line = i->galley.paras[0];
  if ((line->flags & kLineHeading) || i->galley.ownerTable || (i->flags & kItemInTableCell) ||
      i->role != dItemRoleByName("Text") || galleyLineCount(i) > 1)
    return false;
  if (galleyLineCount(d) < 2 || galleyLineCount(b) < 2 || std::fabs(widthOf(d) - widthOf(b)) > 5 ||
      widthOf(i) > widthOf(d) || widthOf(i) > widthOf(b))
    return false;
  const LayoutLine* above = galleyLastLine(d);
  const LayoutLine* below = b->galley.paras[0];
  if (std::strcmp(line->startFont, above->startFont) != 0 || std::strcmp(line->currentFont, below->startFont) != 0 ||
      !sameSize(line->startSize, above->currentSize) || !sameSize(line->startSize, below->startSize))
    return false;
  if (d->zone != i->zone || b->zone != i->zone || !(compareGalleyPositions(i, b) & kBelowBit)) return false;
  return i->rect.bottom - b->rect.top <= line->startSize;
}

// Moves the paragraphs and chain of `b` (at `at`) into `i`, frees `b` and
// closes up the list. 0, or the buffer's error 4 (nothing changed).
int mergeInto(GalleyInfo* info, DItem* i, int at) {
  std::vector<DItem*> kept;
  try {
    kept.assign(info->items, info->items + info->count);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "mergeLoneGalleys");
  }
  DItem* b = info->items[at];
  kept.erase(kept.begin() + at);
  trvBufferReset(info->buffer);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    trvBufferAddPtr(info->buffer, kept[k]);  // the block already held them all: no growth
    kept[k]->galley.index = static_cast<int32_t>(k);
  }
  info->items = reinterpret_cast<DItem**>(info->buffer->data);
  info->count = static_cast<int32_t>(kept.size());
  GalleyBody& body = i->galley;
  for (int p = 0; p < b->galley.paraCount; ++p) body.paras[body.paraCount++] = b->galley.paras[p];
  body.chainNext = b->galley.chainNext;
  if (body.chainNext) body.chainNext->galley.chainPrev = i;
  fpRectUnion(&i->rect, &i->rect, &b->rect);
  dItemFree(b);
  return 0;
}

}  // namespace

int mergeLoneGalleys(TRVPage* page) {
  GalleyInfo* info = page->galleys;
  bool merged = false;
  for (int k = 1; k + 1 < info->count; ++k) {
    DItem* i = info->items[k];
    DItem* b = info->items[k + 1];
    if (!mergesBelow(info->items[k - 1], i, b) || i->galley.paraCount + b->galley.paraCount >= kGalleyParaSlots)
      continue;
    if (int rc = mergeInto(info, i, k + 1)) return rc;
    merged = true;
  }
  return merged ? identifyGalleyChains(page) : 0;
}
