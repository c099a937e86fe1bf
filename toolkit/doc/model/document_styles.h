#pragma once
// The editing engine's bookkeeping on a document: named styles, anonymous
// style dictionaries, the caret and the layout flag.
#include <cstdint>

#include "core/objects/dict.h"
#include "core/objects/document_record.h"

// The style dictionary stored under `name`, owned by the document; null
// when there is none.
FPDict* fpDocGetStyle(FPDoc* doc, const char* name);

// A new array (tag "getStyles", freed by the caller) of the style
// dictionaries of `styles` that have no /Parent, in key order, their count
// in `*count`; null (count 0) when there are none, or with error 4.
FPDict** getStyles(FPDict* styles, int32_t* count);
FPDict** fpDocGetStyles(FPDoc* doc, int32_t* count);

// Tidies every style of the document (styleDropRedundantKeys).
void fpDocTidyStyles(FPDoc* doc);

// Removes from a style with a parent the entries (at most 100) whose values
// equal those the parent holds itself (numbers within 0.01, strings by
// their bytes). Always 0.
int styleDropRedundantKeys(const char* name, FPObj* style);

// The anonymous dictionaries: their count, where the walk starts, and the
// walk, which calls `visit` ("AnonDict", the dictionary object, user) for
// each from the start (from 0 when the start is not below the count). 0, or
// the error status's code when a visit stops it.
int32_t fpDocAnonDictCount(FPDoc* doc);
void fpDocSetAnonDictStart(FPDoc* doc, int32_t index);
int fpDocForEachAnonDict(FPDoc* doc, FPDictVisit visit, void* user);

// The editing engine's caret: a reference and a position.
void fpDocSetCaretInfo(FPDoc* doc, int32_t reference, int32_t position);
int32_t fpDocGetCaretInfo(FPDoc* doc, int32_t* position);

// When `preference` equals the layout flag, the flag becomes its negation
// and every galley line of every loaded page is marked for a new layout.
void fpDocSyncLayoutFlag(FPDoc* doc, int preference);
