// Undoing the text layer's structure records.
#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "doc/page/page_list.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_shift.h"
#include "edit/undo/selection_undo.h"
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"
#include "doc/page/page_state.h"

namespace {

// With a null line both the line and node are null; with an empty line only the node is.
void startSelectionAt(FPUndoInfo* info, TLine* line) {
  info->textSelection = {line, line && line->count > 0 ? line->nodes[0] : nullptr, nullptr};
}

// Resizes the galley back to the recorded box, so the text is laid out again, unlike
// undoGalleyRect, which only puts the box back.
int undoGalleyBox(FPSelect* select, const TLUndoLayout& r, FPUndoInfo* info) {
  info->galleyChanged = 1;
  info->changedRect = r.box;
  // The resize must not record itself onto the stack being undone. Recording is switched on again
  // before the result is returned, so a failed resize does not leave it suspended.
  fpSelectUndoSuspend(select, 1);
  const int rc = fpGalleyResize(r.galley, &r.box);
  fpSelectUndoSuspend(select, 0);
  return rc;
}

// Puts box and quad back without touching the lines. The quad is built in the page's upright space
// and then mapped to the page, so that on a page with a rotated space its corners turn with the
// text; elsewhere both mappings do nothing and the quad is simply the box's corners.
void undoGalleyRect(const TLUndoLayout& r, FPUndoInfo* info) {
  info->galleyChanged = 1;
  TextGalley* galley = r.galley;
  FPPage* page = r.line->page;
  FPRect upright = r.box;
  tlRectToUpright(page, &upright);
  galley->node.obj.bbox = r.box;
  fpQuadFromRect(&galley->node.obj.quad, &upright);
  tlQuadToPage(page, &galley->node.obj.quad);
}

// Restores the link a -> b as fpTLRecordLink saw it; either end may be null. Both galleys' boxes
// go into the info as changed areas.
void undoLink(const TLUndoLayout& r, FPUndoInfo* info) {
  if (r.line) fpTLHideControlChars(r.line);
  if (r.other) fpTLHideControlChars(r.other);
  if (r.line && r.line->galley) info->changedRect = r.line->galley->node.obj.bbox;
  if (r.other && r.other->galley) info->secondRect = r.other->galley->node.obj.bbox;
  if (r.line && r.line->galley) r.line->galley->runsOn = r.runsOn;
  if (r.line) {
    fpTLLinkLines(r.line, r.other);
  } else if (r.other) {
    // Nothing preceded b when the link was recorded, so there is no line to link from and clearing
    // its back pointer is enough.
    r.other->prev = nullptr;
  }
}

// Takes off whichever galley heads the page's list without comparing it with the record's line, so
// it relies on records being undone newest first, while the new galley still stands at the head.
void undoNewGalley(const TLUndoLayout& r, FPUndoInfo* info) {
  TLine* line = r.line;
  FPPage* page = line->page;
  TextGalley* galley = page->galleys;
  if (galley) {
    page->galleys = galley->next;
    info->changedRect = galley->node.obj.bbox;
  }
  // Cuts the story before the new galley's line, so that a walk from the earlier lines ends where
  // it did.
  if (line->prev) line->prev->next = nullptr;
  if (line->count > 0) fpPageDeleteVisObject(page, line->nodes[0]);
  info->textSelectionCleared = 1;
}

// The lines first..last back from the spare list to where they stood:
// after the line that preceded them (the galley's last line when they were
// its trailing lines), else at the start of the galley's run.
void undoSpares(const TLUndoLayout& r) {
  TextGalley* galley = r.galley;
  TLine* first = r.line;
  TLine* last = r.other;
  if (!galley) return;
  // The slot is the address of the pointer that leads to the line, so the first spare and a later
  // one are unhooked in the same way. The lines first..last must stand in a row on the spare list.
  TLine** slot = &galley->spares;
  while (*slot && *slot != first) slot = &(*slot)->next;
  if (!*slot) return;  // not parked any more
  *slot = last->next;
  // Here last->next is still the spare list's link; it must be used before it is cleared below.
  if (last->next) last->next->prev = nullptr;
  TLine* before = r.before;
  // Read before linking, since linking `before` to `first` replaces its next line. With A, B in
  // the story, X, Y parked and A as `before`, `after` is B and the story becomes A, X, Y, B.
  // Without `before`, the galley's present first line follows.
  TLine* after = before ? before->next : galley->firstLine != first ? galley->firstLine : nullptr;
  first->prev = nullptr;
  last->next = nullptr;
  fpTLLinkLines(before, first);
  fpTLLinkLines(last, after);
  for (TLine* line = first;; line = line->next) {
    line->galley = galley;
    if (line == last) break;
  }
  // A `before` in another galley means the story runs in from there, so the restored lines still
  // open this galley.
  if (!before || before->galley != galley) galley->firstLine = first;
}

// The chain of lines stays as it is; only the owner of the lines after `line` changes back. The
// second galley is found through the next line, and if that already belongs to the first there is
// nothing to undo.
void undoSplit(const TLUndoLayout& r, FPUndoInfo* info) {
  TLine* line = r.line;
  TextGalley* galley = line->galley;
  TextGalley* fresh = line->next ? line->next->galley : nullptr;
  if (!galley || !fresh || fresh == galley) return;
  for (TLine* l = line->next; tlInGalley(fresh, l); l = l->next) l->galley = galley;
  // The emptied galley must not keep a first line that now belongs to the other one. The box is
  // updated last, once the lines are back.
  fresh->firstLine = nullptr;
  startSelectionAt(info, galley->firstLine);
  fpGalleyUpdateBox(galley);
}

// `line` is the last line of galley a and `next` the first of galley b, as recorded before the
// join. A record made with no next line has neither `next` nor b and is left alone.
void undoJoin(const TLUndoLayout& r, FPUndoInfo* info) {
  TLine* line = r.line;
  TLine* next = r.other;
  TextGalley* a = line->galley;
  TextGalley* b = r.galley;
  if (!a || !b || !next) return;
  // Passes on the joined box, so it has to come before the recorded box overwrites it.
  undoInfoJoin(info, a->node.obj.bbox);
  b->firstLine = next;
  startSelectionAt(info, a->firstLine);
  a->node.obj.bbox = r.box;
  FPRect upright = r.box;
  tlRectToUpright(line->page, &upright);
  fpQuadFromRect(&a->node.obj.quad, &upright);
  tlQuadToPage(line->page, &a->node.obj.quad);
  // Lines the join put between them (the gaps it turned into empty
  // paragraphs) go; their paragraph ends leave the page.
  for (TLine* between = line->next; between && between != next; between = between->next)
    if (between->count > 0) fpPageDeleteVisObject(between->page, between->nodes[0]);
  // Lines from `next` on go back to b until one is met that is not a's, so later galleys of the
  // story keep theirs.
  for (TLine* l = next; tlInGalley(a, l); l = l->next) l->galley = b;
  fpTLLinkLines(line, next);
}

}  // namespace

// Every payload starts with its subtype byte, so it is read through TLUndoLayout first; the kinds
// with a payload of their own are cast again, or handed the whole record, before other fields are
// used.
int fpTLUndoLayoutRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  if (!record->payload) return 0;
  const auto& r = *static_cast<const TLUndoLayout*>(record->payload);
  // Set by the first record of the step that gets here with no page known; later ones leave it.
  if (info->page < 0) info->page = record->page;
  // A frame's box, links or lines taken back change what the page writes.
  if (r.subtype >= kTLUndoGalleyBox && r.subtype <= kTLUndoLinesMoved)
    if (FPPage* page = undoPageOf(select, record)) fpPageSetModified(page);
  switch (r.subtype) {
    case kTLUndoReflow:
      // Only marks the line; no layout runs here.
      fpTLLineMarkChanged(r.line);
      info->galleyChanged = 1;
      return 0;
    case kTLUndoDelete: return fpTLUndoDeletion(select, r, info);
    case kTLUndoInsert: return fpTLUndoInsertion(r, info);
    case kTLUndoSnapShot: return fpTLRestoreSnapShot(record, info);
    case kTLUndoSelection: return undoSelectionRecord(record, info);
    case kTLUndoGalleyBox: return undoGalleyBox(select, r, info);
    case kTLUndoGalleyRect: undoGalleyRect(r, info); return 0;
    case kTLUndoLink: undoLink(r, info); return 0;
    case kTLUndoNewGalley: undoNewGalley(r, info); return 0;
    case kTLUndoSpares: undoSpares(r); return 0;
    case kTLUndoSplitGalleys: undoSplit(r, info); return 0;
    case kTLUndoJoinGalleys: undoJoin(r, info); return 0;
    case kTLUndoLinesMoved: fpTLLinesMoveBack(r.line, r.other, r.dy); return 0;
    case kTLUndoTextState: return fpTLUndoTextState(record, info);
    case kTLUndoLineLimits: {
      const auto* kept = static_cast<const TLUndoLineLimits*>(record->payload);
      kept->line->leftLimit = kept->left;
      kept->line->rightLimit = kept->right;
      kept->line->ownLimits = kept->ownLimits;
      fpTLLineMarkChanged(kept->line);
      info->galleyChanged = 1;
      return 0;
    }
    case kTLUndoLinesKept: {
      // The line pointers start right behind the head, as fpTLRecordLinesKept packs them.
      const auto* kept = static_cast<const TLUndoLinesKept*>(record->payload);
      fpTLLinesKeptUndone(reinterpret_cast<TLine* const*>(kept + 1), kept->count);
      return 0;
    }
    default: return 0;
  }
}
