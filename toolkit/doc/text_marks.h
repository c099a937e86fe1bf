#pragma once
// What the document model asks of the editing engine about a text node's
// render mode and its characters' placement marks.
#include "core/char_string.h"

struct VisObj;

// 1 when the low four bits of the text node's render mode are 0, 2, 4 or 6.
int fpTextIsFilled(const VisObj* node);

// 1 when the low four bits of the render mode are 1, 2, 5 or 6: the modes
// that stroke the glyph outlines.
int fpTextIsStroked(const VisObj* node);

// 1 when the entry's points hold the unplaced marker (x0 99, y0 98, x1 97,
// y1 96): the character has not been given a place on the page yet.
int fpTextBBoxIsUnset(const FPCharEntry* entry);

// Writes the unplaced marker into the entry's points (the code stays) and
// returns the entry.
FPCharEntry* fpTextMarkUnplaced(FPCharEntry* entry);
