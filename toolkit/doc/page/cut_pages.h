#pragma once
// Pages of a file cut short (fpXrefIsCutShort): the content streams their
// /Contents names that went with the cut are dropped, so that the pages
// name only what the file holds and a save writes what other readers take.
#include "core/objects/document_record.h"

// For each page among the document's page references: a /Contents that
// names an object that does not load (or reads as null) is removed, and so
// are such elements of a /Contents array. 0, or 4 without memory.
int fpDocDropLostContents(FPDoc* doc);
