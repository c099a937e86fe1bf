#pragma once
// The subroutines and charstrings of Type 1 programs read an entry at a
// time rather than a token at a time through the interpreter: most of a
// program is these entries.
#include "core/objects/object.h"

// The interpreter's entry reader (core/parser/interp.h) for Type 1
// programs. From the window of decoded bytes of `file` it takes, one after
// another, entries of the shape `dup i n RD <n bytes> NP` (a subroutine put
// into the array on top of the operand stack) or `/name n RD <n bytes> ND`
// (a charstring defined in the current dictionary), where RD is whatever
// word the program defined as {string currentfile exch readstring pop} and
// NP or ND one defined as put or def after no-op words ({noaccess put}).
// The first entry of another shape (other words, other spacing, a comment,
// a redefined word), or not wholly in the window, and the rest of the
// program are left to the interpreter. 0, or the error that running the
// entries would have given (the budget's, or no memory).
int fpType1ReadEntries(FPDoc* doc, FPStream* file);
