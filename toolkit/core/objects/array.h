#pragma once
// Arrays owned by a document: the record and its element block come from the
// document's main chain, or from a shorter-lived chain of the document's.
#include <cstdint>

#include "core/objects/object.h"

// The most elements an array record may hold.
constexpr int32_t kArrayMaxCount = 1 << 24;

// An array of `count` null elements in the document's main chain. Null with
// error 19 for a negative count or one above kArrayMaxCount, 4 without memory.
FPArray* fpArrayCreate(FPDoc* doc, int32_t count);

// fpArrayCreate with the record and its elements from `chain` (a page's
// chain, say), which they last as long as. Arrays that must outlive the
// chain are copied out of it (core/parser/value_keep.h).
FPArray* fpArrayCreateInChain(FPDoc* doc, TRVChain* chain, int32_t count);

// Appends a copy of `object`; a full element block is replaced by a larger
// one from the main chain. 0, or 19 at kArrayMaxCount, or 4 without memory.
int fpArrayAppend(FPArray* array, const FPObj* object);

// The element at `index`, a reference resolved through the owning document
// (the loaded object, valid while it stays loaded). Null with error 19
// "Array index '%d'" outside 0..count-1, or with the loader's error.
FPObj* fpArrayGetObj(FPArray* array, int32_t index);

// Stores a copy of `object` at `index`: 0, or error 19 "Array index '%d'".
int fpArrayPutObj(FPArray* array, int32_t index, const FPObj* object);

// Removes the element at `index`, moving the rest down: 0, or error 19
// "array delete" for an index outside the array.
int fpArrayDelete(FPArray* array, int32_t index);

// The element count; 0 for a null array.
int32_t fpArrayCount(const FPArray* array);

// The count of a plain array object (type 7) after clearing the error
// status; any other object gives error 35 "Not an array" and 0.
int32_t fpObjArrayCount(const FPObj* object);

// fpArrayGetObj on an array object's record, or the shared null object
// (never null) when that fails or the object is no array.
FPObj* fpObjArrayGet(const FPObj* object, int32_t index);
