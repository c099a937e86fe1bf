// Which galleys a story runs through, and whether a point hits one.
#include "core/base/heap_array.h"
#include "core/geometry/rect.h"
#include "doc/model/galley_services.h"
#include "doc/page/page_record.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"

// A galley is compared with the previous run only, so lines in A, A, B, A give the runs A, B, A.
// Lines without a galley are skipped and do not break a run.
std::vector<GalleyRun> tlStoryGalleyRuns(TLine* line) {
  std::vector<GalleyRun> runs;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next)
    if (l->galley && (runs.empty() || runs.back().galley != l->galley)) runs.push_back({l->galley, l->page});
  return runs;
}

TextGalley** fpTLGetGalleys(TLine* line, int32_t pageIndex, int32_t* count) {
  std::vector<TextGalley*> galleys;
  for (const GalleyRun& run : tlStoryGalleyRuns(line))
    if (run.page && run.page->index == pageIndex) galleys.push_back(run.galley);
  return trvHeapArray(galleys, "fpTLGetGalleys", count);
}

int fpTLStoryHasGalley(TLine* line, const TextGalley* galley) {
  for (TLine* l = fpTLFirstLine(line); l; l = l->next)
    if (galley && l->galley == galley) return 1;
  return 0;
}

// A locked galley is passed over and the search goes on. The bounding box is tested, so a turned
// galley is also hit at corners outside its quad.
int fpTLStoryHitTest(TLine* line, FPPage* page, float x, float y) {
  const FPPoint point = {x, y};
  for (const GalleyRun& run : tlStoryGalleyRuns(line))
    if (run.page == page && !fpGalleyIsLocked(&run.galley->node.obj) &&
        fpRectContainsPoint(&run.galley->node.obj.bbox, &point))
      return 1;
  return 0;
}
