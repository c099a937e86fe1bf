#pragma once
// Building a CMap record: what the CMap operators call while its text runs.
#include "fonts/cmap/cmap.h"

// A new empty CMap (tag "CMap") of `doc` with `dict` as its dictionary, its
// entry buffer and its block chain; owned by the caller. Null with error 4
// when memory runs out (nothing partial is kept).
CMap* cmapCreate(FPDoc* doc, FPDict* dict);

// Appends a codespace range of codes of `bytes` bytes: 0, or error 28 "Max code space ranges exceeded
// [%d]" when kCMapMaxRanges are held already (the range is not added).
int cmapAddRange(CMap* cmap, uint32_t low, uint32_t high, int bytes);

// Appends a mapping entry: 0, or error 28 "Too many CMap entries" at
// kCMapMaxEntries, or 4 without memory.
int cmapAddEntry(CMap* cmap, const FPCMapEntry& entry);

// A copy in the document's main chain of a destination string, counted
// against the CMap's kCMapMaxStringBytes: null with error 28 "CMap
// destinations exceed %zu bytes" past it, or 4 without memory.
FPSTRING* cmapCopyDestination(CMap* cmap, const FPSTRING* destination);

// Opens a range block: the document's current chain is saved (by the
// outermost block, should blocks be begun inside one another) and the
// CMap's chain becomes current.
void cmapOpenBlock(CMap* cmap);

// Ends a range block; ending the outermost one resets the CMap's chain and
// makes the saved chain current again, so the strings of an outer block
// outlive an inner one. Nothing when no block is open.
void cmapCloseBlock(CMap* cmap);

// The code of a CMap string: its bytes as a big-endian number. Codes are 1
// to kCMapMaxCodeBytes bytes: 0, or error 35 "CMap code must be 1 to 4
// bytes" (also for a string of no bytes).
int cmapCodeOfString(const FPSTRING* string, uint32_t* code);
