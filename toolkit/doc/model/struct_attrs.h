#pragma once
// Attributes of structure elements: their own /A dictionaries and those of
// their classes, by owner.
#include <cstdint>

#include "core/objects/object.h"

constexpr int32_t kMaxAttrDicts = 50;

// The element's /A dictionaries whose /O is the owner name (at most 50), in
// one process-wide array that the next call overwrites; the count in `*count`.
FPDict** fpTagGetAttrDicts(const FPObj* element, const char* owner, int32_t* count);

// For each class name of the element's /C, the class-map dictionary of that
// owner (fpTagClassGetAttr), in a second process-wide array of at most 50.
FPDict** fpTagGetClassAttrDicts(const FPObj* element, const char* owner, int32_t* count);

// The class-map dictionary of `className` (or the first of an array of
// them) whose /O is the owner name; null when none.
FPDict* fpTagClassGetAttr(FPDoc* doc, const char* className, const char* owner);

// The value of `key` in the element's own attribute dictionaries of the
// owner, else in its class attribute dictionaries, in order; with a wanted
// value only an equal value counts. Owned by the document; null when none.
FPObj* fpTagFindAttribute(const FPObj* element, const char* owner, const char* key, const FPObj* wanted);
FPObj* fpTagGetAttribute(const FPObj* element, const char* owner, const char* key);
