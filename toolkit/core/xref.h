#pragma once
// The document's object directory, as far as the object loader needs it.
#include "core/object.h"

struct FPXref;

// The absolute file offset where object `key` starts (header offset plus the
// entry's offset), or 0 when the number has no entry, the entry is free, its
// generation differs, or the document has no cross-reference.
long fpDocGetObjOffset(FPDoc* doc, FPObjKey key);

// A key for a new object of the document. Until the document has a
// cross-reference, the number after the highest one stored, generation 0.
// 0 with error 28 "Too many index entries" when no number is left.
FPObjKey fpDocNewObjNum(FPDoc* doc);

// Records `key` as the document's /Encrypt dictionary, which the writer names
// in the trailer it writes. A null record is ignored.
void fpXrefSetEncrypt(FPXref* xref, FPObjKey key);
