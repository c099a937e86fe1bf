// Fill and stroke colours, line width and decorations of a selection's
// characters.
#include "core/base/error_status.h"
#include "doc/content/vis_paint.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/decor/decorations.h"
#include "edit/decor/text_decoration.h"
#include "edit/format/format_internal.h"
#include "edit/format/select_format.h"
#include "edit/layout/lines.h"
#include "edit/undo/selection_undo.h"
#include "edit/undo/undo.h"

namespace {

// Masked out of the render mode before it is saved: a mode of 0x13 is recorded as 0x03.
constexpr uint8_t kEditedBit = 0x10;

int recordColours(TLine* line, VisObj* node) {
  const VisText* text = fpVisText(node);
  const TextColourUndo undo = {static_cast<uint8_t>(text->renderMode & ~kEditedBit), text->fill, text->stroke};
  return formatRecord(line, node, &undo, sizeof undo, kUndoTextColour);
}

// In an undo group of its own: the selection, then `change` on every
// ordinary character that `applies` to, each recorded first.
template <typename Applies, typename Change>
int recolour(TLSelect* selection, const char* label, Applies applies, Change change) {
  // Tested before the undo group opens, so this early return leaves no group to close.
  if (!formatHasStart(selection)) return formatNoSelection();
  FPSelect* select = formatDoc(selection)->select;
  if (int rc = fpSelectUndoBegin(select, label)) return rc;
  int rc = fpTLRecordSelection(selection);
  if (rc == 0) {
    rc = formatEachChar(selection, [&](VisObj* node, TLine* line) {
      // Returning 0 passes over the character and goes on with the walk; nothing is recorded or
      // marked for it.
      if (fpTLIsControlChar(node) || !applies(node)) return 0;
      // The record must come first, because `change` overwrites the colours it reads. If recording
      // fails, this character is left as it was, while those already visited keep their new
      // colours.
      if (int r = recordColours(line, node)) return r;
      change(node, line->page);
      fpPageSetModified(line->page);
      fpTLLineMarkChanged(line);
      return 0;
    });
  }
  // Reached after a failure as well, so that a group once begun gets its end.
  const int closed = fpSelectUndoEnd(select);
  // An error from the walk outranks one from closing; without a select the closing result is
  // ignored.
  return rc ? rc : (select ? closed : 0);
}

bool always(VisObj*) { return true; }

}  // namespace

int fpTLSelectSetFillColour(TLSelect* selection, const FPColour* colour) {
  if (!colour) return trvSetError(kErrInvalidArgument, "No colour");
  return recolour(selection, "change colour", always,
                  [&](VisObj* node, FPPage* page) { fpVisSetFillColour(page, node, colour, 1); });
}

int fpTLSelectSetStrokeColour(TLSelect* selection, const FPColour* colour) {
  if (!colour) return trvSetError(kErrInvalidArgument, "No colour");
  return recolour(selection, "stroke colour", always,
                  [&](VisObj* node, FPPage* page) { fpVisSetStrokeColour(page, node, colour); });
}

int fpTLSelectRemoveFill(TLSelect* selection) {
  // The filter spares characters without a fill an undo record and a change mark.
  return recolour(selection, "change colour", [](VisObj* node) { return fpVisHasFill(node) != 0; },
                  [](VisObj* node, FPPage*) { fpVisRemoveFill(node); });
}

int fpTLSelectRemoveStroke(TLSelect* selection) {
  return recolour(selection, "remove stroke colour", [](VisObj* node) { return fpVisHasStroke(node) != 0; },
                  [](VisObj* node, FPPage*) { fpVisRemoveStroke(node); });
}

int fpTLSelectSetLineWidth(TLSelect* selection, float width) {
  if (!formatHasStart(selection)) return formatNoSelection();
  return formatEachChar(selection, [&](VisObj* node, TLine*) {
    fpVisText(node)->lineWidth = width;
    return 0;
  });
}

int fpTLSelectSetDecoration(TLSelect* selection, int slot, int on) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (slot != kTDUnderline && slot != kTDStrikeThrough) return trvSetError(kErrInvalidArgument, "No such decoration");
  if (int rc = fpTLRecordSelection(selection)) return rc;
  return formatEachChar(selection, [&](VisObj* node, TLine* line) {
    VisText* text = fpVisText(node);
    // Control characters are passed over, except the soft space: it stands for a blank the font
    // cannot encode, so it takes the decoration as a blank would.
    if (fpTLIsControlChar(node) && formatFirstCode(node) != kDeletedCharCode) return 0;
    // `on` is reduced to 0 or 1 because the flag is stored that way: 5 compares as 1. A character
    // already in the wanted state gets no undo record and no change mark.
    if (fpTDGetFlag(text->editRecord, slot) == (on ? 1 : 0)) return 0;
    fpTLLineMarkChanged(line);
    fpPageSetModified(line->page);
    // The old decoration has to be saved before the next call alters or creates the record; an
    // error here stops the walk with this character's flag unchanged.
    if (int r = fpTDSaveUndo(line->page, node)) return r;
    return fpTDSetCharFlag(line->page, node, slot, on);
  });
}
