#pragma once
// Values that operators keep: stored by name (def), put into an array or a
// dictionary, or gathered into a new one. What is kept lives as long as the
// dictionary or array that keeps it, in the document's main chain; it may
// not point into memory that goes sooner. Files are never kept (a decrypted
// font file goes with its program). Strings and arrays that a read makes in
// a chain of its own (a page's, a CMap mapping block's) are copied into the
// main chain before they are kept, and so are the dictionaries holding them.
#include "core/objects/object.h"

// How deep arrays and dictionaries inside a kept value may go.
constexpr int kKeepDepthLimit = 32;

// 0, or error 35 "A file cannot be kept in an array or dictionary".
int fpObjCheckKeepable(const FPObj* value);

// Stores into `*slot` the value as it may be kept: `value` itself while the
// read makes its values in the main chain, else a copy made there (strings,
// arrays and dictionaries inside it copied too), each element copied a unit
// of work of the running budget. 0; error 35 for a file; error 28 "Value
// nested too deep to keep" past kKeepDepthLimit levels (a value holding
// itself); 4 without memory. `*slot` is unchanged on failure.
int fpObjKeep(FPDoc* doc, const FPObj* value, FPObj* slot);

// fpDictPut of `value` as fpObjKeep makes it: 0 or the error code.
int fpDictPutKept(FPDoc* doc, FPDict* dict, FPName* key, const FPObj* value);
