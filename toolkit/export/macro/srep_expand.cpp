// Expanding a template: text copied, macros parsed, looked up, their
// arguments expanded and their targets called.
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr.h"
#include "export/macro/srep_internal.h"
#include "export/outmap/output_map.h"

namespace {

// The output of one expansion: where it goes on, and its end (the unit kept
// for the terminator); nothing is written in check-only mode.
struct Output {
  char16_t* cur;
  char16_t* end;
  bool checkOnly;
  bool full() const { return !checkOnly && cur >= end; }
  void put(char16_t c) {
    if (!checkOnly) *cur++ = c;
  }
};

// The working copy of the macro at `text`: the whole rest when it fits the
// copy, else as much as leaves room for the terminator. The rest is measured
// only as far as the copy goes: a template of many macros is read once.
void copyMacro(char16_t* copy, const char16_t* text) {
  std::size_t length = 0;
  while (length <= kSrepMacroCopyUnits && text[length]) ++length;
  const std::size_t units = length <= kSrepMacroCopyUnits ? length : kSrepMacroCopyUnits - 1;
  istrncpy(copy, text, units);
  copy[units] = 0;
}

int nameTooLong(const char16_t* name) {
  char text[kSrepMacroCopyUnits + 1];
  srepNameForMessage(text, sizeof text, name);
  return trvSetError(kErrSyntax, "Macro too long : '%s'", text);
}

// The macro whose open bracket is at `*text`: expanded into `out`, `*text`
// moved past its closing bracket. 0 or the failure's code.
int expandMacro(Srep* srep, const char16_t** text, Output* out) {
  char16_t copy[kSrepMacroCopyUnits + 1];
  copyMacro(copy, *text);
  MacroFields macro{};
  if (int rc = srepParseMacro(copy, &macro)) return rc;
  const char16_t* name = macro.fields[0];
  if (istrlen(name) > kSrepMaxNameLength) return nameTooLong(name);
  SrepTarget* target = srepLookup(srep, name);
  if (!target) return trvGetError();
  srepNameForMessage(target->name, sizeof target->name, name);
  char16_t arguments[kSrepArgumentUnits];
  char16_t* argv[kSrepMaxArguments] = {};
  if (int rc = srepExpandArgs(srep, &macro, arguments, argv)) return rc;
  if (!out->checkOnly) {
    if (int rc = srepDispatch(srep, target, macro.count - 1, argv, &out->cur, out->end))
      return trvGetError() ? trvGetError() : rc;
  }
  *text += macro.consumed;
  return 0;
}

int argumentsTooLarge() { return trvSetError(kErrLimitCheck, "Macro arguments too large on expansion"); }

// The target called straight on the output.
int callTarget(SrepTarget* target, int argc, char16_t** argv, char16_t** cur, char16_t* end) {
  if (argc == 0) return target->expand0(cur, end, target->data);
  return target->expandN(cur, end, argc, argv, target->data);
}

// The target called into a buffer of the room left, whose text then goes
// through the output map into the output.
int callThroughMap(Srep* srep, SrepTarget* target, int argc, char16_t** argv, char16_t** cur, char16_t* end) {
  const std::size_t room = static_cast<std::size_t>(end - *cur);
  ScopedFree<char16_t> buffer(static_cast<char16_t*>(trvMalloc((room + 1) * sizeof(char16_t), "SREP tmp buffer")));
  if (!buffer) return trvSetError(kErrOutOfMemory, "Out of memory for macro expansion");
  char16_t* at = buffer.get();
  if (int rc = callTarget(target, argc, argv, &at, buffer.get() + room)) return rc;
  *at = 0;
  // The output's terminator has its unit at `end`.
  const int written = trvOutputMapText(srep->map, *cur, end + 1, buffer.get());
  if (written < 0) return trvGetError();
  *cur += written;
  return 0;
}

}  // namespace

int srepExpandArgs(Srep* srep, const MacroFields* macro, char16_t* buffer, char16_t** argv) {
  trvClearError();
  ++srep->argumentDepth;
  int used = 0;
  for (int i = 1; i < macro->count; ++i) {
    int room = kSrepArgumentUnits - used;
    if (room <= 0) {
      argumentsTooLarge();
      break;
    }
    // No room here is the argument buffer's limit, which no larger output
    // could lift: it must not read as "retry with more room".
    const int rc = srepExpand(srep, buffer + used, &room, macro->fields[i], srep->map);
    if (rc == kErrBufferTooSmall) argumentsTooLarge();
    if (rc != 0) break;
    argv[i - 1] = buffer + used;
    used += room + 1;
  }
  --srep->argumentDepth;
  return trvGetError();
}

int srepDispatch(Srep* srep, SrepTarget* target, int argc, char16_t** argv, char16_t** cur, char16_t* end) {
  if (argc == 0 && !target->expand0)
    return trvSetError(kErrMissingArguments, "Missing parameters from macro '%s'", target->name);
  if (argc > 0 && !target->expandN)
    return trvSetError(kErrTooManyArguments, "Too many arguments for macro '%s'", target->name);
  if (target->outputMapFlag && srep->argumentDepth == 0) return callThroughMap(srep, target, argc, argv, cur, end);
  return callTarget(target, argc, argv, cur, end);
}

int srepExpand(Srep* srep, char16_t* out, int* capacity, const char16_t* text, OutputMap* map) {
  if (*capacity < 1 && !srep->checkOnly) return trvSetError(kErrBufferTooSmall, nullptr);
  OutputMap* const enclosing = srep->map;
  srep->map = map;
  const bool checkOnly = srep->checkOnly != 0;
  Output output{out, checkOnly ? out : out + *capacity - 1, checkOnly};
  int rc = 0;
  while (*text && !output.full()) {
    if (text[0] == '[' && text[1] == '[') {
      output.put('[');
      text += 2;
    } else if (text[0] == '[') {
      if ((rc = expandMacro(srep, &text, &output))) break;
    } else {
      output.put(*text++);
    }
  }
  srep->map = enclosing;
  if (rc) return rc;
  if (*text) return trvSetError(kErrBufferTooSmall, nullptr);
  if (output.checkOnly) {
    *capacity = 0;
    return 0;
  }
  *output.cur = 0;
  *capacity = static_cast<int>(output.cur - out);
  return 0;
}
