// The galley list of a layout page: galleys made from paragraphs, grown by
// paragraphs, their chain heads and order numbers.
#include "analysis/galleys/galley_info.h"

#include <cstdlib>
#include <cstring>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/annotitems/annot_item.h"

namespace {

// Keeps the page's galleys in a growing buffer that owns them, with a second array that holds only
// the heads of their chains. Paragraphs enter either as a new galley or as an addition to the last
// one, and a galley refers to each paragraph by its first line without owning the lines. The heads
// are a snapshot: after chain links or the list change, identifyGalleyChains has to run again. It
// works through the placed marks, which it leaves set until clearGalleyMarks.
bool firstLineAbsorbed(const DItem* galley) {
  return galley->galley.paraCount > 0 && (galley->galley.paras[0]->flags & kLineAbsorbed);
}

}  // namespace

int ginfoCreate(TRVPage* page) {
  auto* info = static_cast<GalleyInfo*>(trvMalloc(sizeof(GalleyInfo), "ginfoCreate"));
  if (!info) return kErrOutOfMemory;
  std::memset(info, 0, sizeof *info);
  info->buffer = trvBufferCreate();
  if (!info->buffer) {
    std::free(info);
    return kErrOutOfMemory;
  }
  page->galleys = info;
  return 0;
}

void ginfoReset(GalleyInfo* info) {
  if (!info) return;
  std::free(info->sorted);
  info->sorted = nullptr;
  info->sortedCount = 0;
  // Needs the count and the items, so both are cleared only after the galleys are freed.
  for (int i = 0; i < info->count; ++i) dItemFree(info->items[i]);
  trvBufferReset(info->buffer);
  info->items = nullptr;
  info->count = 0;
}

void ginfoFree(GalleyInfo* info) {
  if (!info) return;
  ginfoReset(info);
  trvBufferFree(info->buffer);
  std::free(info);
}

int galleyCreateFromPara(TRVPage* page, GalleyInfo* info, DItem* para) {
  // A paragraph without lines gives 0 as well, so success does not prove that a galley was added.
  if (!para->para.first) return 0;
  DItem* galley = dItemCreate(kItemGalley, page);
  if (!galley) return trvSetError(kErrOutOfMemory, "Failed to add to GalleyInfo");
  galley->rect = para->rect;
  galley->zone = para->zone;
  galley->galley.paraCount = 1;
  galley->galley.paras[0] = para->para.first;
  // The count before the append is the position the galley is about to take.
  galley->galley.index = info->count;
  if (page->currentTable) {
    galley->galley.ownerTable = page->currentTable;
    galley->flags |= kItemInTableCell;
  }
  return ginfoAppend(info, galley);
}

int ginfoAppend(GalleyInfo* info, DItem* galley) {
  if (trvBufferAddPtr(info->buffer, galley) != 0) {
    dItemFree(galley);
    return trvSetError(kErrOutOfMemory, "Failed to add to GalleyInfo");
  }
  // Read again after each append, because a growing buffer may move its block.
  info->items = reinterpret_cast<DItem**>(info->buffer->data);
  ++info->count;
  return 0;
}

// Needs a galley in the list and a free paragraph slot in the last one; mergeLoneGalleys tests the
// slots itself before it adds any.
void galleyAddPara(GalleyInfo* info, DItem* para) {
  DItem* galley = info->items[info->count - 1];
  fpRectUnion(&galley->rect, &galley->rect, &para->rect);
  galley->galley.paras[galley->galley.paraCount++] = para->para.first;
}

int identifyGalleyChains(TRVPage* page) {
  GalleyInfo* info = page->galleys;
  if (info->count == 0) return 0;
  clearGalleyMarks(page);
  // Sized for the case that every galley is a head of its own.
  auto* heads = static_cast<DItem**>(trvMalloc(sizeof(DItem*) * static_cast<std::size_t>(info->count), "identifyGalleyChains"));
  if (!heads) return kErrOutOfMemory;
  int count = 0;
  for (int i = 0; i < info->count; ++i) {
    DItem* galley = info->items[i];
    // With galley 2 chained to galley 0 and galley 1 alone, 0 is passed over for its chainPrev, 1
    // becomes a head, then 2 does and marks 0 too: the heads are 1, 2.
    if (galley->galley.chainPrev || galley->placed || firstLineAbsorbed(galley)) continue;
    heads[count++] = galley;
    // A chain never holds a galley twice; the marks end a broken one anyway.
    for (DItem* at = galley; at && !at->placed; at = at->galley.chainNext) at->placed = 1;
  }
  // The old heads go only now, so a failed allocation leaves the former list in place.
  std::free(info->sorted);
  info->sorted = heads;
  info->sortedCount = count;
  return 0;
}

void clearGalleyMarks(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) info->items[i]->placed = 0;
}

void assignOrderBoxes(TRVPage* page) {
  const TRVDoc* doc = page->doc;
  const GalleyInfo* info = page->galleys;
  TRVRect box;
  int32_t flags = 0;
  // Found once for all galleys: a long list of items holds few order boxes.
  AnnotItem* first = trvAnnotFind(doc->annotItems, kAnnotOrderBox, page->index, doc->pageCount, &box, &flags);
  for (int i = 0; first && i < info->count; ++i) {
    DItem* galley = info->items[i];
    for (AnnotItem* item = trvAnnotFind(first, kAnnotOrderBox, page->index, doc->pageCount, &box, &flags); item;
         item = trvAnnotFind(trvAnnotNext(item), kAnnotOrderBox, page->index, doc->pageCount, &box, &flags)) {
      FPRect rect;
      fpRectFromTRVRect(&rect, &box);
      if (!fpRectWithin(&galley->rect, &rect)) continue;
      // Shifted by one, so flags 0 give order 1 and flags 4 give order 5; the first box that fits
      // wins.
      galley->galley.order = flags + 1;
      break;
    }
  }
}

void removeAbsorbedParagraphs(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    GalleyBody& body = info->items[i]->galley;
    // Closes the gaps in place, as kept never passes p: of three paragraphs with the second
    // absorbed, the first and third stay. A galley may end with none and still remain in the list.
    int kept = 0;
    for (int p = 0; p < body.paraCount; ++p)
      if (!(body.paras[p]->flags & kLineAbsorbed)) body.paras[kept++] = body.paras[p];
    body.paraCount = kept;
  }
}
