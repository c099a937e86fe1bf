#include "core/base/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"

namespace {

constexpr const char* kTag = "TRVAtomicFile";

// A target that is a symbolic link is replaced where the link points, so the
// link survives the save.
std::string resolvedTarget(const char* targetPath) {
  struct stat status;
  if (lstat(targetPath, &status) == 0 && S_ISLNK(status.st_mode)) {
    if (char* real = realpath(targetPath, nullptr)) {
      std::string resolved = real;
      std::free(real);
      return resolved;
    }
  }
  return targetPath;
}

std::string folderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The replacement keeps the target's permissions; a new file gets those that
// creating it directly would have given.
mode_t modeFor(const std::string& target) {
  struct stat status;
  if (stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int createFailed(const char* targetPath, int failure) {
  return trvSetError(kErrCreateFailed, "Cannot create file '%s': %s", targetPath, std::strerror(failure));
}

void freeRecord(TRVAtomicFile* file) {
  std::free(file->tempPath);
  std::free(file->targetPath);
  std::free(file);
}

// Writes out and closes the stream, synced when `sync`; 22 when any write, the
// flush, the sync or the close failed.
int closeWritten(FILE* stream, bool sync) {
  bool written = !std::ferror(stream) && std::fflush(stream) == 0 && (!sync || fsync(fileno(stream)) == 0);
  int failure = errno;
  if (std::fclose(stream) != 0 && written) {
    written = false;
    failure = errno;
  }
  if (written) return 0;
  return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(failure));
}

// Makes the rename durable. A folder that can be written but not read cannot be
// synced, and some file systems refuse to sync folders (EINVAL): the rename
// stands in both cases.
int syncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return 0;
  int result = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  if (result == 0) return 0;
  return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(result));
}

// Creates the temporary file of `file` in `folder` and opens its stream;
// 0, or the system's error number.
int createTemp(TRVAtomicFile* file, const std::string& folder, std::size_t nameSize) {
  int fd = trvTempFileIn(folder.c_str(), file->tempPath, nameSize);
  int failure = errno;
  if (fd >= 0) {
    if (fchmod(fd, modeFor(file->targetPath)) == 0 && (file->stream = fdopen(fd, "wb"))) return 0;
    failure = errno;
    close(fd);
    unlink(file->tempPath);
  }
  return failure ? failure : EIO;
}

}  // namespace

TRVAtomicFile* trvAtomicFileCreate(const char* targetPath, int* systemError) {
  *systemError = 0;
  std::string target = resolvedTarget(targetPath);
  std::string folder = folderOf(target);
  std::size_t nameSize = folder.size() + 1 + std::strlen(kTempPrefix) + sizeof "XXXXXX";
  auto* file = static_cast<TRVAtomicFile*>(trvMalloc(sizeof(TRVAtomicFile), kTag));
  if (!file) return nullptr;
  *file = TRVAtomicFile{nullptr, static_cast<char*>(trvMalloc(nameSize, kTag)), trvStrdup(target.c_str()), true};
  if (file->tempPath && file->targetPath) *systemError = createTemp(file, folder, nameSize);
  if (!file->tempPath || !file->targetPath || *systemError) {
    freeRecord(file);
    return nullptr;
  }
  return file;
}

TRVAtomicFile* trvAtomicFileOpen(const char* targetPath) {
  int failure = 0;
  TRVAtomicFile* file = trvAtomicFileCreate(targetPath, &failure);
  if (failure) createFailed(targetPath, failure);
  return file;
}

int trvAtomicFileCommit(TRVAtomicFile* file) {
  int result = closeWritten(file->stream, file->durable);
  file->stream = nullptr;
  if (result == 0 && std::rename(file->tempPath, file->targetPath) != 0)
    result = createFailed(file->targetPath, errno);
  if (result == 0) {
    if (file->durable) result = syncFolder(folderOf(file->targetPath));
  } else {
    unlink(file->tempPath);
  }
  freeRecord(file);
  return result;
}

void trvAtomicFileAbort(TRVAtomicFile* file) {
  if (!file) return;
  if (file->stream) std::fclose(file->stream);
  unlink(file->tempPath);
  freeRecord(file);
}
