#pragma once
// Opening a PDF document from a file and closing it again.
#include "core/document_record.h"

// Opens the PDF file at `path` (UTF-8, any length; null: the application's
// current document): finds the header within the first 50 lines, reads the
// cross-reference and trailer, sets up decryption, loads the catalog and
// makes the control font (doc->controlFont).
// Owned by the caller (fpDocClose). Null with the error status set: 14 "Not a
// PDF document - '%s'", 35 "Catalogue " when /Root is no dictionary, the file
// feed's, cross-reference reader's, security set-up's or loader's errors, 4
// without memory.
FPDoc* fpDocOpen(const char* path);

// Closes the document and frees everything it owns. Always 0; null is ignored.
int fpDocClose(FPDoc* doc);

// Finds "%PDF-" among the first 50 non-blank lines of the document's file
// and sets the header offset (its byte position) and the version. 0, or error
// 14 "Not a PDF document - '%s'" with the file name.
int fpDocReadHeader(FPDoc* doc);
