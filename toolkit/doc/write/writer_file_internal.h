#pragma once
// Writing a whole document as a new file: its beginning (header, Info
// stamps) and its end (one cross-reference section and the trailer). The
// save driver (doc/write/save.h) writes the objects between them.
#include "core/objects/object.h"

struct SerialisationInfo;

// Rebuilds a page tree that was edited, opens a writer on `path` (see
// fpWriterOpen), writes the header, stamps the
// Info dictionary (/ModDate now, "(Folvo)" added to /Creator; a document
// without Info gets one as a new object) and takes the cross-reference's
// entry count. Owned by the caller (fpWriterClose). Null with the open's
// error, 26 when the page tree was edited or the document is modified (the
// rebuild and the change-log entry are not available yet), or the Info
// dictionary's lookup or storage error.
SerialisationInfo* fpWriterBegin(const char* path, FPDoc* doc);

// Writes the cross-reference section of the objects written and the
// trailer (/Encrypt, /ID, /Info, /Root, /Size), then puts the file in place
// of its target (fpWriterCommit). 0 or the first error.
int fpWriterEnd(SerialisationInfo* writer);

// Puts "(Folvo)" at the end of the dictionary's /Creator text unless it is
// there already; the value becomes a UTF-16 (big-endian, with byte-order
// mark) text string. 0, or 4, or the name or string maker's error.
int fpInfoAddCreator(FPDict* info);
