/*
 * Builds matrices from six numbers, taken from an array or popped from the operand stack. Both
 * readers fill a local array first, so a failure halfway never leaves a partly written matrix.
 */
#include "core/objects/matrix_object.h"

#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"

namespace {
FPMatrix fromValues(const float v[6]) { return {v[0], v[1], v[2], v[3], v[4], v[5]}; }
}  // namespace

int fpMatrixFromArray(FPMatrix* out, FPArray* array) {
  if (!array || array->count != 6) return trvSetError(kErrOutOfRange, "Matrix needs six numbers");
  float values[6];
  for (int i = 0; i < 6; ++i) {
    // Elements are taken in order: [1 0 0 1 50 20] puts 50 and 20 in the last two fields.
    FPObj* element = fpArrayGetObj(array, i);
    if (!element) return trvGetError();
    if (int rc = fpObjToReal(element, &values[i])) return rc;
  }
  *out = fromValues(values);
  return 0;
}

int fpOpStackPopMatrix(FPMatrix* out, FPDoc* doc) {
  float values[6];
  if (int rc = fpOpStackPopReals(doc, values, 6)) return rc;
  *out = fromValues(values);
  return 0;
}
