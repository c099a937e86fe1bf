#pragma once
// Characters made and put into lines: from scratch or from a template,
// inserted at a position, deleted, and a line's end.
#include "core/objects/dict.h"
#include "edit/layout/tline.h"

struct FPFont;
struct TLSelect;

// A new character node: control characters (codes below 32, or without a
// font) in the document's control font, a paragraph end (10 or 1) with a
// clone of `dict`; others in `font`, black, marked edited. Placed at (x, y).
// Null with error 4.
VisObj* fpTLNewChar(FPPage* page, int ch, FPDict* dict, FPFont* font, float size, float x, float y);
// Puts `node` into the line's array at `index` (after the character before
// it, whose end point becomes its start) and into the display list beside
// its neighbours (at the start of an empty line: before the next line's
// first character, after the previous line's last, else after the galley's
// anchor). Marks the line modified and changed. 0 or error 4.
int fpTLInsertNodeAt(TLine* line, int32_t index, VisObj* node);
// Inserts the character `ch` (Unicode, or control 1, 10, 13, 0xFFFE) made
// from the character before the position (else the last ordinary character
// of the earlier lines), in `font` (null: the template's) at `size` (0: the
// template's). A paragraph end or forced break typed at the start of a line
// whose previous line does not end with one ends that line instead. A font
// that cannot show `ch` gives way to the font in effect, then another of
// its family; a blank no font shows becomes a soft space. Records the
// insertion for undo while text-layout recording is on. A negative index
// does nothing; one beyond count means count. 0 or the error code.
int fpTLInsertChar(TLine* line, int32_t index, int ch, FPFont* font, float size);
// A copy of `templ` showing `ch` (-1: the template's code) in `font`
// (null: the template's), not yet placed or in any list. Control codes
// take the control font (a paragraph end a clone of the line's paragraph
// dictionary); other characters have no private dictionary and carry the
// edit mark. Null with the error: 4, or 26 "No such character in font" when
// neither the font nor the document's edit font shows `ch`.
VisObj* fpTLNewCharFromTemplate(TLine* line, VisObj* templ, int ch, FPFont* font);
// Sets a character's font size (a superscript's stored size is 0.625 of
// it), scaling its spacing, text size and matrix about its start point.
void fpTLSetCharSize(VisObj* node, float size);

// Deletes the character at the index: none at index = count or below 0;
// error 19 "fpTLDeleteChar" beyond count. A story's last paragraph end is
// kept; the next paragraph takes the properties of a paragraph merged into
// it. 0 or the error code.
int fpTLDeleteChar(TLine* line, int32_t index);
// 1 when the character at the index is the story's last paragraph end,
// which fpTLDeleteChar keeps.
int fpTLIsStoryEndAt(const TLine* line, int32_t index);
// Takes the character out of the line and the page (recorded for undo
// while text-layout recording is on); the rest of the line is placed
// again. 0 or the error code.
int fpTLRemoveCharAt(TLine* line, int32_t index);
// Soft hyphens at line ends taken out without undo, and every soft hyphen
// deleted with undo (0 or the error code).
void fpTLRemoveSoftHyphens(TLine* first);
int fpTLDeleteSoftHyphens(TLine* first);
// The word at the position (every character of it) stamped as changed;
// for a selection, the words at its start and at its end.
void fpTLStampWordAt(TLine* line, int32_t index);
void fpTLSelectMarkEditedWords(TLSelect* selection);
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
