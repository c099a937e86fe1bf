// Writing preferences files.
#include <cstdio>
#include <string>

#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "core/prefs/prefs.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
// A value's physical line is continued after this many characters.
constexpr std::size_t kWrapColumn = 77;

// One unit of a value as it is written: units of 256 and above as \x and
// four hex digits, escapes for the separators, octal for other bytes outside
// printable ASCII (TAB stays).
std::string escapedUnit(char16_t unit) {
  char piece[8];
  if (unit >= 256) {
    std::snprintf(piece, sizeof piece, "\\x%04x", static_cast<unsigned>(unit));
    return piece;
  }
  if (unit == '\\' || unit == ';') return std::string("\\") + static_cast<char>(unit);
  if ((unit < 32 && unit != '\t') || unit >= 127) {
    std::snprintf(piece, sizeof piece, "\\%03o", static_cast<unsigned>(unit));
    return piece;
  }
  return std::string(1, static_cast<char>(unit));
}

// An escape is never split by the wrapping, so it always reads back whole.
void appendValue(std::string* out, const char16_t* value) {
  std::size_t column = 0;
  for (const char16_t* at = value; *at; ++at) {
    if (*at == '\r' || *at == '\n') {
      if (at[0] == '\r' && at[1] == '\n') ++at;
      *out += kLineEnd;
      column = 0;
      continue;
    }
    if (column >= kWrapColumn) {
      *out += "\\";
      *out += kLineEnd;
      column = 0;
    }
    const std::string piece = escapedUnit(*at);
    *out += piece;
    column += piece.size();
  }
}

std::string prefsText(const Prefs* prefs) {
  std::string text = std::string("TARVEL PREFS") + kLineEnd + "OWNER:" + prefs->owner + kLineEnd + "VERSION:" +
                     std::to_string(prefs->version) + kLineEnd + kLineEnd;
  for (const PrefsSection* section = prefs->sections; section; section = section->next) {
    text += std::string("[") + section->name + "]" + kLineEnd;
    for (const PrefsSectionEntry* entry = section->entries; entry; entry = entry->next) {
      text += std::string(entry->key) + " =";
      appendValue(&text, entry->value);
      text += std::string(";") + kLineEnd;
    }
    text += std::string("[-- END --]") + kLineEnd + kLineEnd;
  }
  return text;
}

int writeFailed() {
  const std::string reason = trvGetErrorMsg();
  return trvSetError(kErrOpenFailed, "%s", reason.c_str());
}

}  // namespace

int prefsSave(const Prefs* prefs, const char* path) {
  const std::string text = prefsText(prefs);
  if (!path || !*path) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
    return trvSetError(kErrOpenFailed, "Cannot write preferences to the standard output");
  }
  TRVAtomicFile* file = trvAtomicFileOpen(path);
  if (!file) return writeFailed();
  std::fwrite(text.data(), 1, text.size(), file->stream);
  return trvAtomicFileCommit(file) == 0 ? 0 : writeFailed();
}
