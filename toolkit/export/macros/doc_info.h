#pragma once
// One entry of a document's information dictionary as its bytes.
struct FPDoc;

// Copies at most size - 1 bytes of the string entry `key` and a zero into
// `buffer`: the length; 0 with an empty buffer when the document has no
// information dictionary; -1 when the entry is missing or no string.
int docInfoGetString(FPDoc* pdf, const char* key, char* buffer, int size);
