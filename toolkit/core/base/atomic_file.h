#pragma once
// Replacing a file without ever leaving it half-written: the new contents go to
// a temporary file in the target's folder, which is flushed to disk and renamed
// over the target; the folder is then flushed so that the rename holds. The
// temporary file has no name until the commit where the file system allows
// (a process that dies leaves nothing behind); a named one that a dead
// process left is removed by the next atomic write into its folder
// (core/base/temp_leftovers.h).
#include <cstdio>

struct TRVAtomicFile {
  FILE* stream;      // write the new contents here; closed by commit or abort
  char* tempPath;    // the temporary file's name, in the target's folder
  char* targetPath;  // the file that commit replaces (a link's own target)
  bool durable;      // commit syncs the file and its folder; set by open, may be cleared
  bool nameless;     // the file has no name until the commit gives it `tempPath` (O_TMPFILE)
};

// Starts replacing `targetPath`: a temporary file in its folder that takes the
// target's permissions (a new file: 0666 less the umask). The record is the
// caller's until trvAtomicFileCommit or trvAtomicFileAbort. Null with error 16
// "Cannot create file '<target>': <system text>", or error 4.
TRVAtomicFile* trvAtomicFileOpen(const char* targetPath);

// The same for callers that report a file that cannot be made in their own
// words: null with `*systemError` holding the system's error number (the
// error status untouched), or null with error 4 and `*systemError` 0.
TRVAtomicFile* trvAtomicFileCreate(const char* targetPath, int* systemError);

// Flushes and syncs the temporary file, renames it over the target and syncs
// the folder (neither sync when `durable` was cleared: output that can be made
// again, such as rendered pictures, still replaces its target whole); frees
// the record whatever happens. 0 on success; on failure the temporary file is
// removed and the target left as it was: 22 "Write failed:
// <system text>" for an earlier write error, the flush, sync or close, 16
// "Cannot create file '<target>': <system text>" when the rename fails. A failed
// sync of the folder after the rename also gives 22.
int trvAtomicFileCommit(TRVAtomicFile* file);

// Closes and removes the temporary file and frees the record; the target is
// untouched. A null record is ignored.
void trvAtomicFileAbort(TRVAtomicFile* file);
