#pragma once
// Pieces shared by the cross-reference reader's files; not for other callers.
#include <cstdint>

#include "core/parser/xref.h"

struct FPFeed;

// The record's entry for `number` among its sorted entries, or null.
FPXrefEntry* xrefFindSorted(FPXref* xref, int32_t number);

// An entry with its key made from the number and generation.
FPXrefEntry xrefMakeEntry(int32_t number, uint16_t generation, uint8_t inUse, long offset);

// Appends an entry (growing the array when full). 0, or 4 without memory.
int xrefAppend(FPXref* xref, int32_t number, uint16_t generation, uint8_t inUse, long offset);

// Sorts the entries appended since the last call by number, keeps the first
// of equal numbers, and merges them into the sorted entries.
void xrefSortSection(FPXref* xref);

// A record with room for `capacity` entries (at least 1), from the main
// chain, installed in the document. Null with error 4.
FPXref* xrefNew(FPDoc* doc, int64_t capacity);

// The offset that the last startxref near the file's end gives (counted from
// the header), or 0 when none is found.
long findStartxref(FPFeed* feed);

// Positions the feed at the "trailer" keyword among the last 1,024 bytes of
// the file. 0, or error 14 "Bad trailer section" (4 without memory).
int findTrailerAtEnd(FPFeed* feed);

// 1 when an object starts at absolute `offset` whose dictionary names
// /XRef: a cross-reference stream.
bool xrefStreamAt(FPFeed* feed, long offset);

// Reads the table at `offset` (counted from the header) into the record,
// rebuilding the directory from the whole file when it is no table. 0 or the
// error code.
int readXrefTable(FPDoc* doc, long offset);

// Rebuilds the directory by scanning every line of the file for object
// headers; offsets become absolute and the document's header offset 0.
// Ends the /Prev chain. 0, or 4 without memory.
int rescanDamagedFile(FPDoc* doc);

// The size of the file under the feed.
long xrefFileLength(FPFeed* feed);

// 1 when `text` begins with `prefix`.
int xrefStartsWith(const char* text, const char* prefix);
