#pragma once
// The page map: the page numbers of a document's page dictionaries, for
// turning destinations into pages. There is one map for the whole process;
// callers build it for the document whose destinations they are about to
// resolve and free it when done.
#include <cstdint>

#include "core/objects/object.h"

// What fpPageMapFind answers for a page dictionary that is not a page of
// the mapped document.
constexpr int32_t kPageNotFound = -1;

// Frees a previous map and maps every page of `doc` in page order, numbered
// from 0. The map is sized from the document's pages and never written past
// them. 0, or error 4 "Page map" (no map is then kept). A null document or
// one without pages gets an empty map.
int fpDocBuildPageMap(FPDoc* doc);

// Frees the map; nothing when there is none.
void fpPageMapFree();

// The page number of a page dictionary object (or of a reference to one) of
// the mapped document; kPageNotFound for anything else, and before a map is
// built.
int32_t fpPageMapFind(const FPObj* pageDict);
