#include "core/base/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/temp_leftovers.h"

namespace {

constexpr const char* kTag = "TRVAtomicFile";
// Names tried for a temporary file before giving up.
constexpr int kNameTries = 100;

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

// Writes out the stream, synced when `sync`; 22 when any write, the flush or
// the sync failed.
int flushWritten(FILE* stream, bool sync) {
  if (!std::ferror(stream) && std::fflush(stream) == 0 && (!sync || fsync(fileno(stream)) == 0)) return 0;
  return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
}

// Closes the stream; 22 when the close fails after a good flush.
int closeWritten(FILE* stream, int result) {
  if (std::fclose(stream) != 0 && result == 0)
    return trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(errno));
  return result;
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

// The /proc path of an open descriptor, through which a nameless file gets
// its name.
std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A nameless file in `folder` that nothing but this process can reach and
// that vanishes with it, whatever ends it, open for reading too (a TIFF
// writer reads back the pages it wrote); -1 where the file system has
// none (or the name cannot be given to it later).
int createNameless(const std::string& folder) {
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat status;
  // Locked as named temporary files are, for the moment it has a name.
  if (stat(descriptorPath(fd).c_str(), &status) != 0 || flock(fd, LOCK_EX) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Names the nameless file a fresh temporary name in its folder (the
// template `tempPath`), for the moment before the rename. 0 or errno.
int nameNameless(TRVAtomicFile* file) {
  const std::string from = descriptorPath(fileno(file->stream));
  for (int tries = 0; tries < kNameTries; ++tries) {
    trvTempLeftoverName(file->tempPath);
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, file->tempPath, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Creates the temporary file of `file` in `folder` (nameless where it can)
// and opens its stream; 0, or the system's error number.
int createTemp(TRVAtomicFile* file, const std::string& folder) {
  int fd = createNameless(folder);
  file->nameless = fd >= 0;
  if (fd < 0) fd = trvTempLeftoverCreate(file->tempPath);
  if (fd < 0) return errno ? errno : EIO;
  int failure = 0;
  if (fchmod(fd, modeFor(file->targetPath)) == 0 && (file->stream = fdopen(fd, "wb"))) return 0;
  failure = errno;
  close(fd);
  if (!file->nameless) unlink(file->tempPath);
  return failure ? failure : EIO;
}

}  // namespace

TRVAtomicFile* trvAtomicFileCreate(const char* targetPath, int* systemError) {
  *systemError = 0;
  std::string target = resolvedTarget(targetPath);
  std::string folder = folderOf(target);
  trvRemoveTempLeftovers(folder.c_str());
  std::size_t nameSize = folder.size() + 1 + kTempLeftoverNameSize;
  auto* file = static_cast<TRVAtomicFile*>(trvMalloc(sizeof(TRVAtomicFile), kTag));
  if (!file) return nullptr;
  *file = TRVAtomicFile{nullptr, static_cast<char*>(trvMalloc(nameSize, kTag)), trvStrdup(target.c_str()), true, false};
  if (file->tempPath) trvTempLeftoverTemplate(file->tempPath, folder.c_str());
  if (file->tempPath && file->targetPath) *systemError = createTemp(file, folder);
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
  int result = flushWritten(file->stream, file->durable);
  if (result == 0 && file->nameless) {
    if (int failure = nameNameless(file)) result = createFailed(file->targetPath, failure);
  }
  const bool named = result == 0 || !file->nameless;
  // The lock goes with the last descriptor of the file: a second one keeps
  // it past the close until the rename is done, so that another process
  // clearing leftovers never takes the named file for one.
  const int lockHolder = dup(fileno(file->stream));
  result = closeWritten(file->stream, result);
  file->stream = nullptr;
  if (result == 0 && lockHolder < 0) result = createFailed(file->targetPath, errno);
  if (result == 0 && std::rename(file->tempPath, file->targetPath) != 0)
    result = createFailed(file->targetPath, errno);
  if (lockHolder >= 0) close(lockHolder);
  if (result == 0) {
    if (file->durable) result = syncFolder(folderOf(file->targetPath));
  } else if (named) {
    unlink(file->tempPath);
  }
  freeRecord(file);
  return result;
}

void trvAtomicFileAbort(TRVAtomicFile* file) {
  if (!file) return;
  if (file->stream) std::fclose(file->stream);
  if (!file->nameless) unlink(file->tempPath);
  freeRecord(file);
}
