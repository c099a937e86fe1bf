#pragma once
// Changing what a link of the document does, as the Link Properties
// dialog's OK does it: the link's annotation is replaced by a new one over
// the same rectangle with the dialog's action (a view of the document, a
// file to open or a web address).
#include <string>

#include "core/geometry/geometry_types.h"
#include "core/text/page_range.h"
#include "shell/link_dialog_rules.h"

struct AnnotItem;
class CSollexVantaDoc;

// The view as a go-to link's destination takes it: the page shown (from
// 0), the page point under the window's top-left corner, the zoom and the
// part of the page in the window (upright page space).
struct LinkViewSpot {
  int page = 0;
  FPPoint topLeft{};
  float zoom = 1.0f;
  FPRect visible{};
};

// A go-to link's destination (its source page `linkPage`): the page
// `shown` as a whole (Fit in Window), its top left corner at its zoom
// (Fixed), or the part of the page in the window (Fit View).
void SetLinkDestination(AnnotItem* item, int linkPage, int magnification, const LinkViewSpot& shown);

// A new link item over `rect` (upright page space) of page `linkPage` on
// `pages`, with the flags and visibility, doing what the dialog says: a
// go-to link leading to `shown` (SetLinkDestination), or a file or web
// link to the dialog's target. Null with the error (10 for a file or web
// link without a target).
AnnotItem* CreateLinkAnnot(const FPRect& rect, const PageRange& pages, int flags, int visible, int linkPage,
                           const LinkDialogState& dialog, const LinkViewSpot& shown);

// The document's link item on page `page` whose rectangle (upright page
// space) is `rect` within a hundredth of a unit, or null.
AnnotItem* findLinkItem(CSollexVantaDoc* doc, int page, const FPRect& rect);

// Replaces the link `old` (an item of the document's list, on page
// `linkPage`) by a link of the dialog's type: a go-to link leading to
// `shown` with the dialog's magnification, or a file or web link to the
// dialog's target. The new annotation is written first; only then does the
// old one go, so a failure leaves the link as it was. 0 or the toolkit's
// error; the document is marked modified on success.
int replaceLink(CSollexVantaDoc* doc, AnnotItem* old, int linkPage, const LinkDialogState& dialog,
                const LinkViewSpot& shown);

// A link item's target text (a file or web address); empty for none.
std::string linkItemTarget(const AnnotItem* item);
