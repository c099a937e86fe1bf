#pragma once
// A file of the CMap folder as a stream object of a document: the ToUnicode
// map of the fonts the editor converts.
#include "core/filters/stream_record.h"
#include "core/objects/object.h"

// A new stream object of the document over the file `name` of the CMap
// folder, read as it is (Length its size, no filter). Owned by the
// document. Null with error 6 for a name that is no plain file name, 5 with
// the path for a missing or empty file, or the object table's error.
FPStream* fpMakeCMapFileStream(FPDoc* doc, const char* name);
