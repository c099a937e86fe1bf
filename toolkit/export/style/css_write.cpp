// Writing a style's CSS style sheet.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/memory_guard.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"
#include "core/text/istr_convert.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

// Both strings must end together: "None" matches, while "none.css" has characters left and does
// not. An empty path is not "none" either; a null one is.
bool isNone(const char* path) {
  if (!path) return true;
  const char* none = "none";
  for (; *path && *none; ++path, ++none)
    if (toLowerChar(static_cast<unsigned char>(*path)) != *none) return false;
  return !*path && !*none;
}

// The sheet's file name: the style's path (a template) expanded, in
// `folder` when one is given. The folder is the caller's and no template.
int sheetPath(TRVDoc* doc, const char* folder, const char* path, std::string* name) {
  const std::string prefix = folder && *folder ? std::string(folder) + "/" : std::string();
  // The length is measured before expansion: without a folder, a path of one byte such as "a" is
  // refused.
  if (prefix.size() + std::strlen(path) < 2) return trvSetError(kErrNoSuchObject, " Cannot find given filename for CSS Style");
  ScopedFree<char16_t> pattern(utf8toistrAlloc(path));
  if (!pattern) return kErrOutOfMemory;
  // No output map is passed here, unlike for the sheet's text, so the map's replacements do not
  // get into the file name.
  ScopedFree<char16_t> expanded(expandOutputText(doc, nullptr, pattern.get(), nullptr));
  if (!expanded) return trvGetError();
  ScopedFree<char> utf8(istrtoUTF8Alloc(expanded.get()));
  if (!utf8) return kErrOutOfMemory;
  *name = prefix + utf8.get();
  return 0;
}

int makeFolderOf(const std::string& name) {
  // Either separator counts: "out/css/a.css" asks for the folder "out/css". A bare name, or one
  // whose last separator is its first character, needs no folder.
  const std::size_t slash = name.find_last_of("/\\");
  if (slash == std::string::npos || slash == 0) return 0;
  return trvMakePath(name.substr(0, slash).c_str(), 1);
}

// The sheet declares its charset: a reader would else take the one of the
// page that links it, which need not be UTF-8.
constexpr char kSheetCharset[] = "@charset \"UTF-8\";\r\n";

int writeSheet(std::string name, const char16_t* sheet, CSSStagePath stage, void* data) {
  // The callback may send the sheet to another file. Its answer replaces the name before the
  // folder is made, so the folder is that of the staged file; an error from it ends the call with
  // no folder or file made here.
  if (stage) {
    std::string staged;
    if (int rc = stage(data, name, &staged)) return rc;
    name = staged;
  }
  if (int rc = makeFolderOf(name)) return rc;
  // Converted before the file is created, so running out of memory here leaves no half-made file
  // to discard.
  ScopedFree<char> bytes(istrtoUTF8Alloc(sheet));
  if (!bytes) return kErrOutOfMemory;
  int systemError = 0;
  TRVAtomicFile* file = trvAtomicFileCreate(name.c_str(), &systemError);
  // A system error code means the file could not be opened; without one, the failure is reported
  // as lack of memory.
  if (!file) return systemError ? trvSetError(kErrOpenFailed, "External Style file cannot be opened") : kErrOutOfMemory;
  // CSS honours @charset only as the very first bytes of a sheet, so nothing may be written before
  // it.
  std::fputs(kSheetCharset, file->stream);
  std::fwrite(bytes.get(), 1, std::strlen(bytes.get()), file->stream);
  return trvAtomicFileCommit(file);
}

// The sheet and its file name expanded with `style` active.
int expandSheet(TRVDoc* doc, TRVStyle* style, const char* folder, ScopedFree<char16_t>* sheet, std::string* name) {
  sheet->reset(expandOutputText(doc, style->outputMap, style->css->sheet ? style->css->sheet : u"", nullptr));
  if (!*sheet) return trvGetError();
  return sheetPath(doc, folder, style->css->path, name);
}

}  // namespace

int CSSStyleWrite(TRVDoc* doc, TRVStyle* style, const char* folder, CSSStagePath stage, void* data) {
  if (!style || !style->css) return trvSetError(kErrNoSuchObject, "CSS Style uninitialized");
  if (isNone(style->css->path)) return trvSetError(kErrNoSuchObject, " CSS Style path uninitialized");
  return trvGuardMemory("CSSStyleWrite", [&] {
    // The active style is shared state that the expansion of both texts relies on. It is put back
    // before the result is looked at, so a failed expansion also leaves the caller's style active,
    // and the file is written after that.
    TRVStyle* const previous = trvGetActiveStyle();
    trvSetActiveStyle(style);
    ScopedFree<char16_t> sheet;
    std::string name;
    const int rc = expandSheet(doc, style, folder, &sheet, &name);
    trvSetActiveStyle(previous);
    return rc ? rc : writeSheet(name, sheet.get(), stage, data);
  });
}
