// Reading preferences files: the header, include directives, sections and
// escaped values.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/scoped_free.h"
#include "core/prefs/locate_file.h"
#include "core/prefs/prefs.h"
#include "core/prefs/prefs_internal.h"
#include "core/prefs/scramble.h"
#include "core/text/istr_unescape.h"

namespace {

constexpr const char* kHeader = "TARVEL PREFS";
constexpr const char* kEndMarker = "[-- END --]";
constexpr const char* kInclude = "#include";
// Included files may include others, this many levels below the main file.
constexpr int kMaxIncludeDepth = 8;

using Text = ScopedFree<char>;

// The files being read, the main file first: an include of one of them would
// never end.
struct LoadState {
  Prefs* prefs;
  // Canonical paths, innermost file last; the count is the include depth plus one.
  std::vector<std::string> open;
};

// Resolves links and relative parts so that two spellings of one file compare equal. A path that
// cannot be resolved is used as given.
std::string canonicalPath(const char* path) {
  char* real = realpath(path, nullptr);
  std::string result = real ? real : path;
  std::free(real);
  return result;
}

int readFailed(const char* path, int failure) {
  return trvSetError(kErrOpenFailed, "Cannot read prefs file '%s': %s", path,
                     failure ? std::strerror(failure) : "empty file");
}

// The whole file, zero-terminated and descrambled, in `*text`.
int prefsReadFile(const char* path, Text* text) {
  // Cleared so that a code left by an earlier call is not reported for a file that is merely
  // empty; readFailed takes 0 to mean that.
  errno = 0;
  const int64_t size = trvFileSize(path);
  if (size <= 0) return readFailed(path, errno);
  // Leaves room for the terminating zero: the size plus one must not wrap around.
  if (static_cast<uint64_t>(size) >= SIZE_MAX) return trvSetError(kErrOutOfMemory, "load prefs buffer");
  text->reset(static_cast<char*>(trvMalloc(static_cast<std::size_t>(size) + 1, "Prefs text")));
  if (!*text) return trvSetError(kErrOutOfMemory, "load prefs buffer");
  FILE* stream = std::fopen(path, "rb");
  if (!stream) return readFailed(path, errno);
  const std::size_t length = std::fread(text->get(), 1, static_cast<std::size_t>(size), stream);
  std::fclose(stream);
  // A file that became shorter since its size was taken fails here instead of being parsed in
  // part.
  if (length != static_cast<std::size_t>(size)) return trvSetError(kErrReadFailed, "load prefs buffer");
  text->get()[length] = 0;
  trvDescrambleText(text->get(), length);
  return 0;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

const char* lineEnd(const char* at) {
  while (*at && !isLineEnd(*at)) ++at;
  return at;
}

// Takes CR LF, a lone CR or a lone LF as one line end, so empty lines are not swallowed. At the
// end of the text it stays on the terminating zero, which ends the callers' loops.
const char* nextLine(const char* at) {
  at = lineEnd(at);
  if (*at == '\r') ++at;
  if (*at == '\n') ++at;
  return at;
}

int badHeader() { return trvSetError(kErrUnexpectedFormat, "Bad configuration file"); }

// The title must be the very first bytes, but the two fields are searched for in the whole text
// and may come in either order. The version must be on its own field's line, and what follows the
// digits is ignored: "VERSION: 3 beta" gives 3. The owner is the rest of its line, spaces
// included.
int checkHeader(const char* text, std::string* owner, int* version) {
  const char* versionAt = std::strstr(text, "VERSION:");
  const char* ownerAt = std::strstr(text, "OWNER:");
  if (std::strncmp(text, kHeader, std::strlen(kHeader)) != 0 || !versionAt || !ownerAt) return badHeader();
  const char* digits = versionAt + std::strlen("VERSION:");
  while (*digits == ' ' || *digits == '\t') ++digits;
  if (std::from_chars(digits, lineEnd(digits), *version).ec != std::errc()) return badHeader();
  ownerAt += std::strlen("OWNER:");
  owner->assign(ownerAt, lineEnd(ownerAt));
  return 0;
}

// Declared early because parsing and including call each other.
int prefsParseText(LoadState* state, const char* text);

// The file name of an include directive that starts at `at`.
std::string includeName(const char* at) {
  at += std::strlen(kInclude);
  // One character after the directive is skipped whatever it is, then blanks. Spaces inside the
  // name stay, so "#include my file.cfg " names "my file.cfg".
  if (*at && !isLineEnd(*at)) ++at;
  while (*at == ' ' || *at == '\t') ++at;
  const char* end = lineEnd(at);
  while (end > at && end[-1] == ' ') --end;
  return std::string(at, end);
}

int includeFile(LoadState* state, const std::string& name) {
  char* found = nullptr;
  // The source path is that of the main file, so includes at every depth are looked up from the
  // main file's folder.
  if (int rc = trvLocateFile(&found, state->prefs->sourcePath, name.c_str())) return rc;
  Text path(found);
  const std::string canonical = canonicalPath(path.get());
  // Only files still being read are compared: the same file may be included twice one after the
  // other.
  for (const std::string& open : state->open)
    if (open == canonical) return trvSetError(kErrLimitCheck, "Preferences file '%s' includes itself", path.get());
  // The list also holds the main file. With 8 entries (main and 7 includes) one more is allowed;
  // with 9 the next is refused.
  if (static_cast<int>(state->open.size()) > kMaxIncludeDepth)
    return trvSetError(kErrLimitCheck, "Preferences includes nest deeper than %d levels at '%s'", kMaxIncludeDepth,
                       path.get());
  Text text;
  // The header of an included file is not checked; its lines are passed over like others outside
  // sections.
  if (int rc = prefsReadFile(path.get(), &text)) return rc;
  state->open.push_back(canonical);
  int rc = prefsParseText(state, text.get());
  // Taken off on failure too, so the list matches the nesting again when the caller goes on.
  state->open.pop_back();
  return rc;
}

// Include directives begin a line; one at the very start of the text is the
// header's place and does not count.
int prefsProcessIncludes(LoadState* state, const char* text) {
  // The whole text is searched, not just the part before the first section. The match begins at
  // the line feed, hence the + 1 to reach the directive itself.
  for (const char* at = std::strstr(text, "\n#include"); at; at = std::strstr(at + 1, "\n#include"))
    if (int rc = includeFile(state, includeName(at + 1))) return rc;
  return 0;
}

int missingEquals() { return trvSetError(kErrSyntax, "Missing '=' in config"); }

bool isSpace(char c) { return c == ' ' || c == '\t' || isLineEnd(c); }

// The value's end: its first ';' not escaped by a backslash, or the text's end.
const char* valueEnd(const char* at) {
  while (*at && *at != ';') at += at[0] == '\\' && at[1] ? 2 : 1;
  return at;
}

// Copies the raw text between '=' and ';' and resolves its escapes in place. The store takes the
// copy over even when it fails, so it is not freed here.
int putValue(LoadState* state, const std::string& section, const char* key, const char* value, const char* end) {
  char16_t* unit = prefsBytesToIstr(value, static_cast<std::size_t>(end - value));
  if (!unit) return kErrOutOfMemory;
  istrUnescape(unit);
  return prefsSectionPut(section.c_str(), state->prefs, key, unit);
}

// Reads the entries of `section` from `*at` up to its end marker and leaves
// `*at` on the line after it.
int parseSection(LoadState* state, const std::string& section, const char** at) {
  const std::size_t endLength = std::strlen(kEndMarker);
  for (const char* p = *at;;) {
    while (isSpace(*p)) ++p;
    if (std::strncmp(p, kEndMarker, endLength) == 0) {
      *at = nextLine(p);
      return 0;
    }
    const char* equals = std::strchr(p, '=');
    const char* end = std::strstr(p, kEndMarker);
    // An '=' beyond the end marker belongs to a later section, so the text before the marker is no
    // entry. A section that lacks its end marker also ends here, as no '=' is left at the end of
    // the text.
    if (!equals || (end && end < equals)) return missingEquals();
    const char* keyEnd = equals;
    while (keyEnd > p && isSpace(keyEnd[-1])) --keyEnd;
    // The space written before '=' is not part of the key: "Font =Times;" gives "Font". Spaces
    // after '=' do belong to the value.
    const std::string key(p, keyEnd);
    const char* stop = valueEnd(equals + 1);
    // The text ended before an unescaped ';', which is reported with the same error as a missing
    // '='.
    if (!*stop) return missingEquals();
    if (int rc = putValue(state, section, key.c_str(), equals + 1, stop)) return rc;
    // Anything after the ';' on its line is dropped, so a line can hold the start of one entry
    // only.
    p = nextLine(stop);
  }
}

// A line "[name]" opens a section; other lines outside sections are passed over.
int scanSections(LoadState* state, const char* text) {
  for (const char* at = text; *at;) {
    const char* end = lineEnd(at);
    // The search stops at the line's end, so a '[' without its bracket cannot pair with one
    // further down.
    const char* close = *at == '[' ? static_cast<const char*>(std::memchr(at, ']', end - at)) : nullptr;
    if (!close) {
      at = nextLine(at);
      continue;
    }
    const std::string name(at + 1, close);
    at = nextLine(at);
    // An end marker outside a section would otherwise open a section of that name.
    if (name == "-- END --") continue;
    // Made before its entries are read, so a section without entries exists in the store too.
    if (int rc = prefsEnsureSection(state->prefs, name.data(), name.size())) return rc;
    if (int rc = parseSection(state, name, &at)) return rc;
  }
  return 0;
}

// Includes go first so that the file's own values, set later, replace the included ones. In
// sections that keep repeats the included values come first instead, and a lookup finds those.
int prefsParseText(LoadState* state, const char* text) {
  if (int rc = prefsProcessIncludes(state, text)) return rc;
  return scanSections(state, text);
}

// Copies before freeing, so a failure leaves the old path in place.
int setSource(Prefs* prefs, const char* path) {
  char* copy = trvStrdup(path);
  if (!copy) return kErrOutOfMemory;
  std::free(prefs->sourcePath);
  prefs->sourcePath = copy;
  return 0;
}

}  // namespace

int prefsLoad(Prefs** out, const char* path, char** owner, int* version) {
  *out = nullptr;
  if (owner) *owner = nullptr;
  Text text;
  if (int rc = prefsReadFile(path, &text)) return rc;
  std::string ownerText;
  int versionNumber = 0;
  if (int rc = checkHeader(text.get(), &ownerText, &versionNumber)) return rc;
  Prefs* prefs = prefsCreate(ownerText.c_str(), versionNumber);
  if (!prefs) return kErrOutOfMemory;
  LoadState state{prefs, {canonicalPath(path)}};
  // Must come before parsing, since includes are located from this path.
  int rc = setSource(prefs, path);
  if (rc == 0) rc = prefsParseText(&state, text.get());
  // The last step that can fail, so an error leaves no owner text with the caller.
  if (rc == 0 && owner && !(*owner = trvStrdup(prefs->owner))) rc = kErrOutOfMemory;
  if (rc) {
    prefsFree(prefs);
    return rc;
  }
  *out = prefs;
  if (version) *version = versionNumber;
  return 0;
}
