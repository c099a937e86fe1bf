#pragma once
// Starting text editing on a page: the analysed galleys and paragraphs of a
// layout page become stories of text-layout lines in galleys, once per
// page, in one undo group "Begin Edit". The page's text is first cut into
// single-glyph nodes (each in its source node's place), since an analysed
// word may cover part of a text node; lines reference those pieces (the
// builders below take the page's pieces, `LayoutPieces`, made once).
#include <cstdint>
#include <vector>

#include "core/geometry/geometry_types.h"

struct DItem;
struct LayoutLine;
struct LayoutPieces;
struct TLine;
struct TRVPage;

// Builds the page's stories unless its page record has galleys already.
// 0 (also for a page without galleys) or the error code; stories already
// built stay on failure.
int trvPageBeginTextEdit(TRVPage* page);
// The upright boxes of the text blocks that building the page's stories
// would make, from the page's analysis alone (the page's content stays as
// it is): those that meet the upright `area`, touching included (a point's
// empty rectangle takes the block under it), in the analysis's order.
// 0 or the error code.
int trvPageBlockBoxes(TRVPage* page, const FPRect* area, std::vector<FPRect>* boxes);
// The text line at the upright point after building the page's stories;
// null on failure or when no line is there.
TLine* trvPageEditLineAtPoint(TRVPage* page, float x, float y);

// The text-layout line of an analysed line: its words' pieces in order with
// the source's blanks between them (a gap where it has none), super- and
// subscript marked, the hyphen of a word joined by the export marked soft,
// and a forced break at its end when the next line starts after one. Null
// with no error for a line without pieces, or with the error.
TLine* tlineFromPara(const LayoutLine* line, const LayoutPieces* pieces);
// The lines of an analysed paragraph linked in order, each but the last
// ending with a blank; with `styled` the paragraph is styled as well
// (fpTLStyleLayoutPara). Its first line; null with no error when it has no
// pieces, or with the error.
TLine* fpTLParaFromLayout(LayoutLine* para, int styled, const LayoutPieces* pieces);
// The paragraph's style (of its main font and size), reading order,
// paragraph end, alignment and leading, `last` being the last line built
// for it. The story's first line, or null with the error.
TLine* fpTLStyleLayoutPara(LayoutLine* para, TLine* last);
// The galley item's paragraphs `first` to `last` in one chain (all but the
// last styled) in a galley of the item's rectangle. Its first line; null
// with no error when nothing was built, or with the error.
TLine* fpTLGalleyFromLayout(int32_t first, DItem* item, int32_t last, const LayoutPieces* pieces);
// Runs the galley items once through the export into a null sink, which
// marks the hyphens that the export joins; with `link` the items are linked
// into one list first. 0 or the error code.
int trvRunGalleyOutput(int32_t count, DItem** items, int link);
