/*
 * Asks for an export file and its format in one save dialog. The caller's format picks the filter
 * entry shown first, chooseBoxFile runs the question and copies out the path, and the entry the
 * user left selected is turned back into a format. On failure the caller's format stays untouched.
 * The filter strings, the extension table and the entry mappings all depend on the same entry
 * order, so they must change together.
 */
#include "shell/box_file_dialogs.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "shell/app_state.h"
#include "shell/prompt.h"
#include "shell/save_target.h"

namespace {

constexpr const char* kImageFilter =
    "JPEG (*.JPG)|*.jpg|JPEG Progressive (*.JPG)|*.jpg|TIFF (*.TIF)|*.tif|BMP (*.BMP)|*.bmp|PNG  (*.PNG)|*.png|EPS "
    "(*.EPS)|*.eps||";
constexpr const char* kTableFilter =
    "Tabbed Text (*.DIF)|*.dif|Simple HTML (*.html)|*.html|HTML 3.2 (*.HTML)|*.html|HTML 4 (*.HTML)|*.html|RTF "
    "(*.RTF)|*.rtf|SYLK (*.SLK)|*.slk||";
// Indexed by filter entry less one, in the order of kTableFilter.
constexpr const char* kTableExtensions[] = {".dif", ".html", ".html", ".html", ".rtf", ".slk"};

using Owned8 = std::unique_ptr<char, decltype(&std::free)>;
using Owned16 = std::unique_ptr<char16_t, decltype(&std::free)>;

// The returned text is a copy, so both converted buffers can be freed here; a null title or a
// failed conversion gives an empty one.
std::string titleText(const char* title) {
  Owned16 wide(istrdupc(title ? title : ""), &std::free);
  Owned8 utf8(wide ? istrtoUTF8Alloc(wide.get()) : nullptr, &std::free);
  return utf8 ? utf8.get() : "";
}

// A name typed without an extension gets the one of the entry chosen.
int chooseBoxFile(SaveFileQuestion* question, std::string (*entryExtension)(const SaveFileQuestion&), char* path,
                  std::size_t size) {
  question->folder = getLastExportPath();
  std::string chosen;
  // Takes the extension from the answered question, since the user may have switched to another
  // entry than the one first proposed.
  const auto written = [entryExtension](const SaveFileQuestion& answered, const std::string& typed) {
    return withDefaultExtension(typed, entryExtension(answered));
  };
  if (!askSaveTarget(question, written, &chosen)) return kErrUserCancel;
  // The terminating zero needs a byte too: a buffer of 256 takes a path of at most 255 bytes. The
  // last export folder moves only after this check.
  if (chosen.size() >= size) return trvSetError(kErrFileNameTooLong, "The chosen path is too long");
  std::memcpy(path, chosen.c_str(), chosen.size() + 1);
  setLastExportPath(std::filesystem::path(chosen).parent_path().string());
  return 0;
}

// The name proposed carries the extension of the entry shown first, so
// that the dialog does not propose another type's.
SaveFileQuestion boxQuestion(const char* title, const char* defaultName, const char* filter, int entry,
                             const char* extension) {
  SaveFileQuestion question;
  question.title = titleText(title);
  question.filter = filter;
  question.filterEntry = entry;
  question.defaultExtension = extension;
  question.defaultName = defaultName && *defaultName ? savedFileName(defaultName, extension) : "";
  return question;
}

std::string imageEntryExtension(const SaveFileQuestion& answered) {
  return getImageExtension(boxImageFormat(answered.filterEntry));
}

std::string tableEntryExtension(const SaveFileQuestion& answered) {
  const int entry = answered.filterEntry;
  // An entry outside 1 to 6 gives no extension instead of reading past the table.
  return entry >= 1 && entry <= static_cast<int>(std::size(kTableExtensions)) ? kTableExtensions[entry - 1] : "";
}

}  // namespace

// Formats 2 and 3 share entry 3, and boxImageFormat gives that entry back as 2; a format outside 0
// to 6 starts at the first entry.
int boxImageEntry(int format) {
  if (format >= 0 && format <= 2) return format + 1;
  return format >= 3 && format <= 6 ? format : 1;
}

int boxImageFormat(int entry) { return entry >= 1 && entry <= 3 ? entry - 1 : entry; }

// Several formats share an entry, so the way back may change the number: 5 shows entry 4 and
// returns as 3, while 8 shows entry 5 and returns as 7.
int boxTableEntry(int format) {
  if (format >= 0 && format <= 3) return format + 1;
  if (format >= 4 && format <= 6) return 4;
  if (format == 7 || format == 8) return 5;
  return format == 9 ? 6 : 1;
}

int boxTableFormat(int entry) {
  if (entry >= 1 && entry <= 4) return entry - 1;
  return entry == 5 ? 7 : entry == 6 ? 9 : 0;
}

int chooseBoxImageFile(char* path, std::size_t size, const char* title, const char* defaultName, int* format) {
  SaveFileQuestion question =
      boxQuestion(title, defaultName, kImageFilter, boxImageEntry(*format), getImageExtension(*format));
  if (int rc = chooseBoxFile(&question, imageEntryExtension, path, size)) return rc;
  *format = boxImageFormat(question.filterEntry);
  return 0;
}

int chooseBoxTableFile(char* path, std::size_t size, const char* title, const char* defaultName, int* format) {
  const int entry = boxTableEntry(*format);
  // boxTableEntry returns 1 to 6 whatever it is given, which keeps this index inside the table.
  SaveFileQuestion question = boxQuestion(title, defaultName, kTableFilter, entry, kTableExtensions[entry - 1]);
  if (int rc = chooseBoxFile(&question, tableEntryExtension, path, size)) return rc;
  *format = boxTableFormat(question.filterEntry);
  return 0;
}
