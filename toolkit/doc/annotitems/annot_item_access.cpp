// Reading and setting the fields of annotation items.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/objects/object_make.h"
#include "core/text/istr.h"
#include "doc/annots/annot.h"
#include "doc/annotitems/annot_item_internal.h"

namespace {

// Gives callers field-by-field access to an annotation item in memory; nothing here writes to the
// PDF. Getters accept a null item and hand back neutral values, filling just the outputs whose
// pointers are not null. Many results are pointers into the item itself, so they last no longer
// than the item or the field behind them. Setters ignore a null item or report it as an error, and
// those that store text copy it before touching the item, so running out of memory leaves the item
// as it was.
template <typename T>
void put(T* out, const T& value) {
  if (out) *out = value;
}

void putColour(const float* colour, float* red, float* green, float* blue) {
  put(red, colour[0]);
  put(green, colour[1]);
  put(blue, colour[2]);
}

// Copies of the three texts, all or none.
bool copyTexts(const char16_t* const (&texts)[3], char16_t* (&copies)[3]) {
  // A null text is valid and gives a null copy; only a text that was given and could not be copied
  // counts as failure. If the third copy fails, the first two are freed, so the caller owns either
  // all three or nothing.
  for (int i = 0; i < 3; ++i) {
    copies[i] = istrdup(texts[i]);
    if (texts[i] && !copies[i]) {
      for (int j = 0; j < i; ++j) std::free(copies[j]);
      return false;
    }
  }
  return true;
}

}  // namespace

// The rectangle is converted into the caller's struct, while the range is a pointer into the item
// and follows later changes to it.
void trvAnnotGetInfo(const AnnotItem* item, FPName** subtype, TRVRect* rect, const PageRange** range,
                     int32_t* flags, int32_t* visible) {
  put(subtype, item ? item->subtype : nullptr);
  if (rect) {
    // An empty rectangle stands in for a null item, so the caller's struct is filled either way.
    const FPRect none{};
    trvRectFromFPRect(rect, item ? &item->rect : &none);
  }
  put(range, item ? &item->pages : nullptr);
  put(flags, item ? item->flags : 0);
  put(visible, item ? item->visible : 0);
}

FPObj* trvAnnotGetPDFAnnot(AnnotItem* item) { return item ? &item->pdfAnnot : nullptr; }

void trvAnnotSetPDFAnnot(AnnotItem* item, const FPObj* annotation) {
  // Without an annotation the item holds a null object, not a dictionary. trvAnnotIsNavLink then
  // answers 0 and trvAnnotSetNoteInfo treats the note as not yet written.
  if (item) item->pdfAnnot = annotation ? *annotation : fpObjMakeBare(kObjNull);
}

const FPRect* trvAnnotGetRect(const AnnotItem* item) { return item ? &item->rect : nullptr; }

const char* trvAnnotGetActionName(const AnnotItem* item) {
  return item && item->action ? item->action->text : nullptr;
}

// A null item reports the fit-page kind, so callers get a usable fit without checking.
int32_t trvAnnotGetDestFitKind(const AnnotItem* item) { return item ? item->fitKind : kAnnotFitPage; }

// Looks at the action in the PDF annotation, not at item->action, so an item without an annotation
// dictionary gives 0 even when its action is set. GoToR, though a handled link kind, also gives 0.
int trvAnnotIsNavLink(const AnnotItem* item) {
  if (!item || item->pdfAnnot.type != kObjDict) return 0;
  const FPName* action = fpAnnotGetActionType(&item->pdfAnnot);
  if (!action) return 0;
  for (const char* kind : {"GoTo", "URI", "Launch"}) {
    if (std::strcmp(action->text, kind) == 0) return 1;
  }
  return 0;
}

int trvAnnotHasPopup(const AnnotItem* item) { return item && item->popup ? 1 : 0; }

void trvAnnotGetNoteInfo(const AnnotItem* item, FPPoint* topLeft, const char16_t** title, const char16_t** subject,
                         const char16_t** contents, const char** date, int32_t* visible, FPRect* popupRect,
                         const AnnotIcon** normalIcon, const AnnotIcon** downIcon) {
  // The point is the item's own top left corner; the popup's rectangle is returned separately
  // below.
  put(topLeft, item ? FPPoint{item->rect.left, item->rect.top} : FPPoint{});
  // The type is spelled out because the item's text is a plain char16_t pointer and the output a
  // const one, from which the template could not deduce a single T. The text stays the item's and
  // is freed by the next trvAnnotSetNoteInfo.
  put<const char16_t*>(title, item ? item->title : nullptr);
  put<const char16_t*>(subject, item ? item->subject : nullptr);
  put<const char16_t*>(contents, item ? item->contents : nullptr);
  put<const char*>(date, item ? item->date : "");
  put(visible, item ? item->visible : 0);
  put(popupRect, item ? item->popupRect : FPRect{});
  put(normalIcon, item ? &item->normalIcon : nullptr);
  put(downIcon, item ? &item->downIcon : nullptr);
}

int trvAnnotSetNoteInfo(AnnotItem* item, const FPRect* rect, const FPRect* popupRect, int32_t visible,
                        const char16_t* title, const char16_t* contents, const char16_t* subject, const char* date) {
  if (!item) return trvSetError(kErrInvalidArgument, "trvAnnotSetNoteInfo: no item");
  char16_t* copies[3];
  // Copying before the old texts are freed also lets a caller pass back pointers it got from
  // trvAnnotGetNoteInfo.
  if (!copyTexts({title, contents, subject}, copies)) return trvGetError();
  if (rect) item->rect = *rect;
  // A note not yet written gets its popup when it is: the rectangle is kept for that.
  if (popupRect && (item->popup || item->pdfAnnot.type != kObjDict)) item->popupRect = *popupRect;
  item->visible = visible;
  // Same order as the texts given to copyTexts: title, contents, subject. Changing one list
  // without the other would swap fields.
  char16_t** fields[3] = {&item->title, &item->contents, &item->subject};
  for (int i = 0; i < 3; ++i) {
    // A null text clears its field, unlike a null rectangle or date, which keeps the old value.
    std::free(*fields[i]);
    *fields[i] = copies[i];
  }
  if (date && *date) {
    // The date is a fixed array: a longer one is cut to kAnnotDateSize - 1 characters, and strncpy
    // adds no terminator when it cuts, hence the next line.
    std::strncpy(item->date, date, kAnnotDateSize - 1);
    item->date[kAnnotDateSize - 1] = '\0';
  }
  return 0;
}

void trvAnnotGetColour(const AnnotItem* item, float* red, float* green, float* blue) {
  static const float kNone[3] = {};
  putColour(item ? item->colour : kNone, red, green, blue);
}

void trvAnnotSetColour(AnnotItem* item, float red, float green, float blue) {
  if (!item) return;
  item->colour[0] = red;
  item->colour[1] = green;
  item->colour[2] = blue;
}

void trvAnnotGetIconColour(const AnnotItem* item, float* red, float* green, float* blue) {
  static const float kNone[3] = {};
  putColour(item ? item->iconColour : kNone, red, green, blue);
}

const AnnotIcon* trvAnnotGetNormalIcon(const AnnotItem* item) { return item ? &item->normalIcon : nullptr; }

const AnnotIcon* trvAnnotGetDownIcon(const AnnotItem* item) { return item ? &item->downIcon : nullptr; }

// The bitmap still belongs to the icon: annotIconRender and annotIconClear free it, so fetch it
// again after either has run.
void* trvAnnotGetIconBitmap(const AnnotIcon* icon, int32_t* width, int32_t* height) {
  put(width, icon ? icon->width : 0);
  put(height, icon ? icon->height : 0);
  return icon ? icon->bitmap : nullptr;
}

const char* trvAnnotGetIconName(const AnnotItem* item) { return item ? item->iconName : ""; }

// Height comes before width. The bottom left corner stays put: with left 50 and bottom 100, a
// height of 20 and width of 30 give top 120 and right 80.
void trvAnnotSetSize(AnnotItem* item, float height, float width) {
  if (!item) return;
  item->rect.top = item->rect.bottom + height;
  item->rect.right = item->rect.left + width;
}

int trvAnnotSetTarget(AnnotItem* item, const char* text) {
  if (!item) return trvSetError(kErrInvalidArgument, "trvAnnotSetTarget: no item");
  char* copy = nullptr;
  // A null text skips the copy and clears the target; an empty one is stored as an empty string.
  if (text && !(copy = trvStrdup(text))) return trvGetError();
  std::free(item->target);
  item->target = copy;
  return 0;
}

void trvAnnotSetDestFit(AnnotItem* item, int32_t sourcePage, int32_t destPage, int32_t fitKind) {
  if (!item) return;
  item->sourcePage = sourcePage;
  item->destPage = destPage;
  item->fitKind = fitKind;
}

// Keeps the rectangle as two corner points and leaves fitKind alone, so the fit kind has to be set
// separately, as with trvAnnotSetDestFit.
void trvAnnotSetDestRect(AnnotItem* item, int32_t sourcePage, int32_t destPage, const FPRect* rect) {
  if (!item || !rect) return;
  item->sourcePage = sourcePage;
  item->destPage = destPage;
  item->destTopLeft = {rect->left, rect->top};
  item->destBottomRight = {rect->right, rect->bottom};
}

// The item is the third argument here, not the first. Only the top left point and zoom are set;
// destBottomRight keeps its earlier value.
void trvAnnotSetDestXYZ(int32_t sourcePage, int32_t destPage, AnnotItem* item, FPPoint point, float zoom,
                          int32_t fitKind) {
  if (!item) return;
  trvAnnotSetDestFit(item, sourcePage, destPage, fitKind);
  item->destTopLeft = point;
  item->destZoom = zoom;
}
