#include "core/base/temp_leftovers.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "core/base/file_utils.h"

namespace {

constexpr const char* kSuffix = ".part";
constexpr int kSuffixLength = 5;
constexpr int kRandomLength = 6;
// Names tried for a new file before giving up.
constexpr int kCreateTries = 100;

// When this process started: only files last written before then can be
// leftovers of a process that ended (a newer one may belong to a writer
// still at work).
const struct timespec kProcessStart = [] {
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}();

bool before(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Folders this process has cleared of leftovers.
std::set<std::string>& clearedFolders() {
  static std::set<std::string> folders;
  return folders;
}

bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isLeftoverName(const char* name) {
  const std::size_t prefix = std::strlen(kTempPrefix);
  if (std::strlen(name) != kTempLeftoverNameSize - 1 || std::strncmp(name, kTempPrefix, prefix) != 0) return false;
  for (int i = 0; i < kRandomLength; ++i)
    if (!isNameChar(name[prefix + i])) return false;
  return std::strcmp(name + prefix + kRandomLength, kSuffix) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The leftover at `path` goes when it was last written before this process
// started, no process holds it (its lock can be had) and the name still is
// that file.
void removeUnheld(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat opened, named;
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && before(opened.st_mtim, kProcessStart) &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      lstat(path.c_str(), &named) == 0 && sameFile(opened, named))
    unlink(path.c_str());
  close(fd);
}

}  // namespace

void trvTempLeftoverTemplate(char* buffer, const char* folder) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += std::string(kTempPrefix) + "XXXXXX" + kSuffix;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
}

void trvTempLeftoverName(char* path) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device random;
  char* name = path + std::strlen(path) - kSuffixLength - kRandomLength;
  for (int i = 0; i < kRandomLength; ++i) name[i] = kChars[random() % (sizeof kChars - 1)];
}

int trvTempLeftoverCreate(char* path) {
  char* name = path + std::strlen(path) - kSuffixLength - kRandomLength;
  for (int tries = 0; tries < kCreateTries; ++tries) {
    std::memset(name, 'X', kRandomLength);
    const int fd = mkostemps(path, kSuffixLength, O_CLOEXEC);
    if (fd < 0) return -1;
    // Another process clearing leftovers may have taken the new file for
    // one: it is ours only when locked and still under its name.
    struct stat opened, named;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && lstat(path, &named) == 0 &&
        sameFile(opened, named))
      return fd;
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

void trvRemoveTempLeftovers(const char* folder) {
  if (!clearedFolders().insert(folder).second) return;
  DIR* dir = opendir(folder);
  if (!dir) return;
  const int saved = errno;
  while (const dirent* entry = readdir(dir)) {
    if (isLeftoverName(entry->d_name)) removeUnheld(std::string(folder) + "/" + entry->d_name);
  }
  closedir(dir);
  errno = saved;
}
