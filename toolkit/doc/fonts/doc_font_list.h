#pragma once
// The document's font list: the fonts its pages' resources (and the forms
// inside them) hold, for the font menus and the editor; built on the first
// request and kept by the document (doc->fontList) until it closes or a full
// save drops it.
#include <cstdint>

#include "core/objects/object.h"
#include "doc/content/vis_obj.h"
#include "fonts/list/font_list.h"

// The document's font list with its count in `*count`, built once: each
// font dictionary of every page's font resources, forms' included, once,
// under its name (BaseFont, else Name, else empty as the first page naming
// it gave it) with the font's record; sorted by
// name, case-insensitive. Pages that cannot be had and fonts whose record
// cannot be loaded are passed over; progress "Loading fonts from page %d"
// per page. Owned by the document. Null with a count of 0 when no page
// holds a font, or with the walk's error (31 when the progress bar cancels,
// 4) and no list kept.
FontList* fpDocGetFontList(FPDoc* doc, int32_t* count);

// Adds the fonts of the text nodes from `first` on (the control font
// excepted) that the document's list lacks, each with the codes its nodes
// show as used codes, at the end of the list (unsorted), as the page view
// does when new text appears. 0, or the failing font load's or
// allocation's error (the list then as it was).
int fpDocAddDisplayListFonts(FPDoc* doc, VisObj* first);
