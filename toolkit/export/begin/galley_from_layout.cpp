/*
 * Turns a range of a galley's paragraphs into one chain of text lines and makes an edit galley for
 * it from the item's rectangle. Paragraphs before the range's last are styled as they are added;
 * buildStory styles the last one once the galley exists.
 */
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/begin/begin_edit.h"
#include "export/begin/begin_internal.h"

namespace {

bool skipped(const LayoutLine* para) { return !para || (para->flags & kLineAbsorbed); }

// Appends the paragraph's lines to the chain; false on an error.
bool addPara(TLine** first, LayoutLine* para, int styled, const LayoutPieces* pieces) {
  if (skipped(para)) return true;
  trvClearError();
  TLine* lines = fpTLParaFromLayout(para, styled, pieces);
  // Null with no error is a paragraph that gave no lines and is passed over; the clear above keeps
  // an older error from counting here.
  if (!lines) return trvGetError() == 0;
  if (*first) fpTLLinkLines(fpTLLastLine(*first), lines);
  else *first = lines;
  return true;
}

}  // namespace

TLine* fpTLGalleyFromLayout(int32_t first, DItem* item, int32_t last, const LayoutPieces* pieces) {
  if (!item || item->kind != kItemGalley || first < 0 || last < first || last >= item->galley.paraCount) {
    trvSetError(kErrInvalidArgument, "fpTLGalleyFromLayout");
    return nullptr;
  }
  TLine* chain = nullptr;
  for (int32_t p = first; p <= last; ++p)
    if (!addPara(&chain, item->galley.paras[p], p < last, pieces)) return nullptr;
  // Without any lines the result is null but no error, which buildStory returns as 0 with no
  // story.
  if (!chain) return nullptr;
  FPRect rect = item->rect;
  if (item->owner && item->owner->quadSpace) quadSpaceRectToPage(item->owner->quadSpace, &rect);
  if (fpGalleyCreate(chain, &rect) != 0) return nullptr;
  chain->galley->grows = 1;
  fpGalleyResetLimits(chain);
  return chain;
}
