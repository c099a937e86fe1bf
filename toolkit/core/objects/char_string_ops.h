#pragma once
// Copies of FPCharString records and their codes as istr text.
#include <cstddef>
#include <cstdint>

#include "core/base/chain.h"
#include "core/objects/char_string.h"

// A copy of the whole record, from `chain` when given (freed with the chain),
// else from the heap for the caller to free. Null for a null record, or null
// with error 4 when memory runs out.
FPCharString* fpCharStringChainCopy(const FPCharString* charString, TRVChain* chain);

// Copies the whole record into `dst` (room for fpCharStringSize of its count);
// returns the bytes copied.
std::size_t fpCharStringCopy(FPCharString* dst, const FPCharString* charString);

// Copies `n` entries; returns the bytes copied.
std::size_t fpCharStringCopyEntries(FPCharEntry* dst, const FPCharEntry* src, int32_t n);

// A new istr of the record's codes, one unit per entry (code 0 becomes a space),
// from `chain` when given, else from the heap for the caller to free. Null for a
// null record, or null with error 4 "istrdupcs".
char16_t* istrdupcs(const FPCharString* charString, TRVChain* chain);
