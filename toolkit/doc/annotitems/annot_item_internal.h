#pragma once
// Pieces of the annotation items shared by their files.
#include <cstdint>

#include "doc/annotitems/annot_item.h"
#include "doc/page/page_record.h"

// A kind this layer reads and writes: its action or box name, whether it is
// a link, and the border colour a new annotation of it gets (bytes).
struct AnnotKind {
  const char* name;
  bool link;
  uint8_t red, green, blue;
};

// The kind named `name`, or null when it is not handled.
const AnnotKind* annotKindOf(const char* name);

// The kind of a link or box item (its action, else its subtype), or null.
const AnnotKind* annotItemKind(const AnnotItem* item);

// The kind of a page's annotation when it is a Link whose action is a
// handled kind; null otherwise (a damaged entry counts as none, its error
// cleared).
const AnnotKind* annotLinkKind(const FPObj* annotation);

// 1 when the annotation's /Subtype is `subtype`.
bool annotHasSubtype(const FPObj* annotation, const char* subtype);

// 1 when the item is a note ("Text").
bool annotIsNote(const AnnotItem* item);

// `item`, or the first item after it when it is a join node; null at the end.
AnnotItem* annotRealItem(AnnotItem* item);

// The range of the pages first to last (from 0).
PageRange annotPageSpan(int32_t first, int32_t last);

// The first page of the item's range in a document of `pageCount` pages (the
// last-page value resolved); -1 without one.
int32_t annotFirstPage(const AnnotItem* item, int32_t pageCount);

// The page's upright space and page space, both ways, in place.
void annotRectToUpright(const FPPage* page, FPRect* rect);
void annotRectToPage(const FPPage* page, FPRect* rect);

// Sets the annotation's rectangle (page space). One whose /Rect (or /R) is
// no rectangle, as a file's [0 0] is, gets a new /Rect in its place, so that
// one damaged item does not keep the others from being written. 0 or the
// put's error.
int annotItemPutRect(FPDoc* doc, const FPObj* annotation, const FPRect* rect);

// Frees an icon's bitmap and chain and clears it.
void annotIconClear(AnnotIcon* icon);

// The icon's bitmap drawn anew from its list and size (the old one freed):
// null without a list or a renderer, or when the drawing fails.
void annotIconRender(FPPage* page, AnnotIcon* icon);
