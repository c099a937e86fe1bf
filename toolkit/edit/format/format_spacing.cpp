// Character and word spacing of a selection's characters.
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/format/format_internal.h"
#include "edit/format/select_format.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"

namespace {

// Sets character or word spacing from a value in thousandths of each character's own font size: 50
// at font size 12 gives 0.6, so mixed sizes get different distances. Both setters write the
// spacing and its source field alike, then lay the selection out again. They differ in undo:
// character spacing gathers the old values into one record for the whole selection, while word
// spacing records each character separately.
float spacingFor(int32_t value, const VisText* text) { return static_cast<float>(value) * text->fontSize * 0.001f; }

}  // namespace

int fpTLSelectSetCharSpace(TLSelect* selection, int32_t value) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (int rc = formatPrepareUndo(selection)) return rc;
  std::vector<TLSpacingEntry> saved;
  formatEachChar(selection, [&](VisObj* node, TLine* line) {
    VisText* text = fpVisText(node);
    // Saved before the next line overwrites both values; the node tells undo whose they were.
    saved.push_back({text->charSpacing, text->sourceCharSpacing, node});
    text->charSpacing = text->sourceCharSpacing = spacingFor(value, text);
    fpPageSetModified(line->page);
    return 0;
  });
  int rc = 0;
  FPDoc* doc = formatDoc(selection);
  // The record is filed under the page of the selection's start line.
  if (!saved.empty() && doc->select && fpDocTextUndoOn(doc))
    rc = fpTLUndoSaveSpacing(doc->select, saved.data(), static_cast<int32_t>(saved.size()), selection->line->page->index);
  fpTLSelectRelayout(selection);
  return rc;
}

int fpTLSelectSetWordSpace(TLSelect* selection, int32_t value) {
  if (!formatHasStart(selection)) return formatNoSelection();
  if (int rc = formatPrepareUndo(selection)) return rc;
  const int rc = formatEachChar(selection, [&](VisObj* node, TLine* line) {
    VisText* text = fpVisText(node);
    // The source value comes first here, the reverse of the order in TLSpacingEntry.
    const WordSpacingUndo undo = {text->sourceWordSpacing, text->wordSpacing};
    if (int r = formatRecord(line, node, &undo, sizeof undo, kUndoWordSpacing)) return r;
    text->wordSpacing = text->sourceWordSpacing = spacingFor(value, text);
    fpPageSetModified(line->page);
    return 0;
  });
  fpTLSelectRelayout(selection);
  return rc;
}
