// The document's path in the templates: FILENAME, CLEAN_FILENAME,
// PATHNAME, HEAD, TAIL and FTRUNC, and HTTP_SAFE for names in links.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/path_utils.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "core/text/utf8_codec.h"
#include "doc/model/document_access.h"
#include "export/macro/srep_write.h"
#include "export/macros/file_names.h"
#include "export/macros/font_macros.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"

namespace {

// Limit for a path given as an argument; the document's own path is not cut.
constexpr std::size_t kPathBytes = 256;
constexpr std::size_t kPathUnits = 1024;

// A failed conversion gives an empty string, so the macros write nothing for it instead of
// handling a null.
std::u16string wide(const std::string& utf8) {
  ScopedFree<char16_t> units(utf8toistrAlloc(utf8.c_str()));
  return units ? std::u16string(units.get()) : std::u16string();
}

std::string narrow(const char16_t* text) {
  ScopedFree<char> bytes(istrtoUTF8Alloc(text));
  return bytes ? std::string(bytes.get()) : std::string();
}

// The document's name without its folder and last extension. Only '/'
// separates folders here: a backslash is a character of the name, and the
// files named after the document keep what stands before it.
std::string baseOf(const std::string& path) {
  // "/docs/report.v2.pdf" gives "report.v2.pdf" here and "report.v2" once the extension is split
  // off. A path that ends in '/' leaves an empty name.
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  char base[kPathUnits] = "";
  if (pathSplitExtension(base, sizeof base, nullptr, 0, name.c_str()) != 0) base[0] = '\0';
  return base;
}

// Maps one unit to one unit, so cleaning never changes the number of characters. No square bracket
// survives, and a template would read one as the start or end of a macro.
char16_t cleanedChar(char16_t c) {
  if (c == u'[') return u'(';
  if (c == u']') return u')';
  if (isLetterChar(c) || isDigitChar(c) || std::u16string_view(u" ()+-.=").find(c) != std::u16string_view::npos) return c;
  return u'_';
}

// The text whole, or error 1 with `message` (nothing written).
int putWhole(char16_t** cur, char16_t* end, const std::u16string& text, const char* message) {
  // Compares as signed values, and before macroPut, so that the error carries the caller's
  // message.
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", message);
  return macroPut(cur, end, text.c_str());
}

// Bytes as characters, one each: the cleaned names are written so.
std::u16string bytesAsUnits(const std::string& bytes) {
  // UTF-8 is not decoded here: a letter stored as the bytes C3 A9 becomes the two units 0x00C3 and
  // 0x00A9. The loop variable is unsigned to keep such bytes below 256.
  std::u16string out;
  for (unsigned char c : bytes) out += static_cast<char16_t>(c);
  return out;
}

int expandFileName(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("Filename")) return rc;
  return putWhole(cur, end, wide(baseOf(macroDocumentPath(trvGetActiveDoc()))), "Filename macro");
}

// Takes the name from its argument, or from the active document without one, so only the form
// without arguments needs a document. The folder and extension go first, then the rest is cleaned:
// "/a/My [1]&2.pdf" becomes "My (1)_2".
int expandCleanFileName(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrSyntax, "CLEAN_FILENAME requires 0 or 1 args");
  std::string path;
  if (argc == 1) {
    path = narrow(argv[0]);
    if (path.size() > kPathBytes) path.resize(kPathBytes);
  } else {
    if (int rc = macroNeedsDocument("CLEAN_FILENAME")) return rc;
    path = macroDocumentPath(trvGetActiveDoc());
  }
  return putWhole(cur, end, bytesAsUnits(cleanFileName(baseOf(path))), "");
}

int expandPathName(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("PATHNAME")) return rc;
  return putWhole(cur, end, wide(macroDocumentPath(trvGetActiveDoc())), "");
}

// HEAD and TAIL: a failed scope check writes nothing and leaves its error.
int expandHeadTail(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  // HEAD and TAIL are separate targets sharing this function, told apart by the first letter of
  // their registered name.
  const bool head = macro->names[0] == 'H';
  if (argc > 1) return trvSetError(kErrTooManyArguments, head ? "HEAD" : "TAIL");
  std::string path;
  if (argc == 1) {
    path = narrow(argv[0]);
    if (path.size() > kPathBytes) path.resize(kPathBytes);
  } else {
    // srepExpandArgs ends by returning the error status, so the error left here can still fail an
    // outer macro that has HEAD or TAIL in its arguments.
    if (macroNeedsDocument("HEAD/TAIL")) return 0;
    path = macroDocumentPath(trvGetActiveDoc());
  }
  // Sized from the path, so either part can hold all of it and a terminator. The unused zeros drop
  // out below, where c_str() is read only up to the first one.
  std::string folder(path.size() + 1, '\0'), name(path.size() + 2, '\0');
  if (pathSplit(folder.data(), folder.size(), name.data(), name.size(), path.c_str()) != 0) return macroRoomRanOut();
  return putWhole(cur, end, wide((head ? folder : name).c_str()), "");
}

int expandFtrunc(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc != 1) return trvSetError(kErrTooManyArguments, "Too many arguments for FTRUNC macro");
  std::string path = narrow(argv[0]);
  // Shortens the text inside the string's own storage, so the result must fit the original length;
  // c_str() then reads it up to its new terminator.
  pathShorten(path.data());
  return putWhole(cur, end, wide(path.c_str()), "");
}

int expandHttpSafe(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc != 1) return trvSetError(kErrSyntax, "HTTP_SAFE requires 1 argument");
  return putWhole(cur, end, httpSafeText(argv[0]), "HTTP_SAFE");
}

}  // namespace

// Tries the names in turn, an empty one counting as missing, and ends with "", so the callers can
// build a std::string from the result without a null test.
const char* macroDocumentPath(TRVDoc* doc) {
  if (!doc) return "";
  // A layout document over an open document is named after a folder: the
  // document's own file names it.
  const char* own = doc->ownsPdf ? nullptr : fpDocGetFileName(trvDocGetFPDoc(doc));
  if (own && *own) return own;
  const char* path = trvDocGetFileNamePtr(doc);
  if (path && *path) return path;
  path = fpDocGetFileName(trvDocGetFPDoc(doc));
  return path ? path : "";
}

// Decodes, cleans and encodes one character at a time until the decoder returns 0 at the end.
// Letters outside ASCII are kept whole, and a character that takes two units becomes a single '_':
// "a:[b]" gives "a_(b)".
std::string cleanFileName(const std::string& baseName) {
  std::string out;
  char16_t units[2];
  for (const char* at = baseName.c_str(); std::size_t count = utf8DecodeNext(at, units);) {
    // A character beyond the 16-bit plane is neither letter nor digit here.
    const char16_t c = count == 1 ? cleanedChar(units[0]) : u'_';
    const char16_t* from = &c;
    char bytes[kUtf8MaxBytes];
    out.append(bytes, utf8EncodeNext(from, bytes));
  }
  return out;
}

// The digits stand alone, with no percent sign before them, so the result can't be turned back
// into the text: "a&b" becomes "a26b". Spaces are kept.
std::u16string httpSafeText(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    // The range test must come before strchr, which would also find a zero unit, as the list's
    // terminator, and would see larger units cut to a char.
    if (c >= 32 && c <= 126 && !std::strchr("&'\"#%?\\`", static_cast<char>(c))) {
      out += c;
      continue;
    }
    char hex[8];
    // Pads to two digits, so both reads below find one: unit 9 gives "09". A unit above 255 gives
    // more, of which the first two are used: 0x20AC gives "20".
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(c));
    out += static_cast<char16_t>(hex[0]);
    out += static_cast<char16_t>(hex[1]);
  }
  return out;
}

// Registered one by one, not as "HEAD|TAIL", because expandHeadTail looks at the first letter of
// the registered names.
void registerHeadTailMacros(Srep* srep) {
  addNamedTarget(srep, "HEAD", expandHeadTail);
  addNamedTarget(srep, "TAIL", expandHeadTail);
}
// srepLookup takes the first target that matches, so this and the other exact names belong before
// the role target, which also answers prefixes of role names.
void registerHttpSafeMacro(Srep* srep) { addNamedTarget(srep, "HTTP_SAFE", expandHttpSafe); }
void registerFtruncMacro(Srep* srep) { addNamedTarget(srep, "FTRUNC", expandFtrunc); }
void registerFilenameMacro(Srep* srep) { addNamedTarget(srep, "FILENAME", expandFileName); }
void registerCleanFilenameMacro(Srep* srep) { addNamedTarget(srep, "CLEAN_FILENAME", expandCleanFileName); }
void registerPathnameMacro(Srep* srep) { addNamedTarget(srep, "PATHNAME", expandPathName); }
