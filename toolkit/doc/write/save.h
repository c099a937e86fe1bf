#pragma once
// Saving a document: the save driver prepares the document and writes it
// whole as a new file that replaces the target only once it is complete.
#include "core/objects/object.h"

// Saves `doc` to `path` (which may be the file the document was opened from).
// `dropParsed` drops each page's display list once its content is written;
// `writeOnly` skips every preparation step and the progress texts;
// `intermediate` (or the engine's intermediate-save flag) marks an autosave,
// extraction or partial save that leaves the document's modified state alone.
// 0, or the first error: the target is then as it was before the call. Errors:
// 24 for a null path or document, the /Encrypt dictionary's, a preparation
// step's (26 for work whose writer is not available yet), the writer's, an
// object's loading error (a free or deleted entry is no object and is left
// out), 31 when the user cancels through the progress bar, 22 for a failed
// write (a full disk), 16 when the file cannot be put in place.
int fpDocSave(const char* path, FPDoc* doc, int dropParsed, int writeOnly, int intermediate);
