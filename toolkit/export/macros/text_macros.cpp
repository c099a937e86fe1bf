// Text of the templates themselves: CHCASE changes the case of what
// follows, REPEAT writes a text again and again, VALUE writes a named
// value.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/macros/macro_scope.h"
#include "export/outmap/output_map.h"
#include "export/style/trv_style.h"

namespace {

// Expands three macros that work in different ways. CHCASE writes nothing and sets a case mode on
// the active style's output map, REPEAT puts its text into the buffer at once, and VALUE looks a
// name up in a table that its target carries as data. Because of that table VALUE brings its own
// match, expand and free functions instead of going through addNamedTarget.
constexpr int kCountBytes = 20;
constexpr int kValueSlots = 100;

int expandChcase(const NamedMacro*, char16_t**, char16_t*, int argc, char16_t** argv) {
  if (argc != 1) return trvSetError(kErrTooManyArguments, "CHCASE macro requires 1 parameter");
  TRVStyle* style = trvGetActiveStyle();
  if (!style) {
    trvSetError(kErrNoSuchObject, "No active style for CHCASE");
    return kErrNoSuchObject;
  }
  if (!style->outputMap) {
    trvSetError(kErrNoSuchObject, "No active output map for CHCASE");
    return kErrNoSuchObject;
  }
  static const char* const kModes[] = {"off", "upper", "lower", "title"};
  // The position in kModes is the mode number passed on, so upper is 1 and title is 3; reordering
  // the list would change what the output map is told.
  for (int mode = 0; mode < 4; ++mode)
    if (istrcmpc(argv[0], kModes[mode]) == 0) return trvOutputMapSetCaseMode(style->outputMap, mode);
  return trvSetError(kErrInvalidArgument, "CHCASE requires upper, lower, title or off");
}

int expandRepeat(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc != 2) return trvSetError(kErrSyntax, "REPEAT macro requires 2 arguments");
  double count = 0;
  macroNumberArg(argv[0], kCountBytes, &count);
  // Repeating nothing puts nothing, however many times it is asked for.
  if (count <= 0 || argv[1][0] == 0) return 0;
  // The size is worked out in double so that a huge count can't overflow before the test. A count
  // of 2.7 with ab is cut to 2 and needs 4 units. The text isn't empty here, so passing the test
  // also keeps the whole count within the room left.
  const double units = std::trunc(count) * static_cast<double>(istrlen(argv[1]));
  if (units > static_cast<double>(end - *cur)) return trvSetError(kErrBufferTooSmall, "REPEAT");
  for (long i = 0; i < static_cast<long>(count); ++i) macroPut(cur, end, argv[1]);
  return 0;
}

// The named values; nothing in the program adds one yet.
struct ValueTable {
  // Entries 0 to count - 1 pair a name with the value at the same index. The table owns both
  // strings, which must suit std::free because freeValues releases them with it.
  char16_t* names[kValueSlots];
  char16_t* values[kValueSlots];
  int32_t count;
};

void freeValues(void* data) {
  auto* table = static_cast<ValueTable*>(data);
  for (int i = 0; i < table->count; ++i) {
    std::free(table->names[i]);
    std::free(table->values[i]);
  }
  std::free(table);
}

int valueMatch(const char16_t* name, void*) { return istrcmpc(name, "VALUE") == 0; }

int valueExpand(char16_t** cur, char16_t* end, int argc, char16_t** argv, void* data) {
  if (argc != 1) return trvSetError(kErrTooManyArguments, "Too many arguments for VALUE macro");
  const auto* table = static_cast<ValueTable*>(data);
  for (int i = 0; i < table->count; ++i) {
    if (istrcmp(table->names[i], argv[0]) != 0) continue;
    // Without an active document the value goes out as stored; with one it is expanded first, and
    // the expanded text is freed here once it is put. If a name is there twice, the first entry
    // wins.
    if (!trvGetActiveDoc()) return macroPut(cur, end, table->values[i]);
    char16_t* text = expandInDocumentScope(table->values[i]);
    if (!text) return trvGetError();
    const int rc = macroPut(cur, end, text);
    std::free(text);
    return rc;
  }
  return trvSetError(kErrMissingKey, "VALUE macro - '%s'", macroArgBytes(argv[0], 100).c_str());
}

}  // namespace

void registerChcaseMacro(Srep* srep) { addNamedTarget(srep, "CHCASE", expandChcase); }
void registerRepeatMacro(Srep* srep) { addNamedTarget(srep, "REPEAT", expandRepeat); }

void registerValueMacro(Srep* srep) {
  auto* table = static_cast<ValueTable*>(trvMalloc(sizeof(ValueTable), "Value macro"));
  if (table) *table = ValueTable{};
  if (!table) return;
  SrepTarget* target = srepTargetCreate(valueMatch, nullptr, valueExpand, table);
  // Until srepTargetSetFree runs, the table belongs to this function and must be freed here;
  // afterwards freeValues is the target's way to release it.
  if (!target) {
    std::free(table);
    return;
  }
  srepTargetSetFree(target, freeValues);
  target->outputMapFlag = 0;
  srepAddTarget(srep, target);
}
