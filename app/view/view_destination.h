#pragma once
// Following a destination inside the document on the page view's model
// (its page, fit and the point brought to the window's top left corner),
// and the destination that stands for what the view shows now, which the
// history keeps. Destinations are in the page's own (unturned) space; the
// model's page space is upright, so each side takes the page's turn.
#include "core/geometry/quad_space.h"
#include "doc/navigate/dest.h"
#include "shell/link_edit.h"
#include "view/page_view_model.h"

// Shows the destination: its page (when another, keeping zoom and fit),
// then by its fit kind: the whole page in the window; a position (an
// explicit zoom when it gives one above 0) scrolled to the window's top
// left corner (the page's top left when it gives neither coordinate); or
// its rectangle zoomed into the window. `space` turns the destination
// page's own space upright (null: unturned). False when its page is not one
// of the document.
bool followDestination(PageViewModel& model, const FPDestInfo& dest, const QuadSpace* space);

// Zooms the window onto `rect` (upright page space): its centre kept, its
// height or width (whichever is larger) filling the client area, within the
// zoom limits. Nothing for an empty rectangle.
void zoomToPageRect(PageViewModel& model, const FPRect& rect);

// The part of the upright page the client area shows.
FPRect visiblePageRect(const PageViewModel& model);

// What the view shows as a destination for the history: actual size keeps
// its position and zoom; fit in window the page; fit width the position
// with the zoom left alone; an explicit zoom the visible rectangle. In the
// page's own space through `space` (null: unturned).
FPDestInfo historyViewData(const PageViewModel& model, const QuadSpace* space);

// What a go-to link made now leads to: the page shown, its zoom, and the
// part of the page the window shows with its top left corner (never
// beyond the page: the margins around a page smaller than the window are
// no part of it), in the page's own space through `space` (null: unturned).
LinkViewSpot linkViewSpotOf(const PageViewModel& model, const QuadSpace* space);
