#pragma once
// Text selections by lines and paragraphs: their boxes on a page, walks
// over their lines and paragraphs, laying their characters out again,
// their lines' limits, and trimming a word for the word enumerator.
#include <cstdint>

#include "edit/layout/text_select.h"

// One upright box per line of the selection on the page of index
// `pageIndex` that has visible characters in range: a heap array (tag
// "fpTLSelectionGetBBoxes", caller frees) and its length in `*count`; a box
// below the one before it in the same galley starts at that one's bottom.
// Null (count 0) when there is no box, or with error 4.
FPRect* fpTLSelectionGetBBoxes(TLSelect* selection, int32_t pageIndex, int32_t* count);
// The same, null when the selection's start cannot be found.
FPRect* fpTLSelectionBoxes(TLSelect* selection, int32_t pageIndex, int32_t* count);
// 1 when a line of the selection holds only invisible characters.
int fpTLSelectHasInvisibleLine(TLSelect* selection);

// As fpTLSelectForEachChar, but the walk finds each visited character again
// before it steps on, so a callback may insert characters; it ends once the
// end character has been visited.
int fpTLSelectForEachCharTo(TLSelect* selection, TLCharVisit visit, void* user);
typedef int (*TLLineVisit)(TLine* line, void* user);
// Calls `visit` for the start's line and each line after it up to the end
// character's; a non-zero result stops the walk and is returned.
int fpTLSelectForEachLine(TLSelect* selection, TLLineVisit visit, void* user);
// Calls `visit` for each line that ends a paragraph with a dictionary,
// from the paragraph of the start to the end of the end's paragraph.
int fpTLSelectForEachPara(TLSelect* selection, TLLineVisit visit, void* user);

// The word at the character under upright x (the first whose box's middle
// lies right of it); null when x lies outside the line's box.
TLSelect* fpTLSelectWordAtPoint(TLine* line, float x, float y);
// Trims a one-word selection: the start steps over '-', U+00AD and
// apostrophes (to the end line's start when its whole line is such), the
// end steps back off a last character that is no letter or digit. The
// index of the next letter or digit after the end on the end line (its
// count when none); -1 when the selection's ends cannot be found.
int32_t fpTLSelectTrimWord(TLSelect* selection);

// Places the characters of every line of the selection again, the start
// line from its start character on, later lines from their start points;
// the end line (null when the selection cannot be found) and, in
// `*matrix`, the text matrix where its last character ends.
TLine* fpTLSelectPlaceGlyphs(TLSelect* selection, FPMatrix* matrix);
// Places the characters again, then updates the boxes of the lines and
// marks them modified and changed.
void fpTLSelectRelayout(TLSelect* selection);
// Every line of the selection takes `x` as its own left (right) limit, its
// limits before recorded for undo; the selection is then laid out again.
void fpTLSelectSetLeftLimit(TLSelect* selection, float x);
void fpTLSelectSetRightLimit(TLSelect* selection, float x);
// Every line of the selection takes its present box's left and right as
// its own limits, kept fixed while `on`; with `on`, a paragraph's last line
// reaches to the line before it when the lines about them end together,
// and a paragraph's first line whose next line starts further left takes
// its limit back by the paragraph's first-line indent.
void fpTLSelectFixLineWidth(TLSelect* selection, int on);
