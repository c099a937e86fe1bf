/*
 * Matches a macro's name against a list separated by '|' and forwards the expansion to one
 * function. namedMatch notes the matched name in the NamedMacro that the target carries, and the
 * two expand callbacks hand that record on, with or without arguments. The names of a list share
 * one record, so an expansion must follow its own match: the next match overwrites it.
 */
#include "export/macros/named_macro.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr.h"

namespace {

// `name` equals the `size` bytes at `candidate`, exactly.
bool sameName(const char16_t* name, const char* candidate, std::size_t size) {
  // A shorter name differs at its terminator, so the loop stops there and does not read past its
  // end.
  for (std::size_t i = 0; i < size; ++i)
    if (name[i] != static_cast<unsigned char>(candidate[i])) return false;
  return name[size] == 0;
}

int namedMatch(const char16_t* name, void* data) {
  auto* macro = static_cast<NamedMacro*>(data);
  int which = 0;
  // In "PLUS|ADD|MULT|DIV|SUB", the name MULT fails against the first two entries and is found
  // with `which` 2.
  for (const char* at = macro->names;; ++which) {
    const std::size_t size = std::strcspn(at, "|");
    if (sameName(name, at, size)) {
      macro->which = which;
      macro->matched = at;
      // `matched` points into the whole list and is not terminated after the name, so the length
      // has to go with it.
      macro->matchedLength = static_cast<int>(size);
      return 1;
    }
    if (!at[size]) return 0;
    at += size + 1;
  }
}

// The function gets a null argv here and must look at argc before reading an argument.
int namedExpand0(char16_t** cur, char16_t* end, void* data) {
  const auto* macro = static_cast<NamedMacro*>(data);
  return macro->expand(macro, cur, end, 0, nullptr);
}

int namedExpandN(char16_t** cur, char16_t* end, int argc, char16_t** argv, void* data) {
  const auto* macro = static_cast<NamedMacro*>(data);
  return macro->expand(macro, cur, end, argc, argv);
}

}  // namespace

SrepTarget* namedTargetCreate(const char* names, NamedMacroFn expand, int outputMapFlag) {
  // The record is this function's to free until a target carries it, hence the free when no target
  // can be made.
  auto* macro = static_cast<NamedMacro*>(trvMalloc(sizeof(NamedMacro), "CreatTarget"));
  if (!macro) return nullptr;
  *macro = NamedMacro{names, expand, 0, names, static_cast<int>(std::strcspn(names, "|"))};
  SrepTarget* target = srepTargetCreate(namedMatch, namedExpand0, namedExpandN, macro);
  if (!target) {
    std::free(macro);
    return nullptr;
  }
  target->outputMapFlag = outputMapFlag;
  return target;
}

void addNamedTarget(Srep* srep, const char* names, NamedMacroFn expand, int outputMapFlag) {
  if (SrepTarget* target = namedTargetCreate(names, expand, outputMapFlag)) srepAddTarget(srep, target);
}

bool macroNumberArg(const char16_t* text, int maxBytes, double* value) {
  std::string bytes;
  // A unit from 0x80 up becomes '?', which ends the number, instead of being cut down to a byte
  // that might be a digit.
  for (int i = 0; text && text[i] && i < maxBytes; ++i) bytes += static_cast<char>(text[i] < 0x80 ? text[i] : '?');
  std::size_t at = 0;
  while (at < bytes.size() && (bytes[at] == ' ' || (bytes[at] >= '\t' && bytes[at] <= '\r'))) ++at;
  // std::from_chars takes neither leading white space nor a plus sign, so both are skipped by
  // hand: " +12" reads as 12.
  if (at < bytes.size() && bytes[at] == '+') ++at;
  *value = 0;
  const auto [ptr, ec] = std::from_chars(bytes.data() + at, bytes.data() + bytes.size(), *value);
  if (ec == std::errc::result_out_of_range) return true;
  // Text after the number is allowed: "12pt" gives 12. When nothing is read the value is 0, so a
  // caller may ignore the result.
  return ec == std::errc() && ptr != bytes.data() + at;
}
