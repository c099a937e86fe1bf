// A page leaving text editing: its stories end there. Each galley's lines
// stand alone from then on (a story running on to another page keeps its
// lines there), committed and emptied, so that nothing is reached through
// them once the page's list is compacted or dropped.
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"

int fpTLPageEndGalleys(FPPage* page) {
  for (TextGalley* galley = page ? page->galleys : nullptr; galley; galley = galley->next) {
    TLine* first = galley->firstLine;
    if (!first) continue;
    fpTLDetachGalleyLines(first);
    fpTLStoryCommit(first);
    fpTLStoryFreeBuffers(first);
  }
  return 0;
}
