/*
 * Builds annotation dictionaries as new objects of a document and fills in their entries.
 * fpAnnotNew makes one of a given subtype with a black colour and a solid border, while
 * fpAnnotCreateTextNote makes a note and its popup, which point at each other through /Popup and
 * /Parent. The entry helpers return 0 or an error code, so the first failure ends the work and the
 * caller gets null.
 */
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/model/dict_link.h"
#include "doc/page/page_state.h"
#include "doc/page/rect_array.h"

namespace {

// A new empty dictionary stored as a new object; the stored object.
FPObj* newObjectDict(FPDoc* doc) {
  FPDict* dict = fpDocNewDictObj(doc);
  return dict ? fpDocGetObj(doc, dict->ownKey) : nullptr;
}

// Stores /C as [0 0 0]; fpAnnotGetColour needs at least three components to read a colour back.
int putBlack(FPDoc* doc, FPDict* dict) {
  FPArray* black = fpArrayCreate(doc, 0);
  for (int i = 0; black && i < 3; ++i) {
    if (fpArrayAppend(black, fpObjReal(0))) return trvGetError();
  }
  if (!black) return trvGetError();
  const FPObj value = fpObjMakeArray(black);
  return fpDictPutKey(dict, "C", &value);
}

// The entries a note and its popup share: /Type /Annot, /Subtype, /Rect, /F.
int putNoteEntries(FPDict* dict, const char* subtype, const FPRect* rect) {
  if (int rc = fpDictPutName(dict, "Type", "Annot")) return rc;
  if (int rc = fpDictPutName(dict, "Subtype", subtype)) return rc;
  if (int rc = fpDictPutRect(dict, "Rect", rect)) return rc;
  return fpDictPutKey(dict, "F", fpObjInt(kNoteFlags));
}

}  // namespace

FPObj* fpAnnotNew(FPDoc* doc, const FPRect* rect, const char* subtype) {
  FPObj* annotation = doc ? newObjectDict(doc) : nullptr;
  if (!annotation) return nullptr;
  FPDict* dict = annotation->v.dict;
  // The chain stops at the first non-zero result. The border call, with width 1 and no dash,
  // leaves /Border as [0 0 1].
  if (fpDictPutName(dict, "Type", "Annot") || putBlack(doc, dict) || fpDictPutName(dict, "H", "I") ||
      fpDictPutRect(dict, "Rect", rect) || fpAnnotSetBorderWidth(annotation, 1, 0) ||
      fpDictPutName(dict, "Subtype", subtype)) {
    return nullptr;
  }
  return annotation;
}

FPObj* fpAnnotCreateTextNote(FPDoc* doc, FPPage* page, const FPRect* noteRect, const FPRect* popupRect, int open) {
  FPObj* note = doc ? newObjectDict(doc) : nullptr;
  FPObj* popup = note ? newObjectDict(doc) : nullptr;
  // The popup is null when the document, the note or the popup itself is missing, so one test
  // covers all three.
  if (!popup) return nullptr;
  FPDict* popupDict = popup->v.dict;
  // A null page makes fpPageAddAnnot fail, so the function returns before it reaches
  // fpPageSetModified. Only the popup joins /Annots here.
  if (putNoteEntries(popupDict, "Popup", popupRect) || fpDictPutLink(popupDict, "Parent", note) ||
      fpAnnotSetFlag(popup, open, "Open") || fpPageAddAnnot(page, popup)) {
    return nullptr;
  }
  if (putNoteEntries(note->v.dict, "Text", noteRect) || fpDictPutLink(note->v.dict, "Popup", popup)) return nullptr;
  fpPageSetModified(page);
  return note;
}
