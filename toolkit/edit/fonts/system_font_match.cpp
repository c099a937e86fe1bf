// Finding the installed TrueType font of a document font's family and style.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "edit/fonts/font_repair.h"
#include "edit/fonts/font_repair_internal.h"
#include "fonts/font/font.h"
#include "fonts/list/system_fonts.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

// Callers of fpFontFindSystemMatch get a pointer to this record itself. The next search frees its
// texts, so a caller that needs the path for longer has to copy it.
FontMatchRecord gMatch = {};

// Font names are PDF names: shorter than 256 bytes.
constexpr int kFontNameBuffer = 256;

// Reduces names to a form that can be compared: "Arial-BoldMT" becomes "arialboldmt", and null
// becomes an empty string. The casts matter because the character functions are undefined for
// negative char values.
std::string lettersLower(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p)
    if (std::isalpha(static_cast<unsigned char>(*p))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
  return out;
}

std::string lower(const char* text) {
  std::string out = text ? text : "";
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The text is a string of its own by the time the old field is freed, so it may have been built
// from that field.
void setText(char** field, const std::string& text) {
  std::free(*field);
  *field = strdup(text.c_str());
}

// The texts are freed before the record is zeroed, since zeroing alone would lose the pointers.
void resetMatch() {
  for (char** field : {&gMatch.name, &gMatch.path, &gMatch.family}) {
    std::free(*field);
    *field = nullptr;
  }
  gMatch = {};
}

bool isTrueTypeName(const std::string& name) { return contains(name, ".ttf") || contains(name, ".TTF"); }

bool styleFits(const FontMatchRecord* record, const std::string& family, const std::string& style) {
  const std::string wanted = record->name ? record->name : "";
  if (record->bold != (contains(style, "bold") ? 1 : 0)) return false;
  // A family matches when it lies within the wanted name, so plain "arial" would also fit
  // "arialblack". This test refuses it unless the family says "black" too; a wanted font marked
  // bold skips the test.
  if (!record->bold && contains(wanted, "black") && !contains(family, "black")) return false;
  return record->italic == (contains(style, "italic") ? 1 : 0);
}

// The TrueType files under `folder`, sub-folders included, in name order.
int folderFiles(const char* folder, std::vector<std::string>* files) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return trvSetError(kErrOpenFailed, "No fonts in '%s'", folder);
  for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) return trvSetError(kErrOpenFailed, "No fonts in '%s'", folder);
    if (it->is_regular_file(error) && isTrueTypeName(it->path().filename().string())) files->push_back(it->path().string());
  }
  // The scan takes the first match, so sorting makes the choice independent of the order in which
  // the file system lists the files.
  std::sort(files->begin(), files->end());
  return 0;
}

// The TrueType files fontconfig lists, through the installed-font list.
int installedFiles(FPDoc* doc, std::vector<std::string>* files) {
  int32_t count = 0;
  FontList* list = fpGetSystemFontList(doc, nullptr, &count);
  // An error already set by the font list is passed on; the general message is used when there is
  // none.
  if (!list) return trvGetError() ? trvGetError() : trvSetError(kErrTooManyArguments, "Font Path Not Specified");
  for (int32_t i = 0; i < count; ++i)
    if (list[i].path && list[i].format == kInstalledTrueType) files->push_back(list[i].path);
  return 0;
}

}  // namespace

int matchSystemFont(FPDoc*, FontMatchRecord* record, const char* path) {
  TTFontNames names = {};
  const bool read = fpTTReadFontFileNames(path, &names) == 0;
  const std::string family = lettersLower(names.familyName);
  const std::string style = lower(names.styleName);
  // The names are copied into strings above, so they can be freed here, ahead of the returns
  // below.
  fpTTFreeFontNames(&names);
  // An empty family is refused explicitly because an empty text is found within any name. The test
  // runs one way: "arial" fits a wanted "arialboldmt", but "arialnarrow" does not. The record is
  // filled in after all tests have passed, so a refused file leaves it unchanged.
  if (!read || family.empty() || !contains(record->name ? record->name : "", family.c_str())) return 0;
  if (!styleFits(record, family, style)) return 0;
  setText(&record->path, path);
  setText(&record->family, family);
  record->kind = 5;
  record->found = 1;
  return 1;
}

// Returns 0 whether or not a file matched; the record's found field tells the two apart.
int scanFontFolder(FontMatchRecord* record, FPDoc* doc, const char* folder) {
  std::vector<std::string> files;
  const int rc = folder && *folder ? folderFiles(folder, &files) : installedFiles(doc, &files);
  if (rc) return rc;
  for (const std::string& file : files)
    if (matchSystemFont(doc, record, file.c_str())) return 0;
  return 0;
}

int fpFontFindSystemMatch(FPDoc* doc, FPFont* font, const char* folder, FontMatchRecord** out) {
  // Set before any test, so the caller has a record even when the result is 0. Only a result of 1
  // says that it holds a match for this font.
  if (out) *out = &gMatch;
  if (!font) return 0;
  if (font->saved.unembedded) {
    trvSetError(kErrNotAvailable, "Font already unembedded");
    return 0;
  }
  resetMatch();
  char name[kFontNameBuffer] = {};
  fpFontGetName(font, name, sizeof name);
  setText(&gMatch.name, lettersLower(name));
  gMatch.bold = static_cast<uint8_t>(fpFontIsBoldByName(&font->descriptor, lower(name).c_str()));
  gMatch.italic = static_cast<uint8_t>(fpFontIsItalic(&font->descriptor, name));
  // The place to search is picked by what is set, not by what is found: a given folder without a
  // match does not lead on to the engine's folder. If that one is empty as well, scanFontFolder
  // turns to the fontconfig list.
  if (!folder || !*folder) folder = fpGetFontPath();
  const int rc = scanFontFolder(&gMatch, doc, folder);
  if (rc == 0 && gMatch.found) return 1;
  // A folder that cannot be listed counts as no match, so its error is dropped here.
  trvClearError();
  return 0;
}
