// Writing note items into their Text annotations and popups.
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_icon.h"
#include "doc/annots/page_annots.h"
#include "doc/annotitems/annot_item_internal.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"

namespace {

FPColour rgbOf(const float* colour) { return fpColourMakeRGB(colour[0], colour[1], colour[2]); }

// The note and its popup over their rectangles (page space), made and put
// on the page when the item has no annotation yet.
int placeNote(AnnotItem* item, FPDoc* doc, FPPage* page, const FPRect* rect, const FPRect* popupRect) {
  if (item->pdfAnnot.type == kObjDict) {
    if (int rc = annotItemPutRect(doc, &item->pdfAnnot, rect)) return rc;
    if (!item->popup) return 0;
    if (int rc = annotItemPutRect(doc, item->popup, popupRect)) return rc;
    if (fpDictBoolOr(fpObjResolveDict(doc, item->popup), "Open", 0) == (item->visible ? 1 : 0)) return 0;
    return fpAnnotSetFlag(item->popup, item->visible ? 1 : 0, "Open");
  }
  FPObj* note = fpAnnotCreateTextNote(doc, page, rect, popupRect, item->visible);
  if (!note) return trvGetError();
  item->popup = fpDictFind(note->v.dict, "Popup");
  if (int rc = fpPageAddAnnot(page, note)) return rc;
  item->pdfAnnot = *note;
  return 0;
}

// The icon name and both appearances; a name the note holds already is left
// alone (setting it drops /NM), and the appearances are written only when
// the colour changed or new icons were given.
int writeIcons(AnnotItem* item, FPDoc* doc, FPPage* page) {
  const FPObj* note = &item->pdfAnnot;
  char current[kAnnotIconNameSize];
  fpAnnotGetIconName(note, current, sizeof current);
  if (std::strcmp(current, item->iconName) != 0) {
    if (int rc = fpAnnotSetIconName(doc, note, item->iconName[0] ? item->iconName : nullptr)) return rc;
  }
  const FPColour colour = rgbOf(item->colour);
  const FPColour drawn = rgbOf(item->iconColour);
  const AnnotIcon* icons[2] = {&item->normalIcon, &item->downIcon};
  for (int down = 0; down < 2; ++down) {
    const AnnotIcon* icon = icons[down];
    if (!icon->list && !fpAnnotHasStandardIcon(note)) continue;
    if (int rc = fpAnnotSetIconAppearance(page, note, &colour, &drawn, icon->list, down, item->iconsSet,
                                          icon->width, icon->height))
      return rc;
  }
  std::memcpy(item->iconColour, item->colour, sizeof item->colour);
  item->iconsSet = 0;
  return 0;
}

// /T, /Subj, /Contents, /Open and /M; equal texts keep their bytes.
int writeEntries(AnnotItem* item, FPDoc* doc) {
  const FPObj* note = &item->pdfAnnot;
  const char* keys[3] = {"T", "Subj", "Contents"};
  const char16_t* texts[3] = {item->title, item->subject, item->contents};
  for (int i = 0; i < 3; ++i) {
    if (int rc = fpAnnotSetTextW(doc, note, texts[i], keys[i])) return rc;
  }
  FPDict* dict = note->v.dict;
  const int open = item->visible ? 1 : 0;
  if (fpDictBoolOr(dict, "Open", 0) != open) {
    if (int rc = fpAnnotSetFlag(note, open, "Open")) return rc;
  }
  char date[kAnnotDateSize];
  if (!item->date[0] || (fpDictGetStringBuf(dict, "M", date, sizeof date) >= 0 && std::strcmp(date, item->date) == 0))
    return 0;
  return fpAnnotSetText(doc, note, item->date, "M");
}

}  // namespace

int trvAnnotWriteNote(AnnotItem* item, FPDoc* doc) {
  if (!item) return 0;
  if (!doc) return trvSetError(kErrDoesNotExist, "Not a valid fpDoc to add annotations to.");
  const int32_t pageIndex = annotFirstPage(item, fpDocGetPageCount(doc));
  if (pageIndex < 0 || pageIndex >= fpDocGetPageCount(doc)) return 0;
  FPPage* page = fpDocGetPage(doc, pageIndex);
  if (!page) return trvGetError();
  // New icons give the note their size; icons read with the note have its
  // size already, but in whole units, and would shrink it on every save.
  if (item->iconsSet)
    trvAnnotSetSize(item, static_cast<float>(item->normalIcon.height), static_cast<float>(item->normalIcon.width));
  // The item keeps upright space: it may be written again after more edits.
  FPRect rect = item->rect;
  FPRect popupRect = item->popupRect;
  annotRectToPage(page, &rect);
  annotRectToPage(page, &popupRect);
  int rc = placeNote(item, doc, page, &rect, &popupRect);
  if (!rc) rc = writeIcons(item, doc, page);
  if (!rc) rc = writeEntries(item, doc);
  fpPageRelease(page);
  return rc;
}
