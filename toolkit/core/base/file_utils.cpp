/*
 * Wraps the system's file calls in two styles. Opening a stream, measuring a file and walking a
 * path record an error status; the other wrappers hand back a plain result and leave the status
 * alone. trvMakePath builds on the quiet ones, trvStat and trvMkdir, and adds its own messages in
 * checkFolder.
 */
#include "core/base/file_utils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/base/error_status.h"
#include "core/filters/file_source_internal.h"

namespace {

// The umask takes bits away from both modes: with 022 a new file gets 0644 and a new folder 0755.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewFolderMode = 0777;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// One folder along a path: present, or made when `create` is set.
int checkFolder(const std::string& folder, int create) {
  struct stat status;
  // stat follows links, so a link to a folder passes as a folder. Any failure of stat counts as a
  // missing folder.
  if (trvStat(folder.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return 0;
    // Reported without `create` too, since a file in the way is not a missing folder.
    return trvSetError(kErrCreateFailed, "Cannot create path '%s' since a file already exists with this name",
                       folder.c_str());
  }
  if (!create) return trvSetError(kErrDoesNotExist, "Directory does not exist: '%s'", folder.c_str());
  if (trvMkdir(folder.c_str()) != 0)
    return trvSetError(kErrCreateFailed, "Failed to create directory '%s':Reason - %s", folder.c_str(),
                       std::strerror(errno));
  return 0;
}

}  // namespace

FILE* trvOpenSource(const char* path) {
  FILE* stream = std::fopen(path, "rb");
  if (!stream) trvSetError(kErrOpenFailed, "Open failed on '%s'; reason '%s'", path, std::strerror(errno));
  return stream;
}

FILE* trvFopen(const char* path, const char* mode) {
  FILE* stream = std::fopen(path, mode);
  if (!stream) trvSetError(kErrOpenFailed, "%s: %s", std::strerror(errno), path);
  return stream;
}

int trvFclose(FILE* stream) { return std::fclose(stream); }

int trvOpen(const char* path, int flags) { return open(path, flags, kNewFileMode); }

int trvRemove(const char* path) { return std::remove(path); }

int trvRename(const char* newPath, const char* oldPath) { return std::rename(oldPath, newPath); }

std::int64_t trvFileSize(const char* path) {
  FILE* stream = trvOpenSource(path);
  if (!stream) return 0;
  off_t size = fseeko(stream, 0, SEEK_END) == 0 ? ftello(stream) : 0;
  std::fclose(stream);
  // A failed seek or ftello's -1 becomes 0 here with no error recorded, so 0 alone does not tell
  // an empty file from a failure.
  return size > 0 ? size : 0;
}

int trvFileMTime(const char* path, std::time_t* mtime) {
  struct stat status;
  // `*mtime` keeps its old value on this return.
  if (trvStat(path, &status) != 0) return kErrOpenFailed;
  *mtime = status.st_mtime;
  return 0;
}

int trvStat(const char* path, struct stat* status) { return stat(path, status); }

int trvMkdir(const char* path) { return mkdir(path, kNewFolderMode); }

int trvFileExists(const char* path) {
  struct stat status;
  // A link whose target is gone counts as not existing, because stat follows it.
  return trvStat(path, &status) == 0 ? 1 : 0;
}

int trvMakePath(const char* path, int create) {
  if (!path) return 0;
  // Each prefix that ends at a separator, and the whole path, is one folder; a
  // leading separator belongs to the first folder.
  std::string folder;
  // Parents come before children because mkdir makes one level at a time: "a\b/c" checks "a",
  // "a/b" and "a/b/c". Folders made before a failure stay.
  for (const char* at = path;; ++at) {
    bool atEnd = *at == '\0';
    if ((atEnd || isSeparator(*at)) && !folder.empty()) {
      if (int result = checkFolder(folder, create)) return result;
    }
    if (atEnd) return 0;
    // Added after the check, so that the prefix is tested without the separator that ends it.
    folder += isSeparator(*at) ? '/' : *at;
  }
}
