#pragma once
// The document's Info dictionary, and turning text into objects.
#include <cstdint>

#include "core/objects/document_record.h"

// The Info dictionary object, owned by the document; made (a new indirect
// object) when the trailer names none. Null with the loader's error when it
// cannot be loaded (the document's file is rewound when the failed load left
// it at its end).
FPObj* fpDocGetInfo(FPDoc* doc);

// A new istr (freed by the caller) of Info entry `key`, its length in bytes
// (two per unit, terminator not counted) in `*length` when not null. A value
// written "<hex digits>" gives one unit per pair of digits up to the first
// other character (tag "hex info string"); any other string is read as a
// PDF text string. Null with error 35 "Not a string" for another value,
// the loader's error for a missing Info, error 34 for a missing key, or 4.
char16_t* fpDocGetInfoString(FPDoc* doc, const char* key, uint32_t* length);

// Puts each given text as a PDF text string under /Title, /Subject, /Author
// and /Keywords, stopping at the first failure, then marks the document
// modified. 0, error 3 "Unable to add to info dict" without a document or
// Info dictionary, or the failing put's error.
int fpDocSetInfoStrings(FPDoc* doc, const char16_t* title, const char16_t* subject, const char16_t* author,
                        const char16_t* keywords);
// The same from UTF-8 texts, as the Document Properties dialog writes them.
int fpDocSetInfo(FPDoc* doc, const char* title, const char* subject, const char* author, const char* keywords);

// Resets the Info of a document made from the blank template: `creator`
// under /Creator and /Producer, /CreationDate now, `author` (when given)
// under /Author as a UTF-16 text string (else /Author removed), and /Title,
// /Subject, /Keywords, /ModDate and /Trapped removed. 0, error 3 "Unable to
// add to info dict", or the failing put's error.
int fpDocResetInfo(FPDoc* doc, const char* creator, const char16_t* author);

// Runs `text` through the interpreter and pops the object it leaves into
// `*result` (owned by the document) when its type is `type`. 0, error 35
// "Wrong type returned from '%s'", the run's error, or the pop's error 21.
int fpDocEvalString(FPDoc* doc, const char* text, FPObj* result, uint8_t type);
