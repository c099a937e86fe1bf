#pragma once
// Text-layout undo records on the selection's undo stack. Of their kinds,
// the document model's are undone here: a node taken out of a page's list
// (kUndoNodeDelete) goes back after the node that preceded it, a node's
// change id (kUndoNodeChange) is put back; other kinds are kept and
// released without effect.
#include <cstddef>
#include <cstdint>

#include "edit/select/select_record.h"
#include "edit/undo/undo_record.h"

// A character's private dictionary before a deletion handed it another
// (payload: the old tag).
constexpr int32_t kUndoCharDict = 0x8022;
// A text node linked at a new place by re-flow's reordering; the record
// of where it stood (kUndoNodeDelete) lies under it.
constexpr int32_t kUndoNodeMove = 0x800F;
// Character spacing before a change (payload: TLSpacingEntry array).
constexpr int32_t kUndoSpacing = 0x8013;
// A font about to lose its embedded program (payload: the font); undo
// embeds it again (fpFontReembed).
constexpr int32_t kUndoFontUnEmbed = 0x801E;

struct FPFont;

struct TLSpacingEntry {
  float charSpacing;
  float sourceCharSpacing;
  VisObj* node;
};

// Records `kind` for `node` on page `pageIndex`: the node, its box and, for
// text, its matrix; a node taken out also where it stood (nothing for a
// paragraph or line end of the control font); a change its change id;
// other kinds a copy of the `length` bytes of `payload`. 0 while recording
// is suspended; error 3 "No Vis object array for fpTLUndoSave" for a null
// node; error 4 when memory runs out.
int fpTLUndoSave(FPSelect* select, VisObj* node, const void* payload, std::size_t length, int32_t kind,
                 int32_t pageIndex);

// Undoes the group on top of the stack into `info`: from its end mark (a
// bare group has none) down to the begin mark that opened it, text-layout
// records here (each 0x802B record reported as "Undoing <name>"), others
// through the single-record undo; a bare group ends at the stack's bottom.
// 0, or the error of the record that failed.
int fpTLUndoGroup(FPSelect* select, FPUndoInfo* info);

// The character spacing of `count` nodes of the page of index `pageIndex`,
// put back by undo; 0 while recording is suspended or without entries.
int fpTLUndoSaveSpacing(FPSelect* select, const TLSpacingEntry* entries, int32_t count, int32_t pageIndex);
// A font whose program is about to be taken out, on the page of that index;
// error 3 "No font for fpTLUndoSaveFontUnEmbed" for a null font; 0 while
// suspended or when the page is not loaded.
int fpTLUndoSaveFontUnEmbed(FPSelect* select, FPFont* font, int32_t pageIndex);

// Runs `change(data)` with recording suspended and records the text layers
// of the `count` pages as they stood before it, cut down to what it
// changed, so that its undo puts them back exactly. While recording is
// suspended, `change` runs alone. 0, or the change's or the record's error.
int fpTLUndoAroundTextChange(FPSelect* select, FPPage* const* pages, int32_t count, int (*change)(void*), void* data);
// Runs `change(data)`, its records made as usual, and records the text
// layers of the `count` pages as they stood before it, cut down to what it
// changed: its undo puts them back exactly, where laying the text out again
// would not, and leaves the step's other records of those pages' text
// without effect (a font's program, decorations and the text selection
// still come back through theirs). While recording is suspended, `change`
// runs alone. 0, or the change's or the record's error.
int fpTLUndoAroundTextStep(FPSelect* select, FPPage* const* pages, int32_t count, int (*change)(void*), void* data);
