/*
 * Cuts text nodes at gap markers into separate nodes of the page's list, beside small helpers for
 * a node's angle and invisible mark. A split moves the later glyphs into a tail node, links it
 * after the first and places both again. The page walk meets that tail as its next node, which is
 * how further markers get their turn.
 */
#include <cmath>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/matrix.h"
#include "core/geometry/point.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/char_string_ops.h"
#include "doc/content/text_layout.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_list.h"
#include "doc/page/page_state.h"
#include "edit/text/text_runs.h"

double fpTextGetAngle(const VisObj* node) {
  return node ? radToDeg(fpMatrixAngle(&fpVisText(node)->textMatrix)) : 0;
}

void fpTextSetInvisible(FPPage* page, VisObj* node, int on) {
  VisText* text = fpVisText(node);
  const uint8_t flags = on ? (text->textFlags | kTextInvisible) : (text->textFlags & ~kTextInvisible);
  if (flags == text->textFlags) return;
  text->textFlags = flags;
  fpPageSetModified(page);
}

FPCharString* fpCharStringSplitAt(int32_t index, TRVChain* chain, FPCharString* string) {
  int32_t from = index;
  // A marker at the cut is dropped: index 2 of five entries leaves two in `string` and copies
  // entries 3 and 4.
  if (from < string->count && string->entries[from].code == kTextGapCode) ++from;
  const int32_t rest = from < string->count ? string->count - from : 0;
  FPCharString* tail = fpCharStringAlloc(chain, rest);
  if (!tail) return nullptr;
  fpCharStringCopyEntries(tail->entries, string->entries + from, rest);
  // Shortened only after the copy, so a failed allocation leaves the string whole.
  if (index < string->count) string->count = index;
  return tail;
}

void placeNodePair(VisObj* a, VisObj* b) {
  // One matrix runs through both calls: the first leaves it at the end of a's glyphs, where b
  // starts.
  FPMatrix m = fpVisText(a)->textMatrix;
  fpTextPlaceGlyphs(a, &m);
  fpVisText(b)->textMatrix = m;
  fpTextPlaceGlyphs(b, &m);
}

namespace {

int32_t firstMarker(const FPCharString* glyphs) {
  for (int32_t i = 0; glyphs && i < glyphs->count; ++i)
    if (glyphs->entries[i].code == kTextGapCode) return i;
  return -1;
}

}  // namespace

int fpTextSplitAtMarker(FPPage* page, VisObj* node) {
  const int32_t at = firstMarker(fpVisText(node)->glyphs);
  if (at < 0) return 0;
  VisText* text = fpVisText(node);
  // An inert marker no longer matches the gap code, so it is kept as an entry of the tail and not
  // found again: at 0 of three entries, the node keeps none and the tail gets all three.
  if (at == 0 || at == text->glyphs->count - 1) text->glyphs->entries[at].code = kTextInertGapCode;
  auto* tail = static_cast<VisText*>(trvChainAllocCopy(page->chain, node, fpVisNodeSize(kVisText)));
  if (!tail || !(tail->glyphs = fpCharStringSplitAt(at, page->chain, text->glyphs))) return trvGetError();
  tail->continuation = nullptr;
  fpPageInsertVisAfter(page, node, &tail->obj);
  placeNodePair(node, &tail->obj);
  text->runQuad = node->quad;
  return 0;
}

int fpPageSplitTextAtMarkers(FPPage* page) {
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText) continue;
    trvWorkAdd(1);
    if (int rc = fpTextSplitAtMarker(page, node)) return rc;
  }
  return 0;
}
