#pragma once
// Formatting the characters of a text selection: querying and changing
// their font, size, spacing, rise, super- and subscript, colours, line
// width and decorations, and the keys and styles of their paragraphs. The
// setters record undo on the document's selection (the caller opens the
// group) and place the changed characters again; re-flowing the
// paragraphs afterwards is the caller's task. Spacing values are in
// thousandths of the text font size. Unless a result is named, calls
// return 0 or the error code the error status holds.
#include <cstdint>

#include "core/objects/object.h"
#include "doc/colour/colour_record.h"
#include "edit/decor/text_decoration.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/text_select.h"

struct FPFont;


// "SuperScript" values.
constexpr int kScriptSuper = 1;
constexpr int kScriptSub = -1;
constexpr int kScriptNormal = 0;

// States of fpTLSelectGetColours.
constexpr int kColourCommon = 0;
constexpr int kColourNone = 1;
constexpr int kColourMixed = 2;

// Queries. The control font's characters are skipped unless said.
// The start character's font when every character has it, else null; in
// `*size` the start's font size when every size lies within 0.05 of it,
// else -1. Borrowed from the document.
FPFont* fpTLSelectGetFontAndSize(TLSelect* selection, float* size);
// A new heap text (caller frees) of the start's font name when every font
// has that name, else null.
char* fpTLSelectGetCommonFontName(TLSelect* selection);
// 1 when every character has decoration `slot` switched on.
int fpTLSelectHasDecoration(TLSelect* selection, int slot);
// 1 and the common value of every character (control ones too), else 0
// with error 31 and an empty message.
int fpTLSelectGetCharSpace(TLSelect* selection, int32_t* value);
int fpTLSelectGetWordSpace(TLSelect* selection, int32_t* value);
// 1 with the start's rise and "SuperScript" when every rise lies within
// 0.0001 of the start's, else 0.
int fpTLSelectGetSuperScript(TLSelect* selection, float* rise, int32_t* attribute);
// The colours (the last character's) and their states (kColour*); error
// 35 "No Text Selection" without a selection or start.
int fpTLSelectGetColours(TLSelect* selection, FPColour* fill, FPColour* stroke, int* fillState, int* strokeState);
// The start's stroke line width, -1 when any differs by 0.0001 or more;
// error 35 "No Text Selection" without a start.
int fpTLSelectGetLineWidth(TLSelect* selection, float* width);
// 1 when the font can show every character's first Unicode value.
int fpTLSelectFontCanShow(TLSelect* selection, FPFont* font);
// The first paragraph's dictionary (value of `key`, inherited) when every
// paragraph touched has an equal one, else null. Borrowed.
ParaDict* fpTLSelectGetParaDict(TLSelect* selection);
FPObj* fpTLSelectGetParaProperty(TLSelect* selection, const char* key);

// Character setters.
// Sizes above 0 become `size` (a super- or subscript keeps 0.625 of it).
// Error 19 "Size not set for every character" when an ordinary character
// had no size to scale; the others are set.
int fpTLSelectSetFontSize(TLSelect* selection, float size);
// Every ordinary character takes `font`, its text mapped into the font's
// codes; a character of several Unicode values (a ligature, or a Latin
// ligature the font has no glyph for) becomes one character per letter.
// A character the font cannot show keeps its font and code, and the call
// ends with error 26 "No such character in font" once the others are set.
int fpTLSelectSetFont(TLSelect* selection, FPFont* font);
// One character into `font` (kept as it is when it has no font or the font
// cannot show it: error 26). 0 for a control character, left alone.
int fpTLCharSetFont(TLine* line, VisObj* node, FPFont* font);
int fpTLSelectSetCharSpace(TLSelect* selection, int32_t value);
int fpTLSelectSetWordSpace(TLSelect* selection, int32_t value);
int fpTLSelectSetRise(TLSelect* selection, float rise);
// kScriptSuper, kScriptSub or kScriptNormal.
int fpTLSelectSetScript(TLSelect* selection, int32_t attribute);
// Colours in one undo group of their own ("change colour", "stroke
// colour", "remove stroke colour"); not placed again.
int fpTLSelectSetFillColour(TLSelect* selection, const FPColour* colour);
int fpTLSelectSetStrokeColour(TLSelect* selection, const FPColour* colour);
int fpTLSelectRemoveFill(TLSelect* selection);
int fpTLSelectRemoveStroke(TLSelect* selection);
// No undo, not placed again.
int fpTLSelectSetLineWidth(TLSelect* selection, float width);
// Switches decoration `slot` on or off on every ordinary character.
int fpTLSelectSetDecoration(TLSelect* selection, int slot, int on);

// Paragraph setters, on every paragraph the selection touches.
int fpTLSelectSetParaReal(TLSelect* selection, const char* key, float value);
int fpTLSelectSetParaProperty(TLSelect* selection, const char* key, const FPObj* value);
// Puts the key into each paragraph's own dictionary (made, inheriting from
// a shared style, when needed); with `relayout` the characters are placed
// again when anything changed.
int fpTLSelectSetParaKey(TLSelect* selection, const char* key, const FPObj* value, int relayout);
// Stamps the paragraphs ("CI") and the characters with the document's
// change id, and marks the lines changed.
int fpTLSelectMarkChanged(TLSelect* selection);

// Asked with (new font, 1, user data) when a character of the old style's
// font cannot be shown in the new one; 2 stops.
typedef int (*FPStyleGlyphCallback)(FPFont* font, int flag, void* userData);
// The paragraphs take `newStyle` in place of `oldStyle`; characters in the
// old style's font and size take the new ones. Error 31 "Font cannot be
// unembedded" when the callback answers 2.
int fpTLSelectSetStyle(TLSelect* selection, FPDict* newStyle, FPDict* oldStyle, FPStyleGlyphCallback callback,
                       void* userData);
