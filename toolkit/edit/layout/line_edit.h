#pragma once
// Characters made and put into lines: a character from scratch, inserted
// at a position (placed after the one before it, and put into the display
// list after it when it is not there yet), deleted, and a line's end.
#include "core/objects/dict.h"
#include "edit/layout/tline.h"

struct FPFont;

// A new character node: control characters (codes below 32, or without a
// font) in the document's control font, a paragraph end (10 or 1) with a
// clone of `dict`; others in `font`, black, marked edited. Placed at (x, y).
// Null with error 4.
VisObj* fpTLNewChar(FPPage* page, int ch, FPDict* dict, FPFont* font, float size, float x, float y);
// 0 or error 4.
int fpTLInsertChar(TLine* line, int32_t index, VisObj* node);
// Takes the character out of the line and the page; the rest is placed again.
void fpTLDeleteChar(TLine* line, int32_t index);
// Ends the line with `code` (10, 1 or 13): an existing break at its end is
// replaced for a paragraph end, else the code goes before it or at the end.
int fpTLSetLineEnd(TLine* line, int code);
// Appends `ch` at the line's end in the font, size, colours, render mode
// and matrix of `like`; the new node in `*out`. 0 or error 4.
int fpTLAppendCharLike(TLine* line, int ch, const VisObj* like, VisObj** out);
// Ends the line with a blank: 32, or a soft space (0xFFFE) when the font of
// the nearest character before the end (else of the story's first) shows
// no space through a code that word spacing reaches. 0 or error 4.
int fpTLAppendSpace(TLine* line);
