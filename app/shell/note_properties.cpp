/*
 * Lists a folder's icon files and derives an icon's name and pressed twin from path text alone,
 * without looking at the disk for either.
 */
#include "shell/note_properties.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Where the file's name begins.
std::size_t nameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::vector<std::string> noteIconFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // The error code keeps an unreadable folder from throwing; the loop then ends with what it has.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (it->is_directory(error) || name.find("Down") != std::string::npos) continue;
    // The comparison is case-sensitive, so "Note.PDF" is left out.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".pdf") != 0) continue;
    files.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting keeps the list stable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string noteIconName(const std::string& path) {
  const std::size_t start = nameStart(path);
  return path.substr(start, path.find('.', start) == std::string::npos ? std::string::npos
                                                                       : path.find('.', start) - start);
}

std::string noteDownIconFile(const std::string& path) {
  const std::size_t start = nameStart(path);
  // The search starts at the name, so the dot in "my.icons/Note.pdf" is passed over and the result
  // is "my.icons/NoteDown.pdf".
  const std::size_t dot = path.find('.', start);
  return path.substr(0, dot) + "Down.pdf";
}
