#pragma once
// Frames the view draws over the rendered page from its state on each
// paint: the table boxes and links of the annotation list (while the
// table-box or link tool is chosen), the text frames (galleys) of the story
// being edited, and the highlight of the last find result; with the
// rectangle fills and inverting fills they are made of.
#include <cstdint>
#include <vector>

#include "doc/annotitems/annot_item.h"
#include "view/page_paint.h"

// Mouse modes of the table-box and link tools: box frames show in these.
constexpr int kModeTableBox = 3;
constexpr int kModeLink = 4;

// Fills `rect` (picture coordinates) with `colour`, or frames it one pixel wide.
void fillOrFrameRect(PagePicture* picture, const ViewRect& rect, PageRGB colour, bool fill);
// Fills `rect` mixing `colour` as a not-XOR pen does: drawing it twice
// gives the picture back; black inverts. Nothing without a picture.
void drawXorRect(PagePicture* picture, const ViewRect& rect, uint8_t red, uint8_t green, uint8_t blue);
// drawXorRect on the paint's target of a rectangle in view coordinates.
void drawXorRectOnView(PaintTarget target, const ViewRect& view, PageRGB colour);

// The frame colour of an annotation item's subtype.
PageRGB boxKindColour(const char* subtype);

// The frames of the "Tarvel Table Box" and "Link" items of `items` that
// apply to page `page` of `pageCount`, drawn in modes 3 and 4 only: solid
// in the item's colour on the first page of its range, hatched on later
// pages. True when some frame was drawn.
bool DrawBoxFrames(const PageViewModel& model, const AnnotItem* items, int page, int pageCount, int mouseMode,
                   PaintTarget target);

// The text frames of the story being edited (quads in upright page space),
// outlined as the text tool shows them.
void DrawGalleyFrames(const PageViewModel& model, const std::vector<FPQuad>& frames, PaintTarget target);

// The highlight of the last find result (upright page space) inverted,
// when it lies on the page shown (`onPage`).
void drawHighlightRect(const PageViewModel& model, const FPRect* highlight, bool onPage, PaintTarget target);
