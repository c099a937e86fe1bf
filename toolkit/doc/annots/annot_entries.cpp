/*
 * Reads and writes the plain entries of an annotation dictionary: its kind, link target,
 * rectangle, flags and texts. The functions reach the dictionary through annotDict, which turns a
 * null or non-dictionary object into null, and many pass that null straight on to the dictionary
 * calls. Readers return pointers into the document's own data, while writers build a value and put
 * it under the key. A null text means removal in both text setters.
 */
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/text/pdf_string.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_internal.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/model/text_entry.h"
#include "doc/page/rect_array.h"

FPDict* annotDict(const FPObj* annotation) {
  return annotation && annotation->type == kObjDict ? annotation->v.dict : nullptr;
}

FPName* fpAnnotGetSubtype(const FPObj* annotation) {
  const FPObj* subtype = fpDictFind(annotDict(annotation), "Subtype");
  return subtype && subtype->type == kObjName ? subtype->v.name : nullptr;
}

FPName* fpAnnotGetActionType(const FPObj* annotation) {
  FPDict* dict = annotDict(annotation);
  // A /Type that is present must be /Annot, and the subtype is then not looked at. Only an untyped
  // annotation has to prove itself a Link, and one without /Subtype returns null with no error set
  // here.
  if (const FPObj* type = fpDictFind(dict, "Type")) {
    if (type->type != kObjName || std::strcmp(type->v.name->text, "Annot") != 0) {
      trvSetError(kErrTypeCheck, "Not an annotation");
      return nullptr;
    }
  } else {
    FPName* subtype = fpAnnotGetSubtype(annotation);
    if (!subtype) return nullptr;
    if (std::strcmp(subtype->text, "Link") != 0) {
      trvSetError(kErrTypeCheck, "Not a link annotation");
      return nullptr;
    }
  }
  // /A wins over /Dest: with both present the kind comes from /A, even when its /S is missing and
  // the result is null.
  if (FPDict* action = fpDictFindDict(dict, "A")) {
    const FPObj* kind = fpDictFind(action, "S");
    return kind && kind->type == kObjName ? kind->v.name : nullptr;
  }
  // A bare /Dest has no action dictionary to name its kind, so the name is interned to give
  // callers the same type of result as /S.
  if (fpDictFind(dict, "Dest")) return fpNameIntern("GoTo");
  trvSetError(kErrSyntax, "Not a valid annot (no dest or action)");
  return nullptr;
}

namespace {

// `*length` is written only when bytes are returned, so callers must test the pointer before using
// the length.
const uint8_t* stringBytes(const FPObj* value, uint32_t* length) {
  if (!value || value->type != kObjString) return nullptr;
  *length = value->v.string->length;
  return value->v.string->bytes;
}

}  // namespace

const uint8_t* fpAnnotGetActionTarget(const FPObj* annotation, uint32_t* length) {
  FPDict* action = fpDictFindDict(annotDict(annotation), "A");
  // The entries decide here, not /S: a /URI that is present settles the result, and if it is no
  // string the answer is null without trying /F.
  if (const FPObj* uri = fpDictFind(action, "URI")) return stringBytes(uri, length);
  const FPObj* file = fpDictFind(action, "F");
  if (file && file->type == kObjDict) {
    const FPObj* name = fpDictFind(file->v.dict, "UF");
    // /UF is chosen by being present, so a /UF that is no string gives null even when /F holds
    // one.
    return stringBytes(name ? name : fpDictFind(file->v.dict, "F"), length);
  }
  return stringBytes(file, length);
}

// The /R array, else the /Rect one.
FPArray* rectArray(FPDict* dict) {
  // Reading and writing in place share this choice, so fpAnnotSetRect changes the same array that
  // fpAnnotGetRect reads.
  if (FPArray* legacy = fpDictFindArray(dict, "R")) return legacy;
  return fpDictFindArray(dict, "Rect");
}

int fpAnnotGetRect(const FPObj* annotation, FPRect* rect) {
  FPArray* array = rectArray(annotDict(annotation));
  // An array of another length is no rectangle at all: the writers give
  // such an annotation a new one.
  if (!array || fpRectFromArray(rect, array) == 0 || fpArrayCount(array) != 4) return 0;
  // Reached only when the conversion failed on an array of exactly four elements, which leaves a
  // non-number as the cause.
  return trvSetError(kErrSyntax, "The annotation's /Rect holds a non-number");
}

int fpAnnotSetRect(const FPObj* annotation, const FPRect* rect) {
  FPArray* array = rectArray(annotDict(annotation));
  if (!array) return trvSetError(kErrMissingKey, "/Rect Missing from dictionary");
  // The numbers are replaced inside the array found, so no new entry is made; fpAnnotPutRect is
  // the call for an annotation without a rectangle.
  return fpRectToArray(rect, array);
}

int fpAnnotPutRect(FPDoc*, const FPObj* annotation, const FPRect* rect) {
  return fpDictPutRect(annotDict(annotation), "Rect", rect);
}

int fpAnnotRemoveKey(const FPObj* annotation, const char* key) {
  fpDictRemoveEntry(annotDict(annotation), key);
  return 0;
}

int fpAnnotSetFlag(const FPObj* annotation, int value, const char* key) {
  const FPObj flag = fpObjMakeBool(value);
  return fpDictPutKey(annotDict(annotation), key, &flag);
}

int fpAnnotSetText(FPDoc* doc, const FPObj* annotation, const char* text, const char* key) {
  FPDict* dict = annotDict(annotation);
  // Removal is tested before the document, so a null text clears the key even with a null `doc`.
  // An empty text is not a removal: it is stored as a string of length 0.
  if (!text) return fpAnnotRemoveKey(annotation, key);
  if (!doc || !dict) return trvSetError(kErrTypeCheck, "Not an annot");
  FPSTRING* string = fpStringCreate(doc->mainChain, text, static_cast<uint32_t>(std::strlen(text)));
  if (!string) return trvGetError();
  const FPObj value = fpObjMakeString(string);
  return fpDictPutKey(dict, key, &value);
}

int fpAnnotSetTextW(FPDoc*, const FPObj* annotation, const char16_t* text, const char* key) {
  if (!text) return fpAnnotRemoveKey(annotation, key);
  return fpDictPutText(annotDict(annotation), key, text, nullptr);
}
