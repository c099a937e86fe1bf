#pragma once
// The CMaps a document's fonts read, kept per document by where they come
// from (a CMap file's name, a CMap stream's object), so that a thousand
// fonts naming one CMap read it once, not a thousand times. A CMap taken
// from the shelf is shared: its holders never change it, and each drops its
// hold with fpCMapFree.
#include "fonts/cmap/cmap.h"

struct FPStream;

// The CMap of the file `name` (fpCMapLoadFile) for a font of `doc`: a new
// hold on the record read first, or null with the load's error. A failed
// file is tried again (its cost is an open); while a CMap is being built
// (usecmap) the shelf is passed by.
CMap* fpCMapShelfFile(FPDoc* doc, const char* name);

// The CMap of a CMap stream (fpCMapReadStream) for a font of `doc`: a new
// hold on the record read first. A stream stored as an object is read once
// per record, also when it fails (null, with error 14 "CMap stream [%d %d]
// could not be read" the second time); a direct stream is read every time.
CMap* fpCMapShelfStream(FPDoc* doc, FPStream* stream);

// Drops the shelf's holds and the shelf (document close). Null is ignored.
void fpCMapShelfFree(FPDoc* doc);
