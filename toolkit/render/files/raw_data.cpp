/*
 * Maps a whole file for reading and hands out one record that owns both the mapping and the
 * descriptor until rawDataClose releases them.
 */
#include "render/files/raw_data.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"

RawImageData* rawDataOpen(const char* path) {
  int fd = path ? trvOpen(path, O_RDONLY) : -1;
  if (fd < 0) {
    trvSetError(kErrOpenFailed, "rawDataOpen");
    return nullptr;
  }
  struct stat status;
  // Starting from MAP_FAILED sends a failed fstat and an empty file down the same error path as a
  // failed mmap, which rejects a zero length.
  void* view = MAP_FAILED;
  if (fstat(fd, &status) == 0 && status.st_size > 0)
    view = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (view == MAP_FAILED) {
    close(fd);
    trvSetError(kErrCreateFailed, "rawDataOpen mapping");
    return nullptr;
  }
  auto* raw = static_cast<RawImageData*>(trvMalloc(sizeof(RawImageData), "Raw Image Data"));
  if (!raw) {
    munmap(view, static_cast<std::size_t>(status.st_size));
    close(fd);
    return nullptr;
  }
  raw->fd = fd;
  raw->view = static_cast<const uint8_t*>(view);
  raw->size = static_cast<std::size_t>(status.st_size);
  return raw;
}

void rawDataClose(RawImageData* raw) {
  if (!raw) return;
  // munmap needs the mapped length, so `size` must stay as rawDataOpen set it.
  munmap(const_cast<uint8_t*>(raw->view), raw->size);
  close(raw->fd);
  std::free(raw);
}
