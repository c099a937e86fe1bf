#pragma once
// The notes (Text annotations) of the page shown, read with their icons
// for the view to draw; the items live until the next page is read.
#include <memory>
#include <string>
#include <vector>

#include "doc/annotitems/annot_item.h"
#include "doc/page/page_record.h"
#include "view/page_overlays.h"

struct AnnotListDeleter {
  void operator()(AnnotItem* list) const;
};
using AnnotListPtr = std::unique_ptr<AnnotItem, AnnotListDeleter>;

// The notes of `page` with their icons (bitmaps drawn when the renderer
// has joined); null when it has none or they cannot be read. A note without
// an appearance of its own gets the icon of its /Name from `iconsFolder`
// (NAME.pdf and NAMEDown.pdf; Note for a name without such a file) in its
// colour.
AnnotListPtr readPageNotes(FPPage* page, const std::string& iconsFolder = std::string());

// The icon of `item` with its top left corner at (left, top): its down
// (pressed) icon for `selected` when it has one, else its normal icon; a
// null bitmap when it has none.
NoteIconOverlay noteIconOverlay(const AnnotItem* item, bool selected, float left, float top);

// The icons of the notes to draw: each note's normal icon, or its down
// (pressed) icon for `selected`, at its rectangle's top left corner.
std::vector<NoteIconOverlay> noteIconOverlays(const AnnotItem* notes, const AnnotItem* selected = nullptr);
