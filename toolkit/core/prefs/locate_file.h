#pragma once
// Finding a data file named relative to another file (an include of a
// preferences file, the word list named at toolkit start).

// Tries, in order, `path` itself, `path` in the folder of `reference`, the
// file-name part of `path` in the current folder, and that name in the folder
// of `reference` (a null or empty reference has no folder, and its candidates
// are skipped); '\' separates like '/'. The first candidate that opens for
// reading becomes `*out`, a new text for the caller to free, and 0 is
// returned. Else `*out` is null and 5 is returned with error 5 "Cannot open
// include file '<path>':<system text>"; 4 when memory runs out.
int trvLocateFile(char** out, const char* reference, const char* path);
