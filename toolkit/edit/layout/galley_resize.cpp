// A galley's box changed by the user: lines follow its top and edges, and
// text that no longer fits is handed on to the next galley of the story.
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"
#include "edit/undo/undo.h"

namespace {

// Smaller differences count as no move, so rounding in the turn to upright space does not mark
// each line as changed.
constexpr float kMoved = 0.0001f;

// Shifts the limits by a difference instead of setting them to the box, so a line's own inset
// survives: limits of 110 to 300 in a box from 100 to 300, with the right edge moved by 20, become
// 110 to 320.
void moveEdges(TextGalley* galley, float left, float right) {
  for (TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next) {
    line->changed = 1;
    line->box.left += left;
    line->leftLimit += left;
    line->box.right += right;
    line->rightLimit += right;
  }
}

}  // namespace

int fpGalleyResize(TextGalley* galley, const FPRect* rect) {
  if (!galley || !galley->firstLine || !rect) return trvSetError(kErrInvalidArgument, "fpGalleyResize");
  TLine* first = galley->firstLine;
  FPPage* page = first->page;
  // The snapshot and the old box are recorded before anything moves, since undo needs the state
  // from before the change.
  if (int rc = fpTLSnapShotStory(first)) return rc;
  if (int rc = fpTLRecordGalleyBox(page->doc->select, galley)) return rc;
  FPRect before, after = *rect;
  // The old box has to be read here, before the new rectangle replaces it below; the shifts are
  // the differences between the two.
  fpGalleyGetUprightBox(galley, &before);
  tlRectToUpright(page, &after);
  if (std::fabs(after.top - before.top) >= kMoved) fpTLGalleyShiftLines(first, after.top - before.top);
  const float left = after.left - before.left, right = after.right - before.right;
  if (std::fabs(left) >= kMoved || std::fabs(right) >= kMoved) moveEdges(galley, left, right);
  galley->node.obj.bbox = *rect;
  fpQuadFromRect(&galley->node.obj.quad, &after);
  tlQuadToPage(page, &galley->node.obj.quad);
  fpGalleySetStandAlone(galley, 0);
  return fpGalleyCheckFit(galley);
}

// Finds the first line whose baseline is under the box's bottom and hands the text from there on
// to the next galley. The story's last galley has nowhere to send it and is left as it is.
int fpGalleyCheckFit(TextGalley* galley) {
  TLine* last = fpGalleyLastLine(galley);
  if (!last || !last->next) return 0;
  FPSelect* select = last->page->doc->select;
  FPRect box;
  fpGalleyGetUprightBox(galley, &box);
  TLine* below = nullptr;
  for (TLine* line = galley->firstLine; tlInGalley(galley, line) && !below; line = line->next)
    if (line->baseline < box.bottom) below = line;
  if (!below) {
    fpTLLineMarkChanged(last->next);
    return 0;
  }
  // Undo recording is off while the lines move and must be switched on again whether or not the
  // move worked, so there is no return in between.
  if (select) fpSelectUndoSuspend(select, 1);
  int rc = fpGalleyHandOnLines(below);
  // The lines are released only once their text has moved; after a failure they stay with the
  // galley. If `below` is the first line, fpGalleyReleaseLines keeps that one and releases those
  // after it.
  if (rc == 0) fpGalleyReleaseLines(below);
  if (select) fpSelectUndoSuspend(select, 0);
  return rc;
}

int fpGalleyHandOnLines(TLine* line) {
  TextGalley* galley = line ? line->galley : nullptr;
  if (!galley) return 0;
  TLine* last = fpGalleyLastLine(galley);
  // A galley of a single line hands nothing on, nor does one with no line after it in the story.
  if (last == galley->firstLine || !last->next) return 0;
  // With no text from `line` to the galley's end there is nothing to move, and that counts as
  // success.
  if (!tlLastTextLine(line, last)) return 0;
  int rc = tlMoveTextToStart(line, last, last->next, 1);
  if (rc == 0) fpTLShowControlChars(line);
  return rc;
}

void fpGalleySetStandAlone(TextGalley* galley, int32_t value) {
  for (TLine* line = galley ? galley->firstLine : nullptr; tlInGalley(galley, line); line = line->next)
    line->standAlone = value;
}
