/*
 * Reads and writes the /Border and /C arrays of an annotation dictionary. The getters fall back to
 * defaults when the entry is absent; the setters change an existing array in place where they can
 * and otherwise make one owned by the dictionary's document. A border's third element is its
 * width, and a fourth element marks it as dashed.
 */
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_internal.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"

namespace {

constexpr float kDash = 3;

// The dash array [3] of a dashed border.
int appendDash(FPDoc* doc, FPArray* border) {
  // The dash is an array nested in the border array: a dashed border of width 2 becomes [0 0 2
  // [3]].
  FPArray* dash = fpArrayCreate(doc, 0);
  if (!dash || fpArrayAppend(dash, fpObjInt(static_cast<int32_t>(kDash)))) return trvGetError();
  const FPObj value = fpObjMakeArray(dash);
  return fpArrayAppend(border, &value);
}

}  // namespace

// Without /Border the result is width 1, not dashed. A third element that is no number leaves the
// width at 1, and a real one is converted to an integer. [0 0 2 [3]] gives width 2 and dashed 1.
int fpAnnotGetBorderWidth(const FPObj* annotation, int32_t* width, int* dashed) {
  FPDict* dict = annotDict(annotation);
  if (!dict) return trvSetError(kErrTypeCheck, "Not an annot");
  *width = 1;
  *dashed = 0;
  FPArray* border = fpDictFindArray(dict, "Border");
  if (!border) return 0;
  const FPObj* value = fpArrayCount(border) > 2 ? fpArrayGetObj(border, 2) : nullptr;
  if (value && (value->type == kObjInt || value->type == kObjReal)) *width = fpObjToInt(value);
  *dashed = fpArrayCount(border) == 4;
  return 0;
}

int fpAnnotSetBorderWidth(const FPObj* annotation, int32_t width, int dashed) {
  FPDict* dict = annotDict(annotation);
  if (!dict) return trvSetError(kErrTypeCheck, "fpAnnotSetBorderWidth: Not an annot");
  FPArray* border = fpDictFindArray(dict, "Border");
  if (!border && !(border = fpArrayCreate(dict->owner, 3))) return trvGetError();
  // Pads a new or short array with zeros, so that elements 0 to 2 exist before they are
  // overwritten.
  while (fpArrayCount(border) < 3) {
    if (fpArrayAppend(border, fpObjInt(0))) return trvGetError();
  }
  const int32_t values[] = {0, 0, width};
  for (int32_t i = 0; i < 3; ++i) {
    if (int rc = fpArrayPutObj(border, i, fpObjInt(values[i]))) return rc;
  }
  // The dash is appended only to exactly three elements and removed only from exactly four, so a
  // border that is already dashed keeps its own dash pattern when `dashed` is set again.
  if (dashed && fpArrayCount(border) == 3) {
    if (int rc = appendDash(dict->owner, border)) return rc;
  } else if (!dashed && fpArrayCount(border) == 4) {
    if (int rc = fpArrayDelete(border, 3)) return rc;
  }
  // A border array made above becomes part of the annotation only here; a failure before this
  // leaves the dictionary without /Border.
  const FPObj value = fpObjMakeArray(border);
  return fpDictPutLink(dict, "Border", &value);
}

// The outputs are set to black first, so an annotation without /C reads as black with result 0. An
// array of fewer than three elements is a syntax error, and the outputs stay black.
int fpAnnotGetColour(const FPObj* annotation, float* r, float* g, float* b) {
  *r = *g = *b = 0;
  FPArray* colour = fpDictFindArray(annotDict(annotation), "C");
  if (!colour) return 0;
  if (fpArrayCount(colour) < 3) return trvSetError(kErrSyntax, "Array too short for annot colour");
  *r = fpObjToFloat(fpArrayGetObj(colour, 0));
  *g = fpObjToFloat(fpArrayGetObj(colour, 1));
  *b = fpObjToFloat(fpArrayGetObj(colour, 2));
  return 0;
}

int fpAnnotSetColour(const FPObj* annotation, float r, float g, float b) {
  FPDict* dict = annotDict(annotation);
  if (!dict) return trvSetError(kErrTypeCheck, "Not an annot");
  FPArray* colour = fpDictFindArray(dict, "C");
  // An array too short to hold three components is replaced by a new one instead of being
  // extended.
  if (!colour || fpArrayCount(colour) < 3) {
    if (!(colour = fpArrayCreate(dict->owner, 3))) return trvGetError();
    const FPObj value = fpObjMakeArray(colour);
    if (int rc = fpDictPutKey(dict, "C", &value)) return rc;
  }
  const float components[] = {r, g, b};
  for (int32_t i = 0; i < 3; ++i) {
    if (int rc = fpArrayPutObj(colour, i, fpObjReal(components[i]))) return rc;
  }
  return 0;
}
