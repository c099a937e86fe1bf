#pragma once
// Reading annotation items from a document and writing them back. A read
// walks every page's /Annots: Links whose action is a handled kind become
// link or box items, Text annotations note items; anything else stays in the
// PDF untouched. Items come out in reverse order of reading. Writing puts
// each item into its annotation (made when the item has none); saving then
// deletes the handled Links that no item refers to any more.
#include <cstdint>

#include "core/objects/object.h"
#include "doc/annotitems/annot_item.h"
#include "doc/page/page_record.h"

struct TRVDoc;

// How the document's last read ended (FPDoc::annotItemsRead).
enum AnnotReadState : uint8_t {
  kAnnotReadNever = 0,
  kAnnotReadWhole = 1,
  kAnnotReadFailed = 2,
};

// The document's items in front of `list`: the new head. A bad entry of one
// annotation (a short /C, a missing action) gives that entry its default
// or leaves that annotation out, and the rest still reads; pages that
// cannot be had are skipped. Null with error 4 when memory runs out, `list`
// and the items read freed. A null document gives `list` unchanged.
AnnotItem* trvAnnotReadFromDoc(AnnotItem* list, FPDoc* doc);

// As trvAnnotReadFromDoc, the box items only (links and notes passed over):
// what a layout document's analysis looks up, without an item for each of
// the thousands of links a long document can hold.
AnnotItem* trvAnnotReadBoxesFromDoc(AnnotItem* list, FPDoc* doc);

// The Text annotation `annotation` of `page` as a note item of `subtype` in
// front of `list`: the new head, or null with error 4 (`list` freed).
AnnotItem* parseTextAnnot(const FPObj* annotation, FPPage* page, AnnotItem* list, FPName* subtype);

// The items of the PDF document under the layout document; with the
// layout document's full-page render option, an image box over each layout
// page's box (that page, flags 2, not visible) in front. Null with the error
// when reading fails (error 26 when the analysis library has not joined).
AnnotItem* trvDocReadAnnots(TRVDoc* doc);
// As trvDocReadAnnots, with the box items of the PDF document only.
AnnotItem* trvDocReadAnnotBoxes(TRVDoc* doc);

// Writes the item into its annotation, made on its page when it has none.
// A null item gives 0; a null document error 15 "Not a valid fpDoc to add
// annotations to."; error 35 "Invalid annotation type, not a link" when a
// link or box item's annotation is no Link; or the PDF layer's error.
int trvAnnotWriteToDoc(AnnotItem* item, FPDoc* doc);

// A note item's annotation and popup, their rectangles, icon name,
// appearances and texts. 0 also when the note's page is not in the
// document; else the PDF layer's error. Texts equal to what the annotation
// holds keep their bytes.
int trvAnnotWriteNote(AnnotItem* item, FPDoc* doc);

// trvAnnotWriteToDoc on every item (join nodes followed), stopping at the
// first failure.
int trvAnnotWriteListToDoc(AnnotItem* list, FPDoc* doc);

// Deletes from every page each Link with a handled action that no item of
// `list` (join nodes followed) refers to; notes stay. Nothing is deleted
// after a read of the document that failed, which would otherwise take
// every link away. 0.
int trvAnnotDeleteRemoved(AnnotItem* list, FPDoc* doc);

// Deletes the note's popup from the page's /Annots. 0 when it has none;
// error 3 "Cannot find a corresponding annotation in the PDF" when the page
// does not hold it, or the delete's error.
int trvAnnotDeletePopup(FPPage* page, AnnotItem* item);
