#pragma once
// Comparing object values.
#include "core/objects/object.h"

// Strict equality: two absent or null objects are equal, one absent object
// is not; types must match; composite records compare by identity, reals by
// value. Procedures, marks, stops, unrecognised tokens and loop marks are
// never equal.
int fpObjEqual(const FPObj* a, const FPObj* b);

// The interpreter's `eq`: as fpObjEqual, but strings compare by their bytes,
// marks of one kind, stops and unrecognised tokens are equal among
// themselves, procedures by identity, a name equals a string of the same
// text, and an integer equals a real that truncates to it.
int fpObjEqualAsEq(const FPObj* a, const FPObj* b);
