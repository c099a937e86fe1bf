#pragma once
// Questions and copies of text nodes (VisObj of kind 1) and of their
// positioned characters. Node arguments must be text nodes.
#include <vector>

#include "core/objects/char_string.h"
#include "doc/colour/colour_record.h"
#include "doc/content/vis_obj.h"

// The marker of a character placed by no glyph of its own (a synthetic
// space or gap): start (99, 98), end (97, 96). Placement and drawing skip it.
constexpr float kUnplacedX0 = 99, kUnplacedY0 = 98, kUnplacedX1 = 97, kUnplacedY1 = 96;

// The code of a wide gap between two characters (-4 as 16 bits).
constexpr uint16_t kTextGapCode = 0xFFFC;

// Render modes (the low four bits of a render-mode byte).
constexpr int kTextModeMask = 0x0F;
constexpr int kTextModeInvisible = 3;  // neither painted nor clipping
constexpr int kTextModeClip = 7;

// 1 when the mode (low four bits) is 0, 2, 4 or 6: the glyphs are filled.
int fpTextIsFilled(const VisObj* node);
// 1 when the mode is 1, 2, 5 or 6: the glyphs are stroked.
int fpTextIsStroked(const VisObj* node);
// Bit 0 of textFlags: the invisible mark.
int fpTextIsInvisible(const VisObj* node);

// 1 when the entry holds the unplaced marker (asked for every glyph placed
// and read, so inline).
inline int fpTextBBoxIsUnset(const FPCharEntry* entry) {
  return entry->x0 == kUnplacedX0 && entry->y0 == kUnplacedY0 && entry->x1 == kUnplacedX1 &&
         entry->y1 == kUnplacedY1;
}
// Writes the unplaced marker into the entry (its code unchanged); returns it.
FPCharEntry* glyphSetUnset(FPCharEntry* entry);

// The node's fill colour when its mode fills, else its stroke colour: the
// node's own record, which the caller may change in place.
FPColour* fpTextGetPaintColour(VisObj* node);
// Copies the fill and stroke colours into the outs that are given.
void fpTextGetColours(const VisObj* node, FPColour* fill, FPColour* stroke);
// 1 when the colour the node paints with (fill when it fills, stroke when it
// strokes) is a pattern or a shading.
int fpTextUsesPatternColour(const VisObj* node);
// 1 when the node's font is the control font or carries a Unicode map of
// its own (a ToUnicode or a UCS-2 CMap).
int fpTextUsesUnicodeMap(const VisObj* node);
// The node's font, unchecked.
FPFont* fpTextGetFont(const VisObj* node);
// The layout size: one em in page units.
float fpTextGetFontSize(const VisObj* node);
float fpTextGetLineWidth(const VisObj* node);
// The longest miter of a stroked glyph's joins, in line widths (the default
// for a node made without one).
float fpTextGetMiterLimit(const VisObj* node);

// A heap copy (caller frees) of the node's characters without the unplaced
// entries. Null for a node without characters, or with error 4.
FPCharString* fpTextCompactCodes(const VisObj* node);
// A heap copy (caller frees) of the node's whole character string. Null for
// a node without characters, or with error 4.
FPCharString* fpTextGetCodeString(const VisObj* node);
// A new heap string (caller frees) of the Unicode values of the node's codes
// through its font, each entry keeping its code's points; with
// `splitLigatures` a ligature gives its letters. Null for a node without
// characters or font, or with error 4.
FPCharString* fpTextGetUnicodeString(const VisObj* node, int splitLigatures);
// The same entries into `out` (emptied first; left empty for a node
// without characters or font): 0, or error 4.
int fpTextGetUnicodeEntries(const VisObj* node, int splitLigatures, std::vector<FPCharEntry>* out);
// The same as a new zero-terminated heap text (tag "fpTextGetUnicodeText",
// caller frees), ligatures kept whole. Null as fpTextGetUnicodeString.
char16_t* fpTextGetUnicodeText(const VisObj* node);
// A node of several glyphs gets its first one blanked: code -2, unplaced.
void fpTextBlankFirstGlyph(VisObj* node);

// The path paint code that draws glyph outlines as `mode` draws text: 1 and
// 5 stroke, 2 and 6 fill and stroke, 7 clip, any other fill.
int fpTextModeToPaintCode(int mode);
