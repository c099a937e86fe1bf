#include "core/base/file_utils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/base/error_status.h"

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
  int fd = mkstemp(buffer);
  if (fd < 0) {
    int failure = errno;
    trvSetError(kErrCreateFailed, "Temporary file %s\n", name.c_str());
    errno = failure;
  }
  return fd;
}

int trvTempName(char* buffer, std::size_t size) {
  const char* folder = std::getenv("TMPDIR");
  if (!folder || !*folder) folder = "/tmp";
  // The file is made here, not just named, so nobody can take the name first.
  int fd = trvTempFileIn(folder, buffer, size);
  if (fd < 0) return trvGetError();
  close(fd);
  return 0;
}
