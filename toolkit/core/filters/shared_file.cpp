/*
 * Two counts with separate lifetimes run this record: `references` keeps its memory, `openUsers`
 * keeps its descriptor. A record is created closed, must be opened before it is read, and can be
 * closed and reopened while references remain. Reads name their own offset, so users of the one
 * descriptor do not disturb each other's position.
 */
#include "core/filters/shared_file_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

struct FPSharedFile {
  char* path;
  int fd;  // -1 while no feed is open
  int references;
  int openUsers;
  long size;
  bool held;  // one open user for the record's whole life
};

namespace {

int openPath(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

FPSharedFile* fpSharedFileCreate(const char* path) {
  int fd = openPath(path);
  if (fd < 0) {
    trvSetError(kErrOpenFailed, "'%s': %s", path, std::strerror(errno));
    return nullptr;
  }
  ::close(fd);
  auto* file = static_cast<FPSharedFile*>(trvMalloc(sizeof(FPSharedFile), "File feed"));
  char* copy = file ? trvStrdup(path) : nullptr;
  // Reached when either allocation failed; freeing a null `file` is harmless.
  if (!copy) {
    std::free(file);
    return nullptr;
  }
  *file = FPSharedFile{.path = copy, .fd = -1, .references = 1, .openUsers = 0, .size = 0, .held = false};
  return file;
}

void fpSharedFileRetain(FPSharedFile* file) { ++file->references; }

void fpSharedFileRelease(FPSharedFile* file) {
  if (--file->references > 0) return;
  // A held record still has its descriptor here, since its hold is not given back through
  // fpSharedFileClose.
  if (file->fd >= 0) ::close(file->fd);
  std::free(file->path);
  std::free(file);
}

int fpSharedFileOpen(FPSharedFile* file) {
  if (file->fd < 0) {
    int fd = openPath(file->path);
    if (fd < 0) return trvSetError(kErrOpenFailed, "'%s' : %s", file->path, std::strerror(errno));
    struct stat info;
    // The size is taken afresh at each real opening, and is 0 when the system cannot tell it.
    file->size = ::fstat(fd, &info) == 0 ? static_cast<long>(info.st_size) : 0;
    file->fd = fd;
  }
  // Counted only after success, so a failed open needs no matching close.
  ++file->openUsers;
  return 0;
}

int fpSharedFileHold(FPSharedFile* file) {
  if (file->held) return 0;
  if (int rc = fpSharedFileOpen(file)) return rc;
  file->held = true;
  return 0;
}

void fpSharedFileClose(FPSharedFile* file) {
  // A close without an open user is ignored, so the count cannot drop below zero.
  if (file->openUsers == 0 || --file->openUsers > 0) return;
  ::close(file->fd);
  file->fd = -1;
}

long fpSharedFileRead(FPSharedFile* file, long offset, void* buffer, long count) {
  ssize_t n;
  do {
    n = ::pread(file->fd, buffer, static_cast<size_t>(count), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) trvSetError(kErrReadFailed, "'%s': %s", file->path, std::strerror(errno));
  return static_cast<long>(n);
}

long fpSharedFileSize(const FPSharedFile* file) { return file->size; }

const char* fpSharedFilePath(const FPSharedFile* file) { return file->path; }
