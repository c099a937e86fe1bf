// Text files pulled into the output: INCLUDE writes a file whole, or line
// by line through a template in which INCLUDELINE, INCLUDEFROM and
// INCLUDETO give the line and its halves around its first colon.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"

namespace {

// Expands INCLUDE from a file on disk, either as one converted block or by running a caller's
// template once per line. In line mode the current line sits in gIncludeLine only while its
// template expands, and expandIncludeLine reads it from there. Errors come back as codes with the
// error state set, and expandInclude decides whether they reach the caller or are dropped for an
// optional file.
constexpr std::size_t kPathBytes = 255;
constexpr int kLineBytes = 1024;
constexpr long kMaxIncludeBytes = 64L << 20;

// The line being expanded in line mode; null outside it.
const char16_t* gIncludeLine = nullptr;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// An empty string stands for both empty input and a failed conversion, so callers can't tell the
// two apart. Conversion ends at the first zero byte.
std::u16string wideOf(const char* bytes) {
  ScopedFree<char16_t> wide(istrdupc(bytes));
  return wide ? std::u16string(wide.get()) : std::u16string();
}

// The 2 added to the length is the CR LF, so a line is written together with its ending or not at
// all.
int putLine(char16_t** cur, char16_t* end, const std::u16string& expansion) {
  if (static_cast<std::ptrdiff_t>(expansion.size() + 2) > end - *cur)
    return trvSetError(kErrBufferTooSmall, "Include macro");
  macroPut(cur, end, expansion.c_str());
  return macroPut(cur, end, u"\r\n");
}

// A line longer than the buffer, 1023 bytes plus the terminator, arrives in pieces, and each piece
// is expanded and ended as a line of its own.
int includeLines(std::FILE* file, const char16_t* lineTemplate, char16_t** cur, char16_t* end) {
  char bytes[kLineBytes];
  while (std::fgets(bytes, sizeof bytes, file)) {
    const std::size_t length = std::strlen(bytes);
    if (length && bytes[length - 1] == '\n') bytes[length - 1] = '\0';
    const std::u16string line = wideOf(bytes);
    // The pointer borrows from `line`, which dies at the end of this pass, so it must be cleared
    // right after the expansion and before any return.
    gIncludeLine = line.c_str();
    ScopedFree<char16_t> expanded(expandInDocumentScope(lineTemplate));
    gIncludeLine = nullptr;
    if (!expanded) return trvGetError() ? trvGetError() : kErrSyntax;
    if (int rc = putLine(cur, end, expanded.get())) return rc;
  }
  return 0;
}

int includeWhole(std::FILE* file, const std::string& path, char16_t** cur, char16_t* end) {
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::rewind(file);
  // Catches an empty file and also a failed ftell, which gives -1; without this the cast to size_t
  // below would ask for a huge buffer.
  if (size <= 0) return trvSetError(kErrReadFailed, "INCLUDE file '%s'. Reason:%s", path.c_str(), "empty");
  if (size > kMaxIncludeBytes) return trvSetError(kErrOutOfMemory, "INCLUDE file too large, %ld bytes", size);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  if (read == 0) return trvSetError(kErrReadFailed, "INCLUDE file '%s'. Reason:%s", path.c_str(), std::strerror(errno));
  // Drops the zero padding left when fewer bytes were read than ftell announced.
  bytes.resize(read);
  const std::u16string text = wideOf(bytes.c_str());
  if (static_cast<std::ptrdiff_t>(text.size()) >= end - *cur) return trvSetError(kErrBufferTooSmall, "INCLUDE");
  return macroPut(cur, end, text.c_str());
}

// The arguments are the path, an optional "true", and an optional line template. Reading argv[0]
// unchecked relies on addInclude having removed the form without arguments.
int expandInclude(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 3) return trvSetError(kErrTooManyArguments, "Too many parameters for INCLUDE macro");
  ScopedFree<char> utf8(istrtoUTF8Alloc(argv[0]));
  std::string path = utf8 ? utf8.get() : "";
  if (path.size() > kPathBytes) path.resize(kPathBytes);
  // A missing second argument means required; when one is given, anything but "true" makes the
  // file optional.
  const bool required = argc < 2 || istrcmpc(argv[1], "true") == 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    if (!required) return 0;
    return trvSetError(kErrOpenFailed, "Failed to INCLUDE file '%s'. Reason:%s", path.c_str(), std::strerror(errno));
  }
  char16_t* const start = *cur;
  const int rc = argc == 3 ? includeLines(file.get(), argv[2], cur, end) : includeWhole(file.get(), path, cur, end);
  // An optional file that fails halfway leaves no trace: the cursor goes back to where it stood,
  // which discards lines already written, and the error is cleared so later code doesn't find it.
  if (rc == 0 || required) return rc;
  *cur = start;
  trvClearError();
  return 0;
}

// The part of the current line before (`before`) or after its first colon.
std::u16string linePart(bool before) {
  // Needs gIncludeLine set, which expandIncludeLine checks first. For "a:b:c" the halves are "a"
  // and "b:c"; without a colon the whole line counts as before and the other half is empty.
  const std::u16string line = gIncludeLine;
  const std::size_t colon = line.find(u':');
  if (colon == std::u16string::npos) return before ? line : u"";
  return before ? line.substr(0, colon) : line.substr(colon + 1);
}

int expandIncludeLine(const NamedMacro* macro, char16_t** cur, char16_t* end, int, char16_t**) {
  static const char* const kLiterals[] = {"[INCLUDELINE]", "[INCLUDEFROM]", "[INCLUDETO]"};
  static const char* const kMessages[] = {"Include Line macro", "Include From macro", "Include To macro"};
  // The eighth letter tells the three names apart: L, F or T after INCLUDE. A new name sharing
  // this function needs a distinct letter there.
  const int which = macro->names[7] == 'L' ? 0 : macro->names[7] == 'F' ? 1 : 2;
  // Outside line mode the macro writes its own bracketed text back, so a template that gets
  // expanded early still holds it. The room must exceed the literal: [INCLUDETO] has 11 characters
  // and needs 12.
  if (!gIncludeLine) {
    const std::ptrdiff_t need = static_cast<std::ptrdiff_t>(std::strlen(kLiterals[which]));
    if (end - *cur <= need) return trvSetError(kErrBufferTooSmall, "%s", kMessages[which]);
    return macroPutAscii(cur, end, kLiterals[which]);
  }
  const std::u16string text = which == 0 ? std::u16string(gIncludeLine) : linePart(which == 1);
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, "Include Line macro");
  return macroPut(cur, end, text.c_str());
}

// INCLUDE has no form without arguments.
void addInclude(Srep* srep) {
  SrepTarget* target = namedTargetCreate("INCLUDE", expandInclude, 0);
  if (!target) return;
  target->expand0 = nullptr;
  srepAddTarget(srep, target);
}

}  // namespace

void registerIncludeMacros(Srep* srep) {
  addInclude(srep);
  addNamedTarget(srep, "INCLUDELINE", expandIncludeLine);
  addNamedTarget(srep, "INCLUDEFROM", expandIncludeLine);
  addNamedTarget(srep, "INCLUDETO", expandIncludeLine);
}
