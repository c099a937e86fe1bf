#pragma once
// File sinks: output written into a file, or to standard output, through the
// toolkit's text writer in the current output encoding.
#include <cstdint>
#include <cstdio>

#include "core/base/nozzle.h"

struct TRVAtomicFile;

struct FileNozzle {
  Nozzle common;
  char* path;          // owned; empty for standard output
  std::FILE* stream;   // the file (owned), or standard output (not owned)
  TRVAtomicFile* atomic;  // owned; a file that appears only when committed
};

// A sink (freed by its close callback) writing into `path` (UTF-8; "ab" with
// `append`, else "wb"), or to standard output when `path` is null. Null with
// error 4 "No Memory for File Nozzle", or 5 "Failed to open file '%s' for
// output :%s\n" (the path and the system's reason).
Nozzle* trvFileNozzleCreate(const char* path, int append, uint32_t exclusive);

// A sink (freed by its close callback) writing a file that appears at
// `path` (UTF-8) only when trvFileNozzleCommit is called: until then the
// text goes to a temporary file in its folder, which closing the sink
// removes, so a failed or cancelled export leaves nothing behind. Null with
// error 4 "No Memory for File Nozzle", or 16 "'%s'. %s" (the path and the
// system's reason).
Nozzle* trvFileNozzleCreateAtomic(const char* path, uint32_t exclusive);

// Puts the complete file of a sink made by trvFileNozzleCreateAtomic in
// place (the sink stays open, writing nothing more, until it is closed). 0,
// error 23 "Not an atomic file nozzle", or the commit's error (16, 22; the
// temporary file is then removed).
int trvFileNozzleCommit(Nozzle* sink);
