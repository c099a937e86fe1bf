// Zones of the article beads on a page: the words of a bead are read in
// order inside it.
#include "analysis/layout/layout_page.h"
#include "analysis/words/word_list.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "core/objects/array.h"
#include "doc/annots/annot.h"
#include "doc/page/page.h"

int bookBeadZones(TRVPage* page) {
  FPObj* beads = fpPageGetBeads(page->pdfPage);
  const int32_t count = beads ? fpObjArrayCount(beads) : 0;
  for (int32_t i = 0; i < count; ++i) {
    FPRect rect = {};
    fpAnnotGetRect(fpObjArrayGet(beads, i), &rect);
    quadSpaceRectToUpright(page->quadSpace, &rect);
    if (!syntheticZoneAdd(page, &rect, kZoneBead | kZoneSynthetic)) return trvGetError();
    if (int rc = wordListSortBox(page, &rect)) return rc;
  }
  trvClearError();
  return 0;
}
