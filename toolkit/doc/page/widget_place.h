#pragma once
// Form-field widgets on a parsed page: the normal appearance stream of each
// widget annotation of the page runs into the display list as a form, after
// the page's own content; a field without an appearance of its own groups
// its kids' appearances between a WidgetStart and a WidgetEnd node. Field
// trees come from the file: /Kids are walked with a visited set (a kid met
// again is passed over) and at most kWidgetMaxDepth levels deep.
#include "core/objects/object.h"
#include "doc/page/page_record.h"

constexpr int kWidgetMaxDepth = 64;

// Places every widget annotation of the page's /Annots that
// fpWidgetOnPage does not reject; entries that are no dictionary (or cannot
// be read) are passed over. Each dictionary is placed once on the page, and
// a kid list that several widgets share is walked once, for the first of
// them (the others place their start and end nodes). 0, or the first
// placement's failure.
int fpPageAddWidgets(FPPage* page);

// Whether the widget belongs to the page: its /P (a reference) names the
// page dictionary (1) or another (0); without /P the first of its /Kids
// that decides answers; -1 when nothing decides. A /P or kid that is no
// dictionary answers with the error code (35 "Widget entry is not a
// dictionary", or the loader's). Every answer but 0 counts as on the page.
int fpWidgetOnPage(FPPage* page, FPDict* annotation);

// Places one widget: without /AP its /Kids (fpWidgetPlaceKids) when it has
// them, else an empty WidgetStart and WidgetEnd pair (a field drawn by no
// appearance); otherwise its normal appearance (/AP /N, a state dictionary indexed
// by /AS) runs as a form named "N" in the page's initial graphics state,
// moved to the lower-left corner of /Rect and turned by /MK /R (multiples of
// 90 degrees; any other turn counts as none). A widget without /N, and one
// whose /N is a state dictionary without /AS or without the state /AS
// names, places nothing. 0, error 14 "AcroForm Text Field apperance dict"
// for an /AP that is no dictionary, 14 "Bad format for AcroForm Text Field
// apperance stream" for an appearance that is no stream, /Rect's errors,
// or 28 "Widget kids nested too deeply". The form's own result is not
// passed on.
int fpWidgetPlace(FPDict* annotation, FPPage* page);

// A WidgetStart node for the annotation, each kid of the `kids` array
// placed with fpWidgetPlace (a kid that is no dictionary fails with 35
// "Widget entry is not a dictionary"), then a WidgetEnd node, which closes
// the group also when a kid fails. 0 or the first failure.
int fpWidgetPlaceKids(FPPage* page, FPDict* annotation, FPArray* kids);

// Appends a WidgetStart node (from the document's main chain) for the
// annotation, its box the annotation's /Rect (zero without one). 0, the
// /Rect reader's error, or 4.
int fpWidgetStart(FPDict* annotation, FPPage* page);
// Appends a WidgetEnd node. 0 or 4.
int fpWidgetEnd(FPPage* page);

// The dictionary of the annotation's normal appearance stream (/AP /N, or
// its entry under /AS when /N is a state dictionary); null when there is
// none or it is no stream, and with error 14 "AcroForm Text Field apperance
// dict" when /AP is no dictionary.
FPDict* fpWidgetAppearanceDict(FPDict* annotation, FPPage* page);
