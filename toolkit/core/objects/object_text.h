#pragma once
// Printable forms of objects, for messages and traces.
#include "core/objects/object.h"

// A new text (freed by the caller with free) describing the object: names
// "/%s", strings with non-printing bytes as "/%03o" (at most 253 characters),
// reals with six decimals, arrays "[ a b ...]" cut with " ..." near 251
// characters, markers such as "<<dict>>" or "<null>". Null with error 4.
char* fpObjToString(const FPObj* object);

// A short description in one shared buffer, valid until the next call:
// "[NULL]" for a null pointer, "<<dict>> 12 0 R" for a stored dictionary,
// strings in parentheses cut after about 100 characters, "array exec [3]" for
// a procedure of three elements, and so on.
const char* fpObjShortText(const FPObj* object);
