#pragma once
// Finding text by place: the line of a story nearest a point, the
// character under an x position, the page of a line, and the document's
// text caret, kept as its character so that it survives re-flow.
#include <cstdint>

#include "edit/layout/tline.h"

// The line of the story of `line` on `page` nearest the page-space point:
// a line whose box holds the point beats one whose box widened to its
// galley's edges does, which beats any other; among equals the nearest.
// Lines without characters and lines of other pages are passed over; null
// when none is left.
TLine* fpTLFindLineAtPoint(TLine* line, FPPage* page, float x, float y);
// The character under the upright point (x, y): fpTLLineIndexAtX, but
// never past the last character of a non-empty line. A line that runs up,
// down or back as shown (the text of a page turned by its /Rotate) is read
// by the point's place along it from its first character's middle to its
// last's.
int32_t fpTLLineCharAtX(TLine* line, float x, float y);
// The character's upright box into `out`: 1, or 0 when there is none.
int fpTLGetCharRect(TLine* line, int32_t index, FPRect* out);
// 1 when the line's first character is in its page's display list.
int fpTLLineIsOnPage(const TLine* line);
FPPage* fpTLLineGetPage(const TLine* line);
int32_t fpTLLineGetPageIndex(const TLine* line);

// Keeps the character at the position as the document's caret, noting
// whether the position is after the line's last character. 0, or error 19
// for an empty line.
int fpTLSetDocCaret(TLine* line, int32_t index);
// Where the document's caret stands now, looked for from the story of the
// line's galley: its line (null when it is not found) and index.
TLine* fpTLGetDocCaret(TLine* line, int32_t* index);
// The line and index of `node`: looked for in the story of the line
// (outward from it), then in every galley of every loaded page of the document; the
// position is then made to stand on a line with characters. Null (index 0)
// when no story holds the node.
TLine* fpTLFindCharPos(TLine* line, const VisObj* node, int32_t* index);
// Moves a position onto a line with characters (back first, then forward);
// a story without any character gets a paragraph end and, when the
// document has it, the style "Style 1". 0 or the error code.
int fpTLNormaliseCaret(TLine** line, int32_t* index);
