/*
 * Converts between an FPRect and a four-element PDF array. Reading and writing share one side
 * order and refuse any other length; putting a rectangle in a dictionary builds a new array and
 * goes through the same writer.
 */
#include "doc/page/rect_array.h"

#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"

int fpRectFromArrayObj(FPRect* rect, const FPObj* object) {
  if (!object || object->type != kObjArray)
    return trvSetError(kErrTypeCheck, "Array required for fpRectFromArrayObj");
  return fpRectFromArray(rect, object->v.array);
}

int fpRectFromArray(FPRect* rect, FPArray* array) {
  if (fpArrayCount(array) != 4) return trvSetError(kErrSyntax, "Cannot convert array to rectangle");
  // Corners are not sorted: [100 200 50 20] gives left 100 and right 50.
  float* sides[4] = {&rect->left, &rect->bottom, &rect->right, &rect->top};
  int result = 0;
  for (int i = 0; i < 4; ++i) {
    *sides[i] = 0;
    // Or-ing merges different codes, so 12 and 35 would come back as 47: test the result only for
    // zero.
    result |= fpObjToReal(fpArrayGetObj(array, i), sides[i]);
  }
  return result;
}

int fpRectToArray(const FPRect* rect, FPArray* array) {
  if (fpArrayCount(array) != 4) return trvSetError(kErrSyntax, "Cannot convert array to rectangle");
  const float sides[4] = {rect->left, rect->bottom, rect->right, rect->top};
  for (int i = 0; i < 4; ++i) fpArrayPutObj(array, i, fpObjReal(sides[i]));
  return 0;
}

int fpDictPutRect(FPDict* dict, const char* key, const FPRect* rect) {
  if (!dict) return trvSetError(kErrInvalidArgument, "No dictionary for /%s", key);
  FPArray* array = fpArrayCreate(dict->owner, 4);
  if (!array) return trvGetError();
  // The key is put only once the array is filled, so a failure here leaves the dictionary
  // unchanged.
  if (int rc = fpRectToArray(rect, array)) return rc;
  const FPObj value = fpObjMakeArray(array);
  return fpDictPutKey(dict, key, &value);
}
