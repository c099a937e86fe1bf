#pragma once
// The change log in the catalog's private /Folvo dictionary: /Changes holds
// one entry per editing session (change id = position + 1) naming the user,
// the date and the pages changed. `changes` arguments are the /Changes
// array; entry indexes count from 0.
#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"

// The /Changes array of the private dictionary, owned by the document; null
// when there is none (no error).
FPArray* fpDocGetChanges(FPDoc* doc);

// Records this session's changed pages in its entry (change id - 1): the
// array is made or extended with nulls as needed; a missing entry becomes a
// new indirect dictionary with /ModDate now and /User the engine's user
// name; its /Pages text gains the loaded pages that are modified. 0, the
// current error when there is no catalog or private dictionary (24 when
// none is set), 19 for a change id outside the log's range, or error 4
// (tag "fpDocAddChangeInfo").
int fpDocAddChangeInfo(FPDoc* doc);

// The page numbers (from 0) of a /Pages text such as "1-3,5", in text
// order, as a new heap array (tag "makeArrayFromChangeList", freed by the
// caller) with their count in `*countOut`. Numbers are kept within 1 to
// `pageCount` (a range is cut at its ends, numbers outside are dropped), so
// a text cannot ask for more than the document's pages. Null with count 0
// for a text without pages (no error), or with error 4.
int32_t* makeArrayFromChangeList(const char* text, int32_t pageCount, int32_t* countOut);

// Puts into `entry` the /Pages text of the listed pages (from 0) merged with
// the loaded pages that are modified, ascending and each once, as runs
// "a-b" and single pages "a" (counted from 1) joined by commas. Nothing is
// put when the result is empty. 0, or the put's or allocation's error 4.
int fpDocWritePagesList(FPDoc* doc, FPDict* entry, const int32_t* pages, int32_t count);

// The value under `key` in entry `index` when the entry is a dictionary and
// the value has `type` (any type for kObjNull); owned by the document. Null
// otherwise (no error).
FPObj* fpDocGetChangeEntryValue(FPArray* changes, int32_t index, const char* key, uint8_t type);

// The entry's /User into `buffer` of `size` bytes, cut to fit and
// terminated: "(unknown)" for an empty name, an empty text without one.
void fpDocGetChangeUser(char* buffer, std::size_t size, FPArray* changes, int32_t index);

// The entry's /ModDate formatted for display ("%c"), cut to fit `size`
// bytes; an empty text without one.
void fpDocGetChangeDate(char* buffer, std::size_t size, FPArray* changes, int32_t index);

// The entry's string under `key` into `buffer` of `size` bytes (at least 5):
// a value of `size` bytes or more is cut to size - 4 bytes followed by
// "...". Returns the value's length, or size - 4 for a cut value; 0 without
// such a string or for a smaller buffer.
int32_t fpDocGetChangeString(char* buffer, int32_t size, FPArray* changes, int32_t index, const char* key);
