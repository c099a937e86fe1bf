// Fit Text: the leading of the story's blocks searched by halving between
// 0.75 and 1.5 times their own until the text ends at its galley's foot.
#include "edit/layout/story_reflow.h"

#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "core/objects/name.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/undo.h"

namespace {

constexpr int kFitUnder = 2;
constexpr int kFitOver = 1;
constexpr int kFits = 3;

// Takes the lower edge whichever way round the box stores top and bottom.
float bottomOf(const FPRect& r) { return std::min(r.top, r.bottom); }

TLine* lastTextLine(TLine* line) {
  TLine* found = nullptr;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next)
    if (l->count > 0) found = l;
  return found;
}

bool endsBlock(const TLine* line) { return fpTLLineEndsParaMark(line) || fpTLLineEndsWithForcedBreak(line); }

// Scales the leading block by block, a block running to a paragraph mark or forced break. The
// factor applies to the leading found now, so a trial must be undone before the next one or the
// factors would multiply.
int setBlockLeading(TLine* first, float factor) {
  const FPObj exactly = fpObjMakeName(fpNameIntern("Exactly"));
  for (TLine* block = first; block;) {
    // Read before the mode changes, so that the factor scales the leading the block had under its
    // own mode.
    const float leading = fpTLGetLeading(block, nullptr);
    if (int rc = fpTLSetParaProperty(block, "LeadingMode", &exactly)) return rc;
    if (int rc = fpTLSetParaReal(block, "Leading", leading * factor)) return rc;
    while (block && !endsBlock(block)) block = block->next;
    block = block ? block->next : nullptr;
  }
  return 0;
}

// One trial: the leading set and the story re-flowed in a group "leading".
int tryLeading(FPSelect* select, TLine* first, float factor, FPJustifyGlyphCallback callback, void* userData) {
  if (int rc = fpSelectUndoBegin(select, "leading")) return rc;
  int rc = setBlockLeading(first, factor);
  if (rc == 0) rc = fpTLReflow(first, callback, userData);
  const int closed = fpSelectUndoEnd(select);
  // The group is closed even when the trial failed, and the first error wins over the closing one.
  return rc ? rc : closed;
}

// The first trial uses the block's own leading. The best factor is replaced by the first trial
// whose gap is under 1000.
struct LeadingSearch {
  float factor = 1.0f, low = 0.75f, high = 1.5f;
  float bestGap = 1000, bestFactor = 1.2f;
  bool done = false;
};

// Narrows the range by the trial's outcome; false once it is settled.
void narrow(LeadingSearch* s, int state, float gap) {
  // Text ending too high needs more leading, so the low bound rises; otherwise the high bound
  // falls. From 1.0, a short text gives the range 1.0 to 1.5 and next factor 1.25; if that runs
  // over, the next is 1.125.
  if (state == kFitUnder) s->low = s->factor;
  else s->high = s->factor;
  if (std::fabs(gap) < s->bestGap) {
    s->bestGap = std::fabs(gap);
    s->bestFactor = s->factor;
  }
  const float mid = (s->low + s->high) * 0.5f;
  // The next step would hardly change the leading, so the factor with the smallest gap is chosen
  // instead. It still has to be applied, which the caller does in one last trial.
  if (std::fabs(s->factor - mid) < 0.01f) {
    s->factor = s->bestFactor;
    s->done = true;
  } else {
    s->factor = mid;
  }
}

int searchLeading(FPSelect* select, TLine* first, FPJustifyGlyphCallback callback, void* userData) {
  LeadingSearch s;
  // Halving from a range of 0.75 settles within a dozen trials.
  for (int trial = 0; trial < 32; ++trial) {
    const int32_t depth = fpSelectUndoCount(select);
    if (int rc = tryLeading(select, first, s.factor, callback, userData)) return rc;
    float gap = 0;
    const int state = fpTLStoryFitState(first, &gap);
    // After the search has settled, the trial stays whatever its gap; a fit ends the search at
    // once.
    if (s.done || state == kFits) return 0;
    // Takes back the trial only when it left an undo step, since otherwise an earlier step would
    // be undone. The returned step is freed, as it will not be redone.
    if (fpSelectUndoCount(select) != depth) fpUndoInfoFree(fpSelectUndoStep(select));
    narrow(&s, state, gap);
  }
  return 0;
}

}  // namespace

int fpTLStoryFitState(TLine* line, float* gap) {
  TLine* last = lastTextLine(line);
  FPRect galleyBox;
  *gap = 0;
  // A story without characters, or a galley without a box, counts as fitting with gap 0, so no
  // search starts.
  if (!last || !fpGalleyGetUprightBox(last->galley, &galleyBox)) return kFits;
  *gap = bottomOf(*fpTLLineGetBox(last)) - bottomOf(galleyBox);
  // A last line ending at 703 over a foot at 700 gives 3, too short; a gap of exactly 2 either way
  // fits.
  if (*gap > 2) return kFitUnder;
  if (*gap < -2) return kFitOver;
  return kFits;
}

int fpTLFitText(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  TLine* first = fpTLFirstLine(line);
  if (!first) return 0;
  FPSelect* select = first->page->doc->select;
  if (int rc = fpSelectUndoBegin(select, "Fit Text")) return rc;
  int rc = fpTLDeleteSoftHyphens(first);
  float gap = 0;
  // A story that already fits keeps its leading, though its soft hyphens are gone.
  if (rc == 0 && fpTLStoryFitState(first, &gap) != kFits) rc = searchLeading(select, first, callback, userData);
  // Closed on failure too: later edits must not nest inside it.
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}
