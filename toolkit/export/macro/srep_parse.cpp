// Parsing one macro: its name and arguments in a working copy of the text.
#include <cstring>

#include "core/base/error_status.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "export/macro/srep_internal.h"

namespace {

// White space as the C library classifies it; units above 127 are none.
bool isBlank(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The macro's name as far as it goes, for the message of an unclosed macro.
int missingBracket(const char16_t* name) {
  std::size_t length = 0;
  while (name[length] && !isBlank(name[length]) && name[length] != ']') ++length;
  char16_t shown[kSrepMaxNameLength + 1];
  istrncpy(shown, name, length < kSrepMaxNameLength ? length : kSrepMaxNameLength);
  shown[length < kSrepMaxNameLength ? length : kSrepMaxNameLength] = 0;
  char text[kSrepTargetNameSize];
  srepNameForMessage(text, sizeof text, shown);
  return trvSetError(kErrBadExpression, "Missing ']' from '%s' macro", text);
}

// Removes the quotation mark at `open` and its partner (the next equal mark
// not preceded by a backslash), keeping the text between as it is. Returns
// where scanning goes on (just after that text), or null when the string is
// not closed.
char16_t* unquote(char16_t* open) {
  char16_t* close = open + 1;
  while (*close && !(*close == *open && close[-1] != '\\')) ++close;
  if (!*close) return nullptr;
  const std::size_t inside = static_cast<std::size_t>(close - open - 1);
  std::memmove(open, open + 1, inside * sizeof(char16_t));
  std::memmove(close - 1, close + 1, (istrlen(close + 1) + 1) * sizeof(char16_t));
  return open + inside;
}

}  // namespace

void srepNameForMessage(char* out, int size, const char16_t* text) {
  if (istrtoc(out, static_cast<std::size_t>(size), text) != 0) trvClearError();
}

int srepParseMacro(char16_t* copy, MacroFields* macro) {
  char16_t* at = copy + 1;
  while (isBlank(*at)) ++at;
  char16_t* name = at;
  macro->fields[0] = name;
  macro->count = 1;
  if (!*at) return missingBracket(name);
  int depth = 1;
  int marksRemoved = 0;
  for (++at;;) {
    const char16_t c = *at;
    if (!c) return missingBracket(name);
    if (c == '"' || c == '\'') {
      if (!(at = unquote(at))) return trvSetError(kErrMissingQuote, "Missing quotation mark in macro");
      marksRemoved += 2;
    } else if (c == '[') {
      if (at[1] != '[') ++depth;
      at += at[1] == '[' ? 2 : 1;
    } else if (c == ']') {
      if (--depth == 0) break;
      ++at;
    } else if (depth == 1 && isBlank(c)) {
      *at++ = 0;
      while (isBlank(*at)) ++at;
      if (macro->count == kSrepMaxArguments + 1) return trvSetError(kErrTooManyArguments, "Too many arguments in macro");
      macro->fields[macro->count++] = at;
    } else {
      at += c == '\\' && at[1] ? 2 : 1;
    }
  }
  *at = 0;
  macro->consumed = static_cast<int>(at - copy) + 1 + marksRemoved;
  if (macro->count > 1 && !*macro->fields[macro->count - 1]) --macro->count;
  return 0;
}
