/*
 * Builds a sink whose callbacks write to a C stream and add what was written to the sink's count.
 * Creation picks the stream, and the close callback releases stream, path and record together, so
 * the sink must not be used after it.
 */
#include "export/sinks/file_nozzle.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/text/istr_write.h"

namespace {

// The cast holds only while `common` is the first member of FileNozzle.
FileNozzle* fileOf(Nozzle* sink) { return reinterpret_cast<FileNozzle*>(sink); }

int fileWriteText(Nozzle* sink, const char16_t* text) {
  const long written = istrfputs(text, fileOf(sink)->stream);
  if (written < 0) {
    char reason[kErrorMessageSize];
    // The message is copied first because trvSetError replaces the message it is built from.
    std::strcpy(reason, trvGetErrorMsg());
    trvSetError(kErrWriteFailed, "File nozzle: %s", reason);
    return -1;
  }
  sink->count += static_cast<int32_t>(written);
  return static_cast<int>(written);
}

int fileWriteChar(Nozzle* sink, int c) {
  if (istrfputc(static_cast<char16_t>(c), fileOf(sink)->stream) <= 0) return -1;
  ++sink->count;
  return 1;
}

void fileClose(Nozzle* sink) {
  FileNozzle* file = fileOf(sink);
  std::fflush(file->stream);
  // An empty path marks standard output, which is flushed but stays open for the process.
  if (*file->path) trvFclose(file->stream);
  std::free(file->path);
  std::free(file);
}

int noMemory() { return trvSetError(kErrOutOfMemory, "No Memory for File Nozzle"); }

}  // namespace

Nozzle* trvFileNozzleCreate(const char* path, int append, uint32_t exclusive) {
  auto* file = static_cast<FileNozzle*>(trvMalloc(sizeof(FileNozzle), "File Nozzle"));
  if (!file) {
    noMemory();
    return nullptr;
  }
  *file = FileNozzle{{kNozzleFile, exclusive, 0, fileWriteText, fileWriteChar, fileClose},
                     trvStrdup(path ? path : ""), stdout};
  if (!file->path) {
    std::free(file);
    noMemory();
    return nullptr;
  }
  // Clean-up is by hand here, since the stream is null and fileClose expects an open one.
  if (path && !(file->stream = trvFopen(path, append ? "ab" : "wb"))) {
    trvSetError(kErrOpenFailed, "Failed to open file '%s' for output :%s\n", path, std::strerror(errno));
    std::free(file->path);
    std::free(file);
    return nullptr;
  }
  return &file->common;
}
