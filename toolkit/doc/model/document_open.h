#pragma once
// Opening a PDF document from a file and closing it again.
#include "core/objects/document_record.h"

// Opens the PDF file at `path` (UTF-8, any length; null: the application's
// current document): finds the header within the first 50 lines, reads the
// cross-reference and trailer, sets up decryption, loads the catalog, the
// page references from the page tree and the structure information, and
// starts the editing session (the control font in doc->controlFont, styles,
// selection, change id). Owned by the
// caller (fpDocClose). Null with the error status set: 14 "Not a PDF
// document - '%s'", 35 "Catalogue " when /Root is no dictionary, the file
// feed's, cross-reference reader's, security set-up's, loader's, page tree's
// or structure tree's errors, 4 without memory.
FPDoc* fpDocOpen(const char* path);

// Closes the document and frees everything it owns: its pages (changes not
// saved are dropped), the documents it took pages from, the pages it
// borrowed, its autosave copy and temporary files (deleted), its structure
// information and selection. Any record from fpDocAllocate may be closed
// here. Always 0; null is ignored.
int fpDocClose(FPDoc* doc);

// Finds "%PDF-" among the first 50 non-blank lines of the document's file
// and sets the header offset (its byte position) and the version. 0, or error
// 14 "Not a PDF document - '%s'" with the file name.
int fpDocReadHeader(FPDoc* doc);

// For a file without "%PDF-" (some writers leave it out, and other readers
// read such files): when an object header ("<number> <generation> obj")
// stands among its first 50 non-blank lines, the file is read from its
// start (header offset 0, version 1.4) and the repair noted; 0, or error 14
// "Not a PDF document - '%s'" (fpDocNotPdf) when none does.
int fpDocReadHeaderless(FPDoc* doc);

// Sets error 14 "Not a PDF document - '%s'" with the document's file name
// and returns it.
int fpDocNotPdf(FPDoc* doc);
