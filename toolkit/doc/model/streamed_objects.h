#pragma once
// Files whose cross-reference names streams (a cross-reference stream, or a
// classic table whose trailer names /XRefStm, as hybrid files do) may keep
// objects only in object streams, which are not read. Such a file opens only
// when nothing it needs lives there: opened without those objects it would
// miss pages or its outline, and a save would write the loss over it.
#include "core/objects/object.h"

// For a file whose cross-reference names streams, walks every object reached
// from the trailer; one without an entry in use (after one rebuild of the
// directory from the file's object headers) refuses the file. 0 (at once for
// other files), error 14 "Cross-reference streams and object streams are not
// read", or 4 without memory.
int fpDocCheckStreamedObjects(FPDoc* doc);
