#pragma once
// Re-flow of a story after an edit: every paragraph holding a changed line
// is justified again by its alignment, breaks inside lines start new lines,
// the characters go back into reading order in the display list and lines
// below their galley are hidden. Also Fit Text (the leading that makes a
// story fill its galleys) and text hidden by clipping paths.
#include "edit/justify/justify.h"
#include "edit/layout/tline.h"

// Re-flows the story of `line` inside an undo group "reflow", with
// text-layout undo recording off meanwhile. A paragraph whose alignment is
// none of the four ("As is (none)") is left as it stands. 0 or the error of
// the justification that failed (the lines before it stay justified).
int fpTLReflow(TLine* line, FPJustifyGlyphCallback callback, void* userData);
// Re-flows the paragraph of `line` alone (and any paragraph its breaks
// now start), inside an undo group "reflow", whatever the changed marks of
// the story's other lines. 0 or the justification's error.
int fpTLReflowParagraphOf(TLine* line, FPJustifyGlyphCallback callback, void* userData);
// Justifies the paragraph of `line` by its alignment letter; the line that
// ends the paragraph (error status cleared), or null on failure.
TLine* fpTLJustifyPara(TLine* line, FPJustifyGlyphCallback callback, void* userData);
// After a paragraph ending at `line` was justified: line sizes from it on
// are taken again, and the first line after the one before it whose next
// line (same galley, with characters) stands 0.1 or more from where leading
// and space after put it gets that next line laid out again.
void fpTLAfterJustify(TLine* line);
// Moves the characters after the line's first paragraph end or forced
// break that is not its last character to the start of the next line (a
// new one at the story's end). 0 or error 4.
int fpTLSplitAtBreak(TLine* line);
// Gives every character of the story that stands in no display list a
// place: after the nearest character before it in its galley that has
// one, else before the nearest after it, else after the galley's anchor,
// with that neighbour's clip parent; each link is recorded for undo.
// Characters in a list keep their place, so that a re-flow never moves
// text behind or ahead of the fills, images and clips around it.
void fpTLReorderNodes(TLine* line);
// The same for the lines from `first` through `last` (null: the story's end).
void fpTLReorderLines(TLine* first, TLine* last);

// Re-justifies each line from `first` through `last` as a paragraph of its
// own, aligned by `letter` (0: the paragraph's), its galley box kept.
// 0 or the error code.
int fpTLRejustifyLines(TLine* first, TLine* last, int letter);

// How the story's text fills its last galley: `*gap` = bottom of the last
// line with characters less the galley's bottom (upright space). 2 when the
// text ends more than 2 above the bottom, 1 when more than 2 below, else 3.
int fpTLStoryFitState(TLine* line, float* gap);
// Fit Text in one undo group "Fit Text" (closed on failure too): the soft
// hyphens go, then the leading of every block is searched between 0.75 and
// 1.5 times its own until the story fits. 0 or the error code.
int fpTLFitText(TLine* line, FPJustifyGlyphCallback callback, void* userData);

// 1 when some character of the story lies outside the box of its clipping
// path (its clip-group parent).
int fpTLStoryHiddenByClip(TLine* line);
// Deletes those clipping paths (recorded for undo), giving their galleys a
// new anchor or clip parent where it was one. 0 or the error code.
int fpTLStoryDeleteHidingClips(TLine* line);

// How many pairs of a shown character of the story and a character of its
// page outside the story lie over each other (boxes sharing a quarter of
// the smaller one's width and height); blanks and control characters are
// passed over.
int fpTLStoryCollisions(TLine* line);
