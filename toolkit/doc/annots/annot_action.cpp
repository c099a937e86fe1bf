/*
 * Gives a link annotation its action dictionary and then fills in where the action leads.
 * fpAnnotAddAction has to come first, because the setters write into the /A already there and fail
 * with the missing-key error without it. The text setters go through putString and the destination
 * setters through putDest, and both find their dictionary with actionOf.
 */
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_string.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_internal.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/navigate/dest_make.h"

namespace {

constexpr char kNotAnAnnot[] = "fpAnnotAddAction: Not an annot";

// The /A of the annotation; null with error 35 or 34.
FPDict* actionOf(const FPObj* annotation) {
  FPDict* dict = annotDict(annotation);
  if (!dict) {
    trvSetError(kErrTypeCheck, kNotAnAnnot);
    return nullptr;
  }
  FPDict* action = fpDictFindDict(dict, "A");
  if (!action) trvSetError(kErrMissingKey, "/A Missing from dictionary");
  return action;
}

// A null document is a quiet no-op that returns 0, so a 0 here does not prove that the entry was
// written. A null `text` is passed on with length 0, which keeps strlen off a null pointer.
int putString(FPDoc* doc, const FPObj* annotation, const char* key, const char* text) {
  if (!doc) return 0;
  FPDict* action = actionOf(annotation);
  if (!action) return trvGetError();
  FPSTRING* string = fpStringCreate(doc->mainChain, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
  if (!string) return trvGetError();
  const FPObj value = fpObjMakeString(string);
  return fpDictPutKey(action, key, &value);
}

// `values` holds the `count` numbers that follow the view name, in the order that view expects;
// Fit passes none. The array is built before /D is touched, so a page index that is refused leaves
// the old destination in place.
int putDest(FPDoc* doc, const FPObj* annotation, int32_t pageIndex, const char* view, const float* values,
            int count) {
  if (!doc) return 0;
  FPDict* action = actionOf(annotation);
  if (!action) return trvGetError();
  FPArray* dest = fpDestArrayCreate(doc, pageIndex, view, values, count);
  if (!dest) return trvGetError();
  const FPObj value = fpObjMakeArray(dest);
  return fpDictPutKey(action, "D", &value);
}

}  // namespace

FPObj* fpAnnotAddAction(const FPObj* annotation, const char* name) {
  FPDict* dict = annotDict(annotation);
  if (!dict) {
    trvSetError(kErrTypeCheck, kNotAnAnnot);
    return nullptr;
  }
  // The action is created in the annotation's own document, then looked up by its key to get the
  // stored object that the link needs.
  FPDict* actionDict = fpDocNewDictObj(dict->owner);
  FPObj* action = actionDict ? fpDocGetObj(dict->owner, actionDict->ownKey) : nullptr;
  const FPObj* kind = action ? fpObjName(name) : nullptr;
  // /S goes in before /A is linked, so a failure up to that point leaves the annotation's previous
  // /A untouched.
  if (!kind || fpDictPutKey(actionDict, "S", kind) || fpDictPutLink(dict, "A", action)) return nullptr;
  return action;
}

int fpAnnotSetActionURI(FPDoc* doc, const FPObj* annotation, const char* uri) {
  return putString(doc, annotation, "URI", uri);
}

int fpAnnotSetActionFile(FPDoc* doc, const FPObj* annotation, const char* file) {
  return putString(doc, annotation, "F", file);
}

int fpAnnotSetDestFit(FPDoc* doc, const FPObj* annotation, int32_t pageIndex) {
  return putDest(doc, annotation, pageIndex, "Fit", nullptr, 0);
}

int fpAnnotSetDestXYZ(FPDoc* doc, const FPObj* annotation, int32_t pageIndex, FPPoint point, float zoom) {
  const float values[] = {point.x, point.y, zoom};
  return putDest(doc, annotation, pageIndex, "XYZ", values, 3);
}

int fpAnnotSetDestFitR(FPDoc* doc, const FPObj* annotation, int32_t pageIndex, FPPoint topLeft,
                       FPPoint bottomRight) {
  // FitR wants left, bottom, right, top, so the two corners are taken apart: topLeft (10, 200) and
  // bottomRight (110, 50) give 10 50 110 200.
  const float values[] = {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
  return putDest(doc, annotation, pageIndex, "FitR", values, 4);
}
