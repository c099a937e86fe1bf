#pragma once
// What the reader mended in a damaged document as it read it: a value the
// file lacks or gives wrong, taken from what the file holds instead (a
// stray token passed over, a box that is no box replaced, a loop in the
// page tree cut). One short text per repair, kept with the document so that
// a caller can tell the user what was read differently from the file.
#include <cstdint>

#include "core/objects/object.h"

// The texts kept; the repairs past them are only counted.
constexpr int32_t kRepairNotesKept = 64;

// Adds a note (printf format, under kErrorMessageSize characters) to the
// document's list; a null document, or no memory for it, drops it.
void fpDocNoteRepair(FPDoc* doc, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same, unless the same text was noted so already: for what each read
// of a page meets again.
void fpDocNoteRepairOnce(FPDoc* doc, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same for a repair inside the object being read, if any: the note
// then begins "Object [<number> <generation>]: ".
void fpDocNoteObjectRepair(FPDoc* doc, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The repairs noted so far (also those past the kept texts).
int32_t fpDocRepairCount(const FPDoc* doc);

// The text of repair `index` (from 0, in the order noted), valid while the
// document is open; null past the kept texts.
const char* fpDocRepairNote(const FPDoc* doc, int32_t index);

// Frees the list (the document's record calls it when it is freed).
void fpDocFreeRepairNotes(FPDoc* doc);
