/*
 * Keeps growable arrays of object values in chain memory. Creation makes count and capacity equal,
 * appending moves the elements to a larger block once the two meet, and reading follows a
 * reference through the owning document. The functions that take an FPObj check that it holds an
 * array before they use its record.
 */
#include "core/objects/array.h"

#include <cstring>

#include "core/base/chain.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"

namespace {

// At least one element is allocated, so an empty array still gets a block and null can only mean
// that the allocation failed.
FPObj* newElementBlock(TRVChain* chain, int32_t capacity) {
  std::size_t size = static_cast<std::size_t>(capacity > 0 ? capacity : 1) * sizeof(FPObj);
  auto* elements = static_cast<FPObj*>(trvChainAllocr(chain, size));
  if (elements) std::memset(elements, 0, size);
  return elements;
}

bool inRange(const FPArray* array, int32_t index) { return index >= 0 && index < array->count; }

}  // namespace

FPArray* fpArrayCreate(FPDoc* doc, int32_t count) { return fpArrayCreateInChain(doc, doc->mainChain, count); }

FPArray* fpArrayCreateInChain(FPDoc* doc, TRVChain* chain, int32_t count) {
  if (count < 0 || count > kArrayMaxCount) {
    trvSetError(kErrOutOfRange, "Array size %d", count);
    return nullptr;
  }
  auto* array = static_cast<FPArray*>(trvChainAllocr(chain, sizeof(FPArray)));
  if (!array) return nullptr;
  FPObj* elements = newElementBlock(chain, count);
  if (!elements) return nullptr;
  *array = {doc, 0, count, count, 0, elements};
  return array;
}

int fpArrayAppend(FPArray* array, const FPObj* object) {
  if (array->count == array->capacity) {
    if (array->capacity >= kArrayMaxCount) return trvSetError(kErrOutOfRange, "Array size %d", array->capacity);
    // Grow geometrically: the old blocks stay in the chain until it goes, so
    // growing by a constant would cost memory quadratic in the count.
    int32_t grown = array->capacity + (array->capacity > 4 ? array->capacity : 4);
    // Capacity runs 0, 4, 8, 16 for an array made empty, and 5, 10, 20 for one made with 5; the
    // last step is cut to the limit.
    if (grown > kArrayMaxCount) grown = kArrayMaxCount;
    FPObj* elements = newElementBlock(array->owner->mainChain, grown);
    if (!elements) return trvGetError();
    if (array->count) std::memcpy(elements, array->elements, static_cast<std::size_t>(array->count) * sizeof(FPObj));
    array->elements = elements;
    array->capacity = grown;
  }
  // `object` may point into this same array even when it has just grown, because the replaced
  // block keeps its contents.
  array->elements[array->count++] = *object;
  return 0;
}

// A direct element is returned as a pointer into the block, so after an append that grows the
// array it refers to the old copy.
FPObj* fpArrayGetObj(FPArray* array, int32_t index) {
  if (!inRange(array, index)) {
    trvSetError(kErrOutOfRange, "Array index '%d'", index);
    return nullptr;
  }
  FPObj* element = &array->elements[index];
  if (element->type == kObjRef) return fpDocGetObj(array->owner, element->v.key);
  return element;
}

int fpArrayPutObj(FPArray* array, int32_t index, const FPObj* object) {
  if (!inRange(array, index)) return trvSetError(kErrOutOfRange, "Array index '%d'", index);
  array->elements[index] = *object;
  return 0;
}

int fpArrayDelete(FPArray* array, int32_t index) {
  if (!inRange(array, index)) return trvSetError(kErrOutOfRange, "array delete");
  // The ranges overlap, hence memmove. With 5 elements, deleting index 1 moves 3 of them; deleting
  // the last moves none.
  std::memmove(&array->elements[index], &array->elements[index + 1],
               static_cast<std::size_t>(array->count - index - 1) * sizeof(FPObj));
  --array->count;
  return 0;
}

int32_t fpArrayCount(const FPArray* array) { return array ? array->count : 0; }

int32_t fpObjArrayCount(const FPObj* object) {
  // Cleared first so that a caller can tell an empty array from a failure, as both return 0.
  trvClearError();
  if (!object || object->type != kObjArray) {
    trvSetError(kErrTypeCheck, "Not an array");
    return 0;
  }
  return object->v.array->count;
}

FPObj* fpObjArrayGet(const FPObj* object, int32_t index) {
  FPObj* element = nullptr;
  if (object && object->type == kObjArray) element = fpArrayGetObj(object->v.array, index);
  return element ? element : fpObjNull();
}
