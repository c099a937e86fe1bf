#pragma once
// Text-layout lines: building them from a page's text nodes, their
// characters and geometry, the spacing and rise analysis of a new line, and
// walking stories by lines and by (line, index) positions. An index equal
// to a line's count means after its last character. Queries on a null line
// give 0 or null without an error.
#include <cstdint>

#include "edit/layout/tline.h"

struct FPFont;
struct TLSelect;

// The document's text-layout chain, made on first use; null with error 4.
TRVChain* fpTLChain(FPDoc* doc);

// A new empty line on the page; null with error 4.
TLine* fpTLLineCreate(FPPage* page);
// A line over `nodes` (null entries: word gaps that become blanks); nodes
// of several glyphs are exploded into single-glyph nodes in their place in
// the display list. Spacing, rise and box are derived. Null with error 4.
TLine* fpTLLineFromNodes(FPPage* page, VisObj* const* nodes, int32_t count, TRVPage* layoutPage);
// A new empty line after `line`, in its place: 0 or error 4.
int fpTLLineInsertAfter(TLine* line);
// A new empty line after the last line of the chain: 0 or error 4.
int fpTLAppendLine(TLine* line);
// a.next = b, b.prev = a (either may be null); returns a.
TLine* fpTLLinkLines(TLine* a, TLine* b);

// Story walks.
TLine* fpTLFirstLine(TLine* line);
TLine* fpTLLastLine(TLine* line);
TLine* fpTLNextLine(TLine* line);
TLine* fpTLPrevLine(TLine* line);
TLine* fpTLParaFirstLine(TLine* line);
TLine* fpTLBlockFirstLine(TLine* line);
TLine* fpTLNextParaFirstLine(TLine* line);
TLine* fpTLNextGalleyLine(TLine* line);
// Cuts the story's links where it leaves the line's galley, so the
// galley's lines form a chain of their own; returns its last line.
TLine* fpTLDetachGalleyLines(TLine* line);
int fpTLStoryIsModified(TLine* line);
void fpTLStoryClearModified(TLine* line);
TLine* fpTLLineMarkChanged(TLine* line);
int fpTLLineTakeChanged(TLine* line);
void fpTLStoryFreeBuffers(TLine* line);
// Before a page leaves editing: when the page or the story was changed,
// the page and the forms around the characters of the lines an edit
// changed are marked modified, the control characters hidden and the word
// spacing of non-blanks cleared. Always 0.
int fpTLStoryCommit(TLine* line);

// The forms around the line's characters (those the saved page shows) are
// marked modified: what a form holds is written again when its text moved.
void fpTLLineMarkForms(const TLine* line);
// When the text tool leaves the story: every line holding characters must
// belong to a paragraph (error 19 "No paragraph" otherwise); the page is
// marked modified. 0 or the error.
int fpTLStoryEndEdit(TLine* line);

// Characters.
int fpTLIsControlChar(const VisObj* node);
// 1 for a character the saved page never shows: a control character or a
// soft space.
int fpTLWritesNothing(const VisObj* node);
int fpTLControlCode(const VisObj* node);  // -1 for an ordinary character
VisObj* fpTLGetTextAtPos(TLine* line, int32_t index);
int fpTLGetCharCodeAtPos(TLine* line, int32_t index);
// The character's Unicode text through its font (a ligature gives several
// units): a new zero-terminated heap string (caller frees);
// null outside 0 .. count-1, or with error 4.
char16_t* fpTLGetCharUnicodeString(TLine* line, int32_t index);
// Stamps an ordinary character as changed (recorded for undo); control
// characters and indices outside the line are left alone.
void fpTLMarkCharChanged(TLine* line, int32_t index);
int32_t fpTLGetCharCount(const TLine* line);
int fpTLIsSoftHyphen(VisObj* node);
int fpTLIsSoftHyphenAt(TLine* line, int32_t index);
int fpTLIsBreakAt(TLine* line, int32_t index);
int fpTLIsParaEndAt(TLine* line, int32_t index);
int fpTLLineEndsWithBreak(const TLine* line);
int fpTLLineEndsWithForcedBreak(const TLine* line);
int fpTLLineEndsPara(const TLine* line);
int fpTLLineEndsParaMark(const TLine* line);
int fpTLLineEndsWithHyphen(TLine* line);
int32_t fpTLLastVisibleIndex(TLine* line);
// The last character whose text holds '-' or U+00AD becomes the line's
// soft hyphen. 0 or error 4.
int fpTLMarkSoftHyphen(TLine* line);
// A new heap text (tag "fpTLGetStr", caller frees) of the Unicode values of
// the characters from `start` to before `end`, the range clamped to the
// line; null with error 19 "fpTLGetStr" for a range that holds nothing of
// the line, or error 4.
char16_t* fpTLGetStr(TLine* line, int32_t start, int32_t end);
char16_t* fpTLLineGetText(TLine* line);
float fpTLLineMaxFontSize(TLine* line);
// The font in effect at a position (with a selection: just after its
// start): the nearest ordinary character at or before it, else the
// "Font" and "FontSize" of the paragraph's style chain. Size into `*size`
// when given; null for index -1 or when nothing gives a font.
FPFont* fpTLGetFontAtPos(TLine* line, int32_t index, TLSelect* selection, float* size);
// The font a character typed at the position asks for: as the font in
// effect there, except that a character drawn in a stand-in font (its font
// lacked it) gives back the font it stands in for, so that only the
// letters a font lacks come from another.
FPFont* fpTLGetTypingFontAtPos(TLine* line, int32_t index, float* size);
// The font a character typed after `node` asks for (as above).
FPFont* fpTLAskedFont(const VisObj* node);

// Spacing, rise and placing.
void fpTLComputeSpacing(TLine* line);
void fpTLDetectRise(TLine* line);
// Places the characters from `index` on, each from where the one before
// ends, starting at `matrix`'s translation.
void fpTLPlaceFrom(TLine* line, int32_t index, FPMatrix matrix);
void fpTLCopyColoursToSpaces(TLine* line);
void fpTLSpreadWordSpacing(TLine* first);
// Word spacing 0 on every non-blank of the line and the lines after it.
void fpTLClearWordSpacing(TLine* first);

// Geometry.
void fpTLLineUpdateBox(TLine* line);
const FPRect* fpTLLineGetBox(const TLine* line);
// The box's top and bottom between the line's left and right limits.
void fpTLLineGetExtent(const TLine* line, FPRect* out);
// The upright rectangle to redraw for the line: all it covered since the
// last redraw; the record of that starts again from the present extent.
void fpTLLineTakeRedrawRect(TLine* line, FPRect* out);
void fpTLLineGetLimits(const TLine* line, float* left, float* right);
// Sets both limits, marking the line modified and changed.
void fpTLLineSetLimits(TLine* line, float left, float right);
// 1 when the limits are the line's own, not its galley's edges.
int fpTLLineHasFixedExtent(const TLine* line);
// The character's box (upright space) into `out`; at index = count the
// caret box at the line's end. 0 with error 19 "fpTLGetCharBBox" for a
// null line, a negative index or one beyond count.
int fpTLGetCharBBox(TLine* line, int32_t index, FPRect* out);
int32_t fpTLLineIndexAtX(TLine* line, float x);

// Positions.
int fpTLPrevPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index);
int fpTLNextPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index);
int fpTLPrevCharPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index);
int fpTLNextCharPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index);
int fpTLNextWordPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index);
int fpTLPrevWordPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index);
// The line (of the story of `line`) holding `node` and its index, looked
// for outward from `line`; null when the story does not hold it.
TLine* fpTLFindNode(TLine* line, const VisObj* node, int32_t* index);

// Character flags of a whole line: every node's render-mode byte becomes
// bits | (byte & ~mask); the invisible mark set or cleared; 1 when every
// node is invisible or the line is empty. Each setter marks the line changed.
void fpTLLineSetCharFlags(TLine* line, int mask, int bits);
void fpTLLineSetInvisible(TLine* line, int on);
int fpTLLineIsInvisible(const TLine* line);
