#pragma once
// PDF string records: literal or hexadecimal bytes with a length, made in a
// chain (the document's current chain) or, without one, on the heap.
#include <cstdint>

#include "core/objects/object.h"

// A literal string holding a copy of `length` bytes (a terminator follows
// them, not counted). From `chain`, else from the heap (tag "FPSTRING", freed
// by the caller with free). A length above kStringMaxLength gives error 19
// "String too large" and null; error 4 when memory runs out.
FPSTRING* fpStringCreate(TRVChain* chain, const void* bytes, uint32_t length);

// A literal string of `length` bytes, zero-filled, else as fpStringCreate.
FPSTRING* fpStringAlloc(TRVChain* chain, uint32_t length);

// A hexadecimal string from `count` hex digits (white space already
// removed): each pair gives one byte, high digit first; a character that is
// no hex digit counts as -1; an odd last digit is the high half of a last
// byte. Errors as fpStringCreate.
FPSTRING* fpHexStringCreate(TRVChain* chain, const char* digits, uint32_t count);

// A new istr (freed by the caller with free) of the string's bytes: UTF-16
// when they start with a byte-order mark, else one unit per byte. Null with
// error 4 "fpString2ichar".
char16_t* fpString2ichar(const FPSTRING* string);
