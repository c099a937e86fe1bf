#pragma once
// Link sources: the link annotations of a document's pages, gathered once
// per layout document into one list per page. The export opens a link
// around the text inside a source's rectangle, and a link into the
// document gives its destination a page target (export/links/page_targets.h)
// for the anchor; the page view makes its link regions from the same lists.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "doc/page/page_record.h"

struct FPDestInfo;
struct HyperDest;
struct TRVDoc;

enum LinkSourceKind : int32_t {
  kLinkSourceOther = 1,
  kLinkSourceGoTo = 2,
  kLinkSourceGoToR = 3,
  kLinkSourceUri = 4,
  kLinkSourceLaunch = 5,
};

struct LinkSource {
  int32_t id;         // the page target's id for a link into the document, else a fresh one
  int32_t page;       // the page a link into the document leads to, else 0
  int32_t kind;       // LinkSourceKind
  FPRect rect;        // the annotation's /Rect, page space
  char* text;         // owned: the web address or the file named; null for a go-to
  HyperDest* target;  // a link into the document's page target; null when it leads outside
  FPRect upright;     // `rect` in the page's upright space, once `uprightSet`
  uint8_t uprightSet;
  LinkSource* next;
};

// The page-target kind (PageTargetKind) of a destination: a rectangle, a
// vertical position when it gives a top, else the whole page.
int destTargetKind(const FPDestInfo* dest);

// The kind of a link annotation's action: "GoTo" 2, "GoToR" 3, "URI" 4,
// "Launch" 5, anything else (none too) 1.
int linkKind(const FPObj* annotation);

// Gathers the links of every page not yet read and whose list is still
// empty, once per layout document (later calls give 0 at once). Pages that
// cannot be had
// are passed over. Stops at the first error or a cancel of the toolkit's
// progress record: 0, 31 when cancelled, 4 "No memory for link source",
// 14 "Don't understand File Link format" or 10 "Mising key in launch
// dictionary" (a file link that names no usable file).
int trvDocGatherLinks(TRVDoc* doc);

// Gathers the links of `page` (index `index`) in front of its list; the
// document's page map must be built (fpDocBuildPageMap). Errors as above;
// a cancel ends it with 0. A page gathered without error or cancel counts
// as read (trvDocPageLinksRead), so that nothing gathers it again.
int trvPageGatherLinks(TRVDoc* doc, FPPage* page, int32_t index);

// The sources of page `index` (newest first), or null.
LinkSource* trvDocGetPageLinks(TRVDoc* doc, int32_t index);

// 1 when page `index` had every link gathered (a page without links too).
int trvDocPageLinksRead(const TRVDoc* doc, int32_t index);

// Frees the sources of page `index`, empties its list and counts it unread.
void freePageLinks(TRVDoc* doc, int32_t index);

// Frees every page's sources and the list array (the layout document's
// release calls it).
void trvDocFreeLinks(TRVDoc* doc);
