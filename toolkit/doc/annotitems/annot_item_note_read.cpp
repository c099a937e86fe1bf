// Reading a Text annotation and its popup into a note item.
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/int_clamp.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/text/text_utils.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_icon.h"
#include "doc/annotitems/annot_item_internal.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/model/text_entry.h"

namespace {

constexpr std::size_t kIconChainSize = 16384;
// A note's icon is drawn at the size of its rectangle, at most this many
// pixels a side (a damaged /Rect can be any size).
constexpr int32_t kMaxIconSide = 1024;

// /T, /Contents and /Subj as texts; false when memory ran out.
bool readTexts(FPDict* dict, AnnotItem* item) {
  const char* keys[3] = {"T", "Contents", "Subj"};
  char16_t** fields[3] = {&item->title, &item->contents, &item->subject};
  for (int i = 0; i < 3; ++i) {
    trvClearError();
    *fields[i] = fpDictGetText(dict, keys[i]);
    if (!*fields[i] && trvGetError() == kErrOutOfMemory) return false;
  }
  if (item->contents) crlfToCr(item->contents);
  trvClearError();
  return true;
}

// /C, or black when it is missing or too short for a colour.
void readColour(const FPObj* annotation, float* colour) {
  if (fpAnnotGetColour(annotation, &colour[0], &colour[1], &colour[2])) {
    trvClearError();
    colour[0] = colour[1] = colour[2] = 0;
  }
}

// The popup's openness and rectangle in upright space.
void readPopup(FPDict* dict, FPPage* page, AnnotItem* item) {
  FPObj* popup = fpDictFind(dict, "Popup");
  if (!popup || popup->type != kObjDict) {
    trvClearError();
    return;
  }
  item->popup = popup;
  item->visible = fpDictBoolOr(popup->v.dict, "Open", item->visible);
  fpAnnotGetRect(popup, &item->popupRect);
  annotRectToUpright(page, &item->popupRect);
}

// The note's appearance (normal or down) as a list in a chain of its own,
// drawn for the view at the size of the note's rectangle (upright, so that
// writing it back keeps a rotated page's note as it was; mapping also puts
// a /Rect given corner-first in order). False when memory ran out; an
// appearance that cannot be read leaves the icon without a list.
bool readIcon(const FPObj* annotation, FPPage* page, const FPRect* rect, bool normal, AnnotIcon* icon) {
  icon->chain = trvChainCreate(kIconChainSize);
  if (!icon->chain) return false;
  icon->list = fpAnnotGetAppearance(page, annotation, normal, icon->chain);
  trvClearError();
  icon->width = trvClampToInt(double{rect->right} - rect->left, 0, kMaxIconSide);
  icon->height = trvClampToInt(double{rect->top} - rect->bottom, 0, kMaxIconSide);
  annotIconRender(page, icon);
  trvClearError();
  return true;
}

}  // namespace

AnnotItem* parseTextAnnot(const FPObj* annotation, FPPage* page, AnnotItem* list, FPName* subtype) {
  FPDict* dict = annotation && annotation->type == kObjDict ? annotation->v.dict : nullptr;
  AnnotItem* item = dict ? trvAnnotNew() : nullptr;
  if (!item) {
    trvAnnotFreeList(list);
    if (!dict) trvSetError(kErrInvalidArgument, "parseTextAnnot: not an annotation");
    return nullptr;
  }
  item->subtype = subtype;
  item->flags = fpDictIntOr(dict, "Flags", 0);
  item->visible = fpDictBoolOr(dict, "Open", 0);
  fpAnnotGetRect(annotation, &item->rect);
  annotRectToUpright(page, &item->rect);
  readPopup(dict, page, item);
  if (fpDictGetStringBuf(dict, "M", item->date, kAnnotDateSize) < 0) item->date[0] = '\0';
  readColour(annotation, item->colour);
  std::memcpy(item->iconColour, item->colour, sizeof item->colour);
  fpAnnotGetIconName(annotation, item->iconName, kAnnotIconNameSize);
  item->pages = annotPageSpan(page->index, page->index);
  item->pdfAnnot = *annotation;
  if (!readTexts(dict, item) || !readIcon(annotation, page, &item->rect, true, &item->normalIcon) ||
      !readIcon(annotation, page, &item->rect, false, &item->downIcon)) {
    trvAnnotFree(item);
    trvAnnotFreeList(list);
    trvSetError(kErrOutOfMemory, "No room for annots");
    return nullptr;
  }
  return trvAnnotPrepend(list, item);
}
