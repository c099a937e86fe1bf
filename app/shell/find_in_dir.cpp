/*
 * Walks one folder with readdir and stops at each entry that matches. The first call splits the
 * path, opens the folder and takes its first match through the same helper the next call uses, so
 * both follow one set of rules. A search that is returned holds the open folder until
 * findInDirClose; one that finds nothing is closed before null is returned.
 */
#include "shell/find_in_dir.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "core/base/error_status.h"
#include "core/text/wildcard.h"

struct FindInDir {
  DIR* dir = nullptr;
  int includeFolders = 0;
  std::string folder;
  std::string fileSpec;  // lower case
};

namespace {

// ASCII letters lowered, as names and patterns are compared.
std::string lowerCase(const std::string& text) {
  std::string lower = text;
  // The cast matters: std::tolower is undefined for negative char values, which bytes above 127
  // can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool isFolderEntry(const FindInDir& search, const dirent* entry) {
  // The entry's own type saves a stat call. Links and unknown types need one; stat follows links,
  // so a link to a folder counts as a folder.
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return entry->d_type == DT_DIR;
  struct stat info {};
  std::string path = (search.folder.empty() ? std::string(".") : search.folder) + "/" + entry->d_name;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void copyName(char* name, std::size_t length, const char* found) {
  if (!name || length == 0) return;
  std::size_t count = std::strlen(found);
  // One byte is kept for the terminator: with a length of 8, a name of 12 bytes is cut to 7.
  if (count > length - 1) count = length - 1;
  std::memcpy(name, found, count);
  name[count] = '\0';
}

// Reads entries up to the next match.
bool nextMatch(FindInDir* search, char* name, std::size_t length, int* isFolder) {
  while (const dirent* entry = readdir(search->dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    bool folder = search->includeFolders && isFolderEntry(*search, entry);
    // Without includeFolders, folders are not told apart: they must match the pattern like files
    // and are reported as 0.
    if (!folder && !strWildMatch(lowerCase(entry->d_name).c_str(), search->fileSpec.c_str(), 0)) continue;
    copyName(name, length, entry->d_name);
    if (isFolder) *isFolder = folder ? 1 : 0;
    return true;
  }
  return false;
}

}  // namespace

FindInDir* findInDirFirst(const char* path, char* name, std::size_t length, int includeFolders, int* isFolder) {
  if (!path) {
    trvSetError(kErrMissingArguments, "File spec. not given in Find in Dir.");
    return nullptr;
  }
  auto* search = new (std::nothrow) FindInDir;
  if (!search) {
    trvSetError(kErrOutOfMemory, "No Memory for Find in Dir structure.");
    return nullptr;
  }
  std::string whole = path;
  std::size_t split = whole.find_last_of("/\\");
  search->folder = split == std::string::npos ? "" : whole.substr(0, split);
  search->fileSpec = lowerCase(split == std::string::npos ? whole : whole.substr(split + 1));
  search->includeFolders = includeFolders;
  search->dir = opendir(search->folder.empty() ? "." : search->folder.c_str());
  if (!search->dir || !nextMatch(search, name, length, isFolder)) {
    findInDirClose(search);
    return nullptr;
  }
  return search;
}

int findInDirNext(FindInDir* search, char* name, std::size_t length, int* isFolder) {
  return search && search->dir && nextMatch(search, name, length, isFolder) ? 1 : 0;
}

void findInDirClose(FindInDir* search) {
  if (!search) return;
  if (search->dir) closedir(search->dir);
  delete search;
}
