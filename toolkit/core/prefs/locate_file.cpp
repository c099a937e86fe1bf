/*
 * Turns a reference and a wanted path into a short list of candidate paths and returns a copy of
 * the first that opens as a file. Both texts have their backslashes turned into slashes first, so
 * the splitting into folder and name looks for one separator only.
 */
#include "core/prefs/locate_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

std::string withSlashes(const char* text) {
  std::string path = text ? text : "";
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string folderOf(const std::string& path) {
  std::size_t at = path.find_last_of('/');
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string nameOf(const std::string& path) {
  std::size_t at = path.find_last_of('/');
  return at == std::string::npos ? path : path.substr(at + 1);
}

// A regular file that can be opened for reading; errno tells why not.
bool opensForReading(const std::string& path) {
  // Opening a folder for reading can succeed on POSIX systems, so the open stream is checked as
  // well.
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (!stream) return false;
  struct stat status;
  bool regular = fstat(fileno(stream), &status) == 0 && !S_ISDIR(status.st_mode);
  std::fclose(stream);
  // Set after fclose, which may itself change errno.
  if (!regular) errno = EISDIR;
  return regular;
}

// Reference "conf/main.cfg" and path "sub\a.cfg" give "sub/a.cfg", "conf/sub/a.cfg", "a.cfg" and
// "conf/a.cfg", in that order.
std::vector<std::string> candidates(const char* reference, const char* path) {
  const std::string wanted = withSlashes(path);
  const std::string folder = folderOf(withSlashes(reference));
  std::vector<std::string> list{wanted};
  if (!folder.empty()) list.push_back(folder + "/" + wanted);
  list.push_back(nameOf(wanted));
  if (!folder.empty()) list.push_back(folder + "/" + nameOf(wanted));
  return list;
}

}  // namespace

int trvLocateFile(char** out, const char* reference, const char* path) {
  *out = nullptr;
  int failure = ENOENT;
  for (const std::string& candidate : candidates(reference, path)) {
    if (!candidate.empty() && opensForReading(candidate)) {
      *out = trvStrdup(candidate.c_str());
      return *out ? 0 : kErrOutOfMemory;
    }
    // An empty candidate was not tried and leaves errno meaningless, so the reason reported is
    // that of the last candidate tried.
    failure = candidate.empty() ? failure : errno;
  }
  return trvSetError(kErrOpenFailed, "Cannot open include file '%s':%s", path ? path : "", std::strerror(failure));
}
