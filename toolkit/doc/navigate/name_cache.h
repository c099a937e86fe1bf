#pragma once
// Names looked up in the catalog's name trees, kept per document: a link's
// named destination is searched in its tree once and answered from memory
// after. What was kept is forgotten as soon as any object of the document
// is stored or unloaded, or its directory rebuilt (FPDoc::objectChanges),
// since the tree's nodes or values may then be others.
#include <cstdint>

#include "core/objects/object.h"

struct NameCache;

// The value kept for `key` (`length` bytes) of the tree `treeName`, or
// null when none is kept.
FPObj* nameCacheFind(FPDoc* doc, const char* treeName, const char* key, uint32_t length);

// Keeps `value` (owned by the document) for the key; nothing without memory.
void nameCacheKeep(FPDoc* doc, const char* treeName, const char* key, uint32_t length, FPObj* value);

// Frees the document's kept names (its close calls it).
void nameCacheFree(FPDoc* doc);
