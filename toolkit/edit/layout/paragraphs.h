#pragma once
// Paragraph properties: a paragraph runs up to the line that ends with a
// paragraph end (control 10 or 1), whose private dictionary holds the
// paragraph's properties and inherits from its style. Reading and setting
// them (with undo), leading and the space between lines, squeeze limits,
// and deriving alignment, indents, leading and space after from the
// geometry of analysed lines.
#include "core/objects/object.h"
#include "edit/layout/tline.h"

// A paragraph's property dictionary: the private dictionary of its
// paragraph-end character, inheriting from the paragraph's style.
typedef FPDict ParaDict;

// The paragraph's dictionary, walking forward from the line to its end
// character (given in `*end` when not null); null when none.
ParaDict* fpTLGetParaDict(TLine* line, VisObj** end);
int fpTLGetParaAlign(TLine* line);
FPObj* fpTLGetParaProperty(TLine* line, const char* key);
float fpTLGetParaReal(TLine* line, const char* key);
FPName* fpTLGetParaName(TLine* line, const char* key);
// Sets a key of the paragraph: nothing when the value in force is equal; a
// shared style is first replaced by a dictionary of the paragraph's own;
// marks this paragraph's and the next one's first lines changed (not for
// "EditCount") and records the old value for undo. 0 or the error code
// (error 19 "No paragraph" for a line without a paragraph end).
int fpTLSetParaProperty(TLine* line, const char* key, const FPObj* value);
int fpTLSetParaReal(TLine* line, const char* key, float value);
// As fpTLSetParaProperty for the character's own dictionary (made when it
// has none), without marking lines changed.
int fpTLSetCharProperty(FPPage* page, VisObj* node, const char* key, const FPObj* value);

// Leading of the line in points, `*exact` 0 for "Auto" (may be null).
float fpTLGetLeading(TLine* line, int* exact);
float fpTLLineLeading(TLine* line);
float fpTLLeadingFor(float size, const FPName* mode, float leading);
// Baseline distance less the expected one (next line's leading, plus the
// paragraph's space after when `line` ends it); expected in `*expected`.
float fpTLLineGapExcess(TLine* line, TLine* next, float* expected);

void fpTLGetSqueezeLimits(TLine* line, float* minChar, float* maxChar, float* minWord, float* maxWord);
int fpTLWidenSqueezeLimits(TLine* line, float minChar, float maxChar, float minWord, float maxWord);
// Widens the paragraph's limits to the squeeze of its lines from `first`
// up to the first one that ends with a break. 0 or the error code.
int fpTLWidenSqueezeLimitsFromLines(TLine* first);

// Leading of line a over line b: the value and its mode ("Auto" or
// "Exactly"); 0 when a ends a paragraph.
float fpTLDetectLeading(TLine* a, TLine* b, const char** mode);
// The alignment letter the geometry of the paragraph from `first` shows;
// fpTLDeriveAlignment sets it as the paragraph's "TextAlign".
int fpTLAlignmentOfLines(TLine* first);
int fpTLDeriveAlignment(TLine* first);
// Marks the lines of the paragraph from `first` set apart when they are not
// running text: one of them holds a character raised or lowered by more
// than a third of an em at the size of the line's text from the one of
// that size before it (a piece stacked over or under the others, as in a
// formula; a raised mark is smaller).
void fpTLMarkSetApart(TLine* first);
void fpTLDeriveParaGeometry(TLine* first);
int fpTLDeriveLeading(TLine* first);
int fpTLDeriveSpaceAfter(TLine* line);
// Where the gap below the paragraph-end line exceeds the expected spacing,
// empty paragraphs (clones of its dictionary) fill it, one per expected
// spacing, the rest spread between them. 0 or an error.
int fpTLParaGapToLines(TLine* line);
// A story whose lines (at least two) each lie at or below the next runs
// bottom to top: its lines are linked in reverse, breaks and the old
// paragraph end inside it become soft spaces, and the paragraph's
// dictionary goes to the new last line's paragraph end.
void fpTLNormalisePara(TLine* line);
