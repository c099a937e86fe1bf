#pragma once
// Text entries of dictionaries (titles, note contents, thread information)
// as PDF text strings: a text is compared with what the entry holds, so an
// unchanged entry keeps its bytes as the file had them.
#include "core/objects/object.h"

// A new 16-bit text (freed by the caller) of the string under `key`, read
// as a PDF text string (UTF-16 with a byte-order mark, else PDFDocEncoding).
// Null when the dictionary is null or the key holds no string (no error),
// or with error 4.
char16_t* fpDictGetText(FPDict* dict, const char* key);

// Puts `text` under `key` as a UTF-16 text string (istrToPDFText) unless
// the entry already holds a string of that same text; `*changed` (when not
// null) says whether it was written. 0, or error 24 for a null dictionary
// or text, or the string's or the put's error.
int fpDictPutText(FPDict* dict, const char* key, const char16_t* text, int* changed);
