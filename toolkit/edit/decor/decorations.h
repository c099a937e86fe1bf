#pragma once
// Text decorations on pages and selections: the underline and strike-through
// lines drawn for decorated characters while a modified page is drawn or
// written, their recognition in a page's content when its text becomes
// editable, and a selection's decorations as one accumulated record.
#include "doc/page/page_record.h"
#include "edit/decor/text_decoration.h"
#include "edit/layout/text_select.h"

// Puts the lines of the decorated characters from `first` up to, not
// including, `end` (null: the list's end) into the display list: runs of
// characters with equal decorations and fill colours each get their
// underline (after the node before the run, so drawn below the text) and
// strike-through (after the run) as stroked path nodes, one per baseline.
// Nothing for a page not modified (its content already has its lines) or
// whose decorations are installed. 0, or error 4.
int fpTDInstallDecorations(FPPage* page, VisObj* first, VisObj* end);
// Takes the lines out of the list again and frees them.
void fpTDFreeDecorations(FPPage* page);
// 1 while installed decorations hold at least one line.
int fpTDPageHasDecorations(const FPPage* page);

// Recognises thin lines and bars lying under or through the characters of
// every line of the story (from its first line): each becomes the
// underline or strike-through of the characters it spans and is deleted
// from the page (with undo while the document records text edits). Does
// nothing while the engine's decoration-detection setting is off. 0, or
// the first error.
int fpTLStoryDetectDecorations(TLine* line);
// The same for the lines from `first` through `last` (null: the story's
// end). Editing calls it for text about to move for the first time (a
// paragraph's first edit, lines a re-flow moves down or up): until then a
// page's rules stay as they are drawn.
int fpTLLinesDetectDecorations(TLine* first, TLine* last);

// The decoration dialog's settings: a selection's accumulated record, the
// dialog changing its fields (fpTDSet*) before they are applied.
using TextDecorationSettings = TextEditRecord;

// The selection's decoration of `kind`, accumulated over its ordinary
// characters: the first character's slot (a default one for a character
// without a record), with the mixed bits of the fields in which later
// characters differ. The engine's one shared record, overwritten by the
// next gathering; null for an empty selection or another kind.
TextDecorationSettings* fpTDGatherSelection(TLSelect* selection, int kind);
const TextEditRecord* fpTLSelectGetDecoration(TLSelect* selection, int slot);
// Gives every ordinary character of the selection the fields of `kind`
// whose mixed bits are clear in `settings` (the switch through
// fpTDSetCharFlag), each change recorded for undo while the document
// records text edits. 0, or the first error.
int fpTDApplyToSelection(TLSelect* selection, const TextDecorationSettings* settings, int kind);
int fpTLSelectApplyDecoration(TLSelect* selection, const TextEditRecord* record, int slot);

// The undo record kind of a character's decoration: a copy of its record.
constexpr int32_t kUndoDecoration = 0x802A;
// Records the character's decoration (kUndoDecoration) while the document
// records text edits. 0, or the undo record's error.
int fpTDSaveUndo(FPPage* page, VisObj* node);
