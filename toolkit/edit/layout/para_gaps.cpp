// Extra vertical space after a paragraph, as analysed text shows it, made
// into empty paragraphs, so that editing keeps the gap.
#include <cmath>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"

namespace {

constexpr float kNoGap = 0.1f;
// An empty paragraph per expected line spacing; a gap of more is no gap
// after a paragraph but a hole in the analysis.
constexpr int32_t kMostEmptyParas = 256;

// Ends the empty line `fresh` with a paragraph end holding a clone of the
// paragraph dictionary `dict`, at the galley's left edge plus the indents.
int endEmptyLine(TLine* fresh, FPDict* dict, float x) {
  if (int rc = fpTLSetLineEnd(fresh, kTLParaEnd)) return rc;
  VisObj* end = fresh->nodes[fresh->count - 1];
  FPDict* own = paraDictClone(dict);
  if (!own) return trvGetError();
  end->tag = fpObjMakeDict(own);
  FPPoint at = {x, fresh->baseline};
  tlPointToPage(fresh->page, &at);
  FPMatrix m = fpVisText(end)->textMatrix;
  m.e = at.x;
  m.f = at.y;
  fpTLPlaceFrom(fresh, 0, m);
  fresh->originX = at.x;
  fresh->originY = at.y;
  fpTLLineUpdateBox(fresh);
  return 0;
}

}  // namespace

int fpTLParaGapToLines(TLine* line) {
  TLine* next = line->next;
  float expected = 0;
  float excess = fpTLLineGapExcess(line, next, &expected);
  if (std::fabs(excess) < kNoGap) return 0;
  FPDict* dict = fpTLGetParaDict(line, nullptr);
  FPRect box;
  if (!dict || !fpGalleyGetUprightBox(line->galley, &box)) return 0;
  const float x = box.left + fpTLGetParaReal(line, "StartIndent") + fpTLGetParaReal(line, "TextIndent");
  TLine* current = line;
  int32_t inserted = 0;
  while (expected > 0 && excess >= expected && inserted < kMostEmptyParas) {
    if (int rc = fpTLLineInsertAfter(current)) return rc;
    TLine* fresh = current->next;
    fresh->size = current->size;
    if (int rc = endEmptyLine(fresh, dict, x)) return rc;
    fpTLLineShift(fresh, 0, fpTLLineGapExcess(current, fresh, nullptr));
    ++inserted;
    current = fresh;
    excess = fpTLLineGapExcess(current, next, &expected);
    if (std::fabs(excess) < kNoGap) return 0;
  }
  // What is left is spread over the gaps between the empty paragraphs.
  const int32_t n = inserted + 1;
  TLine* fresh = line->next;
  for (int32_t k = 1; k < n; ++k, fresh = fresh->next) fpTLLineShift(fresh, 0, -k * excess / n);
  return 0;
}

int fpGalleyGapsToParas(TextGalley* galley) {
  for (TLine* line = galley->firstLine; line && line->galley == galley; line = line->next) {
    if (!fpTLLineEndsPara(line) || !line->next || line->next->galley != galley) continue;
    TLine* next = line->next;
    if (int rc = fpTLParaGapToLines(line)) return rc;
    // Step over the empty paragraphs just made.
    while (line->next != next) line = line->next;
  }
  return 0;
}
