/*
 * Creates temporary files with a common name prefix and recognises them again later. trvTempName
 * creates its file through trvTempFileIn in the folder from tempFolder, the same folder
 * trvIsOwnTempFile compares against, so a changed TMPDIR changes the answer for older files.
 */
#include "core/base/file_utils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/base/error_status.h"

// Returns an open descriptor that the caller must close. A null or empty folder gives a name
// relative to the current directory.
int trvTempFileIn(const char* folder, char* buffer, std::size_t size) {
  std::string name = folder ? folder : "";
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  name += kTempPrefix;
  name += "XXXXXX";
  // A cut name would be some other file: refuse rather than truncate.
  if (name.size() >= size) {
    trvSetError(kErrBufferTooSmall, "Buffer too small");
    return -1;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  // mkstemp writes the chosen characters into buffer; name keeps the template for the error text.
  int fd = mkstemp(buffer);
  if (fd < 0) {
    // errno is saved so that setting the error cannot change what the caller reads.
    int failure = errno;
    trvSetError(kErrCreateFailed, "Temporary file %s\n", name.c_str());
    errno = failure;
  }
  return fd;
}

namespace {

const char* tempFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

}  // namespace

int trvTempName(char* buffer, std::size_t size) {
  const char* folder = tempFolder();
  // The file is made here, not just named, so nobody can take the name first.
  int fd = trvTempFileIn(folder, buffer, size);
  if (fd < 0) return trvGetError();
  close(fd);
  return 0;
}

int trvIsOwnTempFile(const char* path) {
  if (!path || !*path) return 0;
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  if (name.rfind(kTempPrefix, 0) != 0) return 0;
  struct stat status;
  // lstat does not follow a symbolic link, so a link fails the regular-file test.
  if (lstat(path, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != getuid()) return 0;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(file.parent_path(), error);
  if (error) return 0;
  // Both folders are resolved first, so different spellings or links to one folder compare equal.
  const std::filesystem::path temp = std::filesystem::canonical(tempFolder(), error);
  return !error && folder == temp ? 1 : 0;
}
