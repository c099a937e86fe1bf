// Undoing the records of the formatting setters: spacing, sizes, fonts,
// rise, colours and decorations put back on their characters.
#include "edit/format/format_undo.h"

#include <cstring>

#include "doc/content/text_layout.h"
#include "doc/content/vis_obj.h"
#include "edit/format/format_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/story_reflow.h"
#include "edit/select/select_record.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo_info_internal.h"

namespace {

// Puts the old values held in an undo record back on its character. undoFormatRecord checks the
// record, picks a put function by kind, and then reports the page and box through noteChanged.
// Each put function reads the payload in the layout its setter recorded, so a change to one side
// needs the same change on the other. Size, font and rise also place the glyph again.
constexpr uint8_t kEditedBit = 0x10;

void place(VisObj* node) {
  // A copy, because placing the glyphs advances the matrix to the glyph's end, while textMatrix
  // must stay at its start.
  FPMatrix m = fpVisText(node)->textMatrix;
  fpTextPlaceGlyphs(node, &m);
}

// The record's node: its box and page into the info.
void noteChanged(FPUndoRecord* record, FPUndoInfo* info, bool galley) {
  undoInfoTakePage(info, record->page);
  if (record->items) undoInfoJoin(info, record->items->bounds);
  // Only raised, never cleared, so a mark left by an earlier record in the same info survives.
  if (galley) info->galleyChanged = 1;
}

void putWordSpacing(FPUndoRecord* record) {
  const auto* saved = static_cast<const WordSpacingUndo*>(record->payload);
  VisText* text = fpVisText(record->node);
  text->sourceWordSpacing = saved->sourceWordSpacing;
  text->wordSpacing = saved->wordSpacing;
}

void putSize(FPUndoRecord* record) {
  float old = 0;
  std::memcpy(&old, record->payload, sizeof old);
  VisText* text = fpVisText(record->node);
  // Taken before textHeight is overwritten: going from 18 back to 12 gives 2/3, which scales font
  // size and spacing. A current height of 0 leaves them as they are.
  const float ratio = text->textHeight == 0 ? 1 : old / text->textHeight;
  text->fontSize *= ratio;
  text->charSpacing *= ratio;
  text->wordSpacing *= ratio;
  text->sourceCharSpacing *= ratio;
  text->sourceWordSpacing *= ratio;
  text->textHeight = old;
  // The saved matrix is restored whole, not scaled, which brings the position back too.
  if (record->items) text->textMatrix = record->items->transform;
  place(record->node);
}

void putFont(FPUndoRecord* record) {
  const auto* saved = static_cast<const FontCodeUndo*>(record->payload);
  VisText* text = fpVisText(record->node);
  text->font = saved->font;
  text->standsInFor = saved->standsInFor;
  // The code belongs to the font, so the two go back together; a character without glyph entries
  // has no code to restore.
  if (text->glyphs && text->glyphs->count > 0) text->glyphs->entries[0].code = saved->code;
  place(record->node);
}

void putRise(FPUndoRecord* record) {
  float old = 0;
  std::memcpy(&old, record->payload, sizeof old);
  VisText* text = fpVisText(record->node);
  text->baselineShift = old;
  if (record->items) text->textMatrix = record->items->transform;
  place(record->node);
}

void putColours(FPUndoRecord* record) {
  const auto* saved = static_cast<const TextColourUndo*>(record->payload);
  VisText* text = fpVisText(record->node);
  text->fill = saved->fill;
  text->stroke = saved->stroke;
  // The edited bit survives from the current mode: 0x12 now and 0 saved gives 0x10.
  text->renderMode = static_cast<uint8_t>((text->renderMode & kEditedBit) | saved->renderMode);
}

}  // namespace

int undoFormatRecord(FPSelect*, FPUndoRecord* record, FPUndoInfo* info) {
  if (!record->payload || !record->node || record->node->kind != kVisText) return 0;
  switch (record->kind) {
    case kUndoWordSpacing: putWordSpacing(record); break;
    case kUndoFontSize: putSize(record); break;
    case kUndoFontCode: putFont(record); break;
    case kUndoRise: putRise(record); break;
    case kUndoTextColour: putColours(record); break;
    default: return 0;
  }
  // Colours move nothing, so they do not mark the galley as changed.
  noteChanged(record, info, record->kind != kUndoTextColour);
  return 0;
}
