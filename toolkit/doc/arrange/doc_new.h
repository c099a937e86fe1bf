#pragma once
// Documents made from nothing (the target of an extraction) and blank pages.
#include <cstdint>

#include "doc/page/page_record.h"

// The producer a new document's Info dictionary names.
constexpr char kNewDocumentProducer[] = "Folvo";

// An empty document: a catalog whose /Pages has no kids, an Info
// dictionary with /Producer and /CreationDate, an empty cross-reference
// and room for 100 page references. It has no page records, selection or
// styles: it is only filled (fpDocAppendPageRef) and written. Owned by the
// caller (fpDocClose); null with the error status set.
FPDoc* fpDocNew();

// A catalog (/Type /Catalog) with a new /Pages node (/Type /Pages, /Kids [],
// /Count 0), both new objects; the catalog becomes the document's. 0 or
// the error.
int fpDocNewCatalog(FPDoc* doc);

// A new Info dictionary object with /Producer and /CreationDate now; null
// with the error.
FPDict* fpDocNewInfo(FPDoc* doc);

// A new page record (owned by the caller until an edit installs it) over a
// new page dictionary object (/Type /Page, /Resources a new empty
// dictionary object, which is also the record's resources), with the
// boxes [0 0 612 792] in the record only and rotation 0. Null with the
// error status set.
FPPage* fpPageNewBlank(FPDoc* doc);

// Puts the page (its dictionary must be an object of `doc`) into the page
// references of a document made by fpDocNew at `index` (0 to the count),
// growing them when full; sets the page-tree-changed flag and the page's
// index. 0, error 19 "Bad pagenumber" for an index outside, 24 for a
// document that keeps page records (one that was opened) or a page
// dictionary that is no object, or 4.
int fpDocInsertPageRef(FPDoc* doc, FPPage* page, int32_t index);
// fpDocInsertPageRef at the end.
int fpDocAppendPageRef(FPDoc* doc, FPPage* page);
