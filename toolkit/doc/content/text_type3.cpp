/*
 * Runs glyph streams through the page's own interpreter while borrowing its parse state: the state
 * is saved in a local record, the page is pointed at the caller's chain, and the saved state comes
 * back on each way out after that. fpFontParseType3Glyph only puts the font's dictionary on the
 * form resources stack first, then relies on fpFontParseType3Charstring for the rest.
 */
#include "doc/content/text_type3.h"

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/colour/colour_space.h"
#include "doc/content/content_run.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/parse_state_internal.h"

VisObj* fpFontParseType3Charstring(FPPage* page, const FPObj* glyph, TRVChain* chain, const FPColour* colour,
                                   const FPMatrix* matrix) {
  if (page->formResourcesTop + 1 >= kFormResourcesDepth) return nullptr;
  if (!glyph || glyph->type != kObjFile || !glyph->v.stream || !chain) {
    trvSetError(kErrTypeCheck, "fpFontParseType3Charstring: Stream required");
    return nullptr;
  }
  ParseState outer;
  fpParseStateEnter(page, &outer);
  page->doc->currentPage = page;
  if (fpvGStatePush(page->doc) != 0) {
    fpParseStateLeave(page, &outer, kRestoreAll);
    return nullptr;
  }
  // The glyph's Q never reaches the state saved for the page.
  fpParseStateStartList(page, chain);
  page->gstate.fill = colour ? *colour : *fpColourGetBlack();
  if (matrix) fpMatrixConcat(&page->gstate.ctm, matrix, &page->gstate.ctm);
  page->formResources[++page->formResourcesTop] = glyph->v.stream->dict;
  int rc = fpInterpRunStream(page, glyph->v.stream);
  // Read before the leave below, which puts the page's own list back in listHead.
  VisObj* first = page->listHead.next;
  fpParseStateLeave(page, &outer, kRestoreAll);
  return rc == 0 ? first : nullptr;
}

VisObj* fpFontParseType3Glyph(FPPage* page, FPDict* fontDict, const FPObj* glyph, TRVChain* chain,
                              const FPColour* colour, const FPMatrix* matrix) {
  if (!fontDict) return fpFontParseType3Charstring(page, glyph, chain, colour, matrix);
  // Two slots are needed, the font's and the one the call pushes, so this check is one stricter
  // than the call's own.
  if (page->formResourcesTop + 2 >= kFormResourcesDepth) return nullptr;
  // Below the glyph's own dictionary, so that its resources come first.
  page->formResources[++page->formResourcesTop] = fontDict;
  VisObj* first = fpFontParseType3Charstring(page, glyph, chain, colour, matrix);
  --page->formResourcesTop;
  return first;
}
