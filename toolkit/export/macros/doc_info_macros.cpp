// The document's information dictionary in the templates: TITLE, AUTHOR,
// CREATED with a date format and the others of one table, and KEY for any
// entry by its name.
#include "export/macros/doc_info.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/objects/dict.h"
#include "core/objects/object.h"
#include "core/parser/xref.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "core/text/pdf_date.h"
#include "doc/model/document_info.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"

namespace {

constexpr std::size_t kKeyBytes = 99;
constexpr std::size_t kFormatBytes = 99;
// Counts the terminator too, so dates and KEY get at most 4095 bytes of a value.
constexpr int kValueBytes = 4096;

// Date rows take the macro's first argument as their format; the other rows ignore arguments.
struct InfoRow {
  const char* key;
  bool date;
};

// In the order of the target's names.
constexpr InfoRow kInfoRows[] = {{"Author", false},  {"CreationDate", true}, {"Creator", false},
                                 {"Producer", false}, {"Title", false},       {"Subject", false},
                                 {"Keywords", false}, {"ModDate", true}};

// Null without a document, without an information entry in its cross-reference data, or when the
// object found is no dictionary. The macros expand to nothing in all these cases instead of
// failing.
FPDict* infoDictionary(FPDoc* pdf) {
  if (!pdf || fpXrefGetInfo(pdf) == 0) return nullptr;
  FPObj* info = fpDocGetInfo(pdf);
  return info && info->type == kObjDict ? info->v.dict : nullptr;
}

// Measures the text before macroPut does, because macroPut would report the lack of room with an
// empty message.
int putTooSmall(char16_t** cur, char16_t* end, const char16_t* text, const char* message) {
  if (static_cast<std::ptrdiff_t>(istrlen(text)) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", message);
  return macroPut(cur, end, text);
}

// The entry's whole text: a NUL inside it is left out, never taken for
// its end.
int putText(FPDoc* pdf, const char* key, char16_t** cur, char16_t* end) {
  if (!infoDictionary(pdf)) return 0;
  uint32_t bytes = 0;
  ScopedFree<char16_t> text(fpDocGetInfoString(pdf, key, &bytes));
  // A missing entry must not leave an error behind: the macro expands to nothing and the template
  // goes on.
  trvClearError();
  if (!text) return 0;
  std::u16string whole;
  // The count is in bytes, two to a unit: 10 bytes are read as 5 units.
  for (uint32_t i = 0; i < bytes / 2; ++i)
    if (text.get()[i] != 0) whole += text.get()[i];
  return putTooSmall(cur, end, whole.c_str(), "Get Info buffer to small");
}

int putDate(FPDoc* pdf, const char* key, const char* format, char16_t** cur, char16_t* end) {
  char date[kValueBytes];
  // Covers both -1 (missing or no string) and 0 (empty, or no dictionary): neither has a date to
  // format.
  if (docInfoGetString(pdf, key, date, sizeof date) <= 0) return 0;
  char formatted[256];
  pdfDateFormat(formatted, sizeof formatted, format, date);
  std::u16string wide(formatted, formatted + std::strlen(formatted));
  return putTooSmall(cur, end, wide.c_str(), "Get Info buffer to small");
}

int expandInfo(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  TRVDoc* doc = trvGetActiveDoc();
  if (!doc) return trvSetError(kErrNotInScope, "%.*s", macro->matchedLength, macro->matched);
  // `which` is the matched name's position in the registered list, so that list and kInfoRows must
  // keep the same order: CREATED is 1 and selects CreationDate.
  const InfoRow& row = kInfoRows[macro->which];
  if (!row.date) return putText(doc->pdf, row.key, cur, end);
  const std::string format = argc > 0 ? macroArgBytes(argv[0], kFormatBytes) : "%c";
  return putDate(doc->pdf, row.key, format.c_str(), cur, end);
}

int expandKey(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  TRVDoc* doc = trvGetActiveDoc();
  if (!doc) return trvSetError(kErrNotInScope, "KEY macro out of Scope, no Active document");
  // Tested before the argument count, so without an information dictionary even a wrong count
  // expands to nothing.
  if (!infoDictionary(doc->pdf)) return 0;
  if (argc != 1) return trvSetError(kErrMissingArguments, "Missing key name for KEY macro");
  char value[kValueBytes];
  // The temporary key string lives until the whole call has returned, so its c_str() stays valid
  // during the lookup.
  const int length = docInfoGetString(doc->pdf, macroArgBytes(argv[0], kKeyBytes).c_str(), value, sizeof value);
  if (length <= 0) return 0;
  // Each byte becomes one unit, so the length in bytes is also the room needed.
  if (length > end - *cur) return trvSetError(kErrBufferTooSmall, "KEY buffer too small");
  for (int i = 0; i < length; ++i) (*cur)[i] = static_cast<unsigned char>(value[i]);
  *cur += length;
  return 0;
}

// KEY has no form without arguments: the expander refuses "[KEY]".
SrepTarget* keyTarget() {
  SrepTarget* target = namedTargetCreate("KEY", expandKey, 1);
  if (target) target->expand0 = nullptr;
  return target;
}

}  // namespace

// Clears the error status whether or not the dictionary exists, so callers learn the outcome from
// the result alone. The buffer is emptied first and so holds a string even when there is no
// dictionary.
int docInfoGetString(FPDoc* pdf, const char* key, char* buffer, int size) {
  if (size <= 0) return -1;
  buffer[0] = '\0';
  FPDict* info = infoDictionary(pdf);
  if (!info) {
    trvClearError();
    return 0;
  }
  const int length = fpDictGetStringBuf(info, key, buffer, size);
  trvClearError();
  return length;
}

// A name added to this list needs its row at the same position in kInfoRows. KEY is a target of
// its own because it alone gives up the form without arguments.
void registerDocInfoMacros(Srep* srep) {
  addNamedTarget(srep, "AUTHOR|CREATED|CREATOR|PRODUCER|TITLE|SUBJECT|KEYWORDS|MODIFIED", expandInfo, 1);
  if (SrepTarget* key = keyTarget()) srepAddTarget(srep, key);
}
