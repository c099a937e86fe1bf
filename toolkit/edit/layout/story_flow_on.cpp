// A re-flow that hands overset text on: after the story is laid out again,
// the lines that no longer fit their galley flow into the next galley of
// the story, which is laid out in turn, until no galley with a successor
// is overset.
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"

int fpTLReflowFlowingOn(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  TLine* first = fpTLFirstLine(line);
  if (!first) return 0;
  int rc = fpTLReflow(first, callback, userData);
  // Each pass moves overset text at least one galley on: a story of n
  // galleys settles within n passes.
  std::size_t passes = tlStoryGalleyRuns(first).size();
  for (int32_t moved = 1; rc == 0 && moved > 0 && passes-- > 0;) {
    rc = fpTLStoryFlowOverset(first, &moved);
    if (rc == 0 && moved > 0) rc = fpTLReflow(first, callback, userData);
  }
  return rc;
}
