#pragma once
// File sinks: output written into a file, or to standard output, through the
// toolkit's text writer in the current output encoding.
#include <cstdint>
#include <cstdio>

#include "core/base/nozzle.h"

struct FileNozzle {
  Nozzle common;
  char* path;          // owned; empty for standard output
  std::FILE* stream;   // the file (owned), or standard output (not owned)
};

// A sink (freed by its close callback) writing into `path` (UTF-8; "ab" with
// `append`, else "wb"), or to standard output when `path` is null. Null with
// error 4 "No Memory for File Nozzle", or 5 "Failed to open file '%s' for
// output :%s\n" (the path and the system's reason).
Nozzle* trvFileNozzleCreate(const char* path, int append, uint32_t exclusive);
