/*
 * Copies files through one loop, copyStream, either into a stream the caller holds or into an
 * atomic replacement of a target path. The source is opened first, so a missing source ends the
 * call before the target is touched. trvOpenSource has then recorded error 5 already, and the code
 * is only passed on.
 */
#include "core/base/file_utils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/filters/file_source_internal.h"

namespace {

constexpr std::size_t kCopyBufferSize = 32768;

struct CloseFile {
  // Used for source streams only, so a failing fclose loses no written data.
  void operator()(FILE* stream) const { std::fclose(stream); }
};
using FileHandle = std::unique_ptr<FILE, CloseFile>;

int writeFailed() { return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno)); }

// Appends the rest of `in` to `out` and flushes `out`, so that a full disk is
// reported here rather than lost in a later close.
int copyStream(FILE* in, FILE* out) {
  ScopedFree<char> buffer(static_cast<char*>(trvMalloc(kCopyBufferSize, "CopyFile")));
  if (!buffer) return trvSetError(kErrOutOfMemory, "File copy");
  std::size_t count;
  while ((count = std::fread(buffer.get(), 1, kCopyBufferSize, in)) > 0) {
    if (std::fwrite(buffer.get(), 1, count, out) != count) return writeFailed();
  }
  // fread gives 0 both at the end and on an error; ferror tells them apart.
  if (std::ferror(in)) return trvSetError(kErrReadFailed, "Read failed: %s", std::strerror(errno));
  if (std::fflush(out) != 0) return writeFailed();
  return 0;
}

}  // namespace

int CopyFile(FILE* out, const char* sourcePath) {
  FileHandle in(trvOpenSource(sourcePath));
  if (!in) return kErrOpenFailed;
  return copyStream(in.get(), out);
}

int trvFileCopy(const char* sourcePath, const char* targetPath) {
  FileHandle in(trvOpenSource(sourcePath));
  if (!in) return kErrOpenFailed;
  TRVAtomicFile* target = trvAtomicFileOpen(targetPath);
  if (!target) return trvGetError();
  // An opened target ends in exactly one of abort or commit.
  if (int result = copyStream(in.get(), target->stream)) {
    trvAtomicFileAbort(target);
    return result;
  }
  return trvAtomicFileCommit(target);
}
