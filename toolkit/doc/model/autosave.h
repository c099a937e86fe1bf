#pragma once
// Names and handling of a document's autosaved and recovered copies, kept
// beside it: "report.pdf" has "report(autosave).pdf" and "report(recovered).pdf".
#include "core/objects/document_record.h"

// A new text (freed by the caller) of `path` with `word` inserted before
// its extension: folder, '/', name, word, '.', extension (no '.' when the
// name has no extension; no folder when the path has none). Either
// separator is accepted in `path`. Null with error 4.
char* fpDocMakeCopyName(const char* path, const char* word);

// fpDocMakeCopyName with "(autosave)".
char* fpDocAutosaveName(const char* path);

// 1 when the autosave copy of `path` exists and was modified later than
// `path` itself; 0 when it is missing, a time cannot be read, or it is not
// newer.
int fpAutosaveIsNewer(const char* path);

// Deletes the autosave copy of `path`: 0, else the removal's failure
// (non-zero), or 4 when its name cannot be made.
int fpDocRemoveAutosave(const char* path);

// Writes the whole of `doc` quietly into the autosave copy of `path` (the
// document's file), through a temporary file renamed over the copy once
// complete; the open document and its file are left as they were. 0, or
// error 24 without a document or path, 4 when the name cannot be made, or
// fpDocSave's error.
int fpDocWriteAutosave(FPDoc* doc, const char* path);

// Opens the recovered copy of the autosave of `path`: the autosave copy is
// copied to the "(recovered)" name, deleted, and the copy opened with
// fpDocOpen. The security settings stay those of the copy, so a protected
// document stays protected. Owned by the caller (fpDocClose); null with the
// copy's or the open's error.
FPDoc* fpDocOpenAutosave(const char* path);
