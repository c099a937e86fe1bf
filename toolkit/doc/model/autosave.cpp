/*
 * Derives the names of a document's sibling copies by inserting a word before the extension, then
 * uses them to compare, delete, write and recover the autosave copy. The other functions rebuild
 * the name from the document's path on each call, so the path must be the same one every time. The
 * name texts are held by a scoped owner and released on every return.
 */
#include "doc/model/autosave.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/scoped_free.h"
#include "doc/model/document_open.h"
#include "doc/write/save.h"

namespace {

using Text = ScopedFree<char>;

bool newer(const struct stat& a, const struct stat& b) {
  // Whole seconds decide first, and nanoseconds count only within the same second. Equal times are
  // not newer.
  if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
  return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

}  // namespace

char* fpDocMakeCopyName(const char* path, const char* word) {
  std::string text(path ? path : "");
  std::size_t slash = text.find_last_of("/\\");
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = text.find_last_of('.');
  // A dot before the last separator belongs to a folder: "a.b/report" has no extension and becomes
  // "a.b/report(autosave)".
  bool hasExtension = dot != std::string::npos && dot >= nameStart;
  std::string name = text.substr(nameStart, hasExtension ? dot - nameStart : std::string::npos);
  std::string copy;
  if (slash != std::string::npos) {
    copy = text.substr(0, slash + 1);
    // Only the folder part is copied so far, so backslashes become '/' there and the name stays
    // untouched.
    std::replace(copy.begin(), copy.end(), '\\', '/');
  }
  copy += name + (word ? word : "");
  if (hasExtension) copy += text.substr(dot);
  char* result = static_cast<char*>(trvMalloc(copy.size() + 1, "fpDocMakeCopyName"));
  if (result) std::memcpy(result, copy.c_str(), copy.size() + 1);
  return result;
}

char* fpDocAutosaveName(const char* path) { return fpDocMakeCopyName(path, "(autosave)"); }

int fpAutosaveIsNewer(const char* path) {
  Text autosave(fpDocAutosaveName(path));
  struct stat copy = {}, original = {};
  if (!autosave || trvStat(autosave.get(), &copy) != 0 || trvStat(path, &original) != 0) return 0;
  return newer(copy, original) ? 1 : 0;
}

int fpDocRemoveAutosave(const char* path) {
  Text autosave(fpDocAutosaveName(path));
  if (!autosave) return trvGetError();
  return trvRemove(autosave.get());
}

int fpDocWriteAutosave(FPDoc* doc, const char* path) {
  // A document without a file has no folder to keep its copy in.
  if (!doc || !path || !*path) return trvSetError(kErrInvalidArgument, "No file for the autosave copy");
  Text autosave(fpDocAutosaveName(path));
  if (!autosave) return trvGetError();
  return fpDocSave(autosave.get(), doc, 0, 0, 1);
}

FPDoc* fpDocOpenAutosave(const char* path) {
  Text autosave(fpDocAutosaveName(path));
  Text recovered(fpDocMakeCopyName(path, "(recovered)"));
  if (!autosave || !recovered) return nullptr;
  // The autosave copy is deleted only after this copy succeeded, so a failed copy loses nothing.
  // If the open then fails, the recovered file is still on disk.
  if (trvFileCopy(autosave.get(), recovered.get()) != 0) return nullptr;
  trvRemove(autosave.get());
  return fpDocOpen(recovered.get());
}
