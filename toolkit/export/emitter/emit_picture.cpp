// Writing a picture item: the style's picture section, whose template names
// the picture's file and describes it through the picture macros, inside
// the link that covers the picture, after the anchors that lead to it.
#include "analysis/captions/captions.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emit_state_internal.h"
#include "export/links/link_rects.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

// A picture the style writes: one the page's picture list holds (its file
// is written), a page area only when the document writes such areas (or
// the user drew its box), and only on the page.
bool written(const TRVPage* page, const TRVStyle* style, const DItem* picture) {
  if (!*trvStyleGetSectionText(style, kSectionPic, 1) || !trvPictureListed(picture, 0, 0)) return false;
  const uint8_t zone = picture->picture.zoneFlags;
  if ((zone & kPictureRenderZone) && !(page->doc->flags & kDocIllustrations) && !(zone & kPictureFromImageBox))
    return false;
  return fpRectOverlap(&picture->rect, &page->analysisBox) != 0;
}

int writePicture(EmitState* state, DItem* picture) {
  TRVPage* page = state->page;
  TRVStyle* style = state->style;
  if (int rc = writeAnchorsBefore(page, style, &picture->rect)) return rc;
  int rc = 0;
  const char16_t* linkClose = linkTextForRect(page, style, &picture->rect, &rc);
  if (rc) return rc;
  page->outputPicture = picture;
  page->outputRect = picture->rect;
  trvSetSchemeMode(0);
  rc = writeEntityText(state, picture->role, true);
  if (rc == 0) rc = emitSection(page->doc, style, kSectionPic, 1);
  if (rc == 0 && linkClose && *linkClose) rc = writeStyleText(page->doc, style, linkClose);
  if (rc == 0) rc = writeEntityText(state, picture->role, false);
  page->outputPicture = nullptr;
  return rc;
}

// The captions the picture owns that its template did not write (a style
// without CAPTION, or one that writes no pictures) are read where the
// picture stands: a caption galley is never written on its own, and its
// text must not be lost.
int writeOwnedCaptions(EmitState* state, DItem* picture) {
  for (const CaptionLink* link = picture->picture.captions; link; link = link->next) {
    DItem* caption = link->galley;
    if (caption->galley.captionOwner != picture || caption->written) continue;
    if (int rc = emitGalley(state, caption)) return rc;
  }
  return 0;
}

}  // namespace

int emitPicture(EmitState* state, DItem* picture) {
  if (picture->written) return 0;
  int rc = written(state->page, state->style, picture) ? writePicture(state, picture) : 0;
  picture->written = 1;
  if (rc == 0) rc = writeOwnedCaptions(state, picture);
  return rc;
}
