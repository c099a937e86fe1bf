#pragma once
// The notes (Text annotations) of the page shown, read with their icons
// for the view to draw; the items live until the next page is read.
#include <memory>
#include <string>
#include <vector>

#include "doc/annotitems/annot_item.h"
#include "doc/page/page_record.h"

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
