/*
 * Builds and searches the process-wide table that ties operator names to handlers and to the read
 * modes they act in. A build gathers the rows in gOperators, sorts them by name, then indexes them
 * by first byte, by name and by handler. Lookups go through two open-addressed hash arrays whose
 * slots point into the sorted rows, so no row may move once it is indexed. Nothing here takes a
 * lock: a build or a clear must not overlap a lookup.
 */
#include "core/parser/operator_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "core/base/engine_parts.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"
#include "core/parser/operators.h"

namespace {

// Core's operators, in no particular order.
const FPOperator kCoreOperators[] = {
    {"mark", fpfMark, kScopeFontProgram},
    {"cleartomark", fpfClearToMark, kScopePSDicts},
    {"endnotdefrange", fpfClearToMark, kScopePSDicts},
    {"count", fpfCount, kScopeFontProgram},
    {"index", fpfIndex, kScopeCalc},
    {"exch", fpfExch, kScopeStack},
    {"copy", fpfCopy, kScopeCalc},
    {"type", fpfType, kScopeFontProgram},
    {"cvx", fpfCvx, kScopeFontProgram},
    {"exec", fpfExec, kScopeFontProgram},
    {"null", fpfNull, kScopeComposites},
    {"CMapName", fpfCMapName, kScopeCMap},
    {"CIDSystemInfo", fpfCIDSystemInfo, kScopeCMap},
    {"true", fpfTrue, kScopeAnyRead},
    {"false", fpfFalse, kScopeAnyRead},
    {"not", fpfNot, kScopeCalc},
    {"eq", fpfEq, kScopeCalc},
    {"ne", fpfNe, kScopeCalc},
    {"gt", fpfGt, kScopeCalc},
    {"ge", fpfGe, kScopeCalc},
    {"lt", fpfLt, kScopeCalc},
    {"le", fpfLe, kScopeCalc},
    {"[", fpfArrayOpen, kScopeComposites},
    {"]", fpfArrayClose, kScopeComposites},
    {"{", fpfProcOpen, kScopeCalc},
    {"}", fpfProcClose, kScopeCalc},
    {"array", fpfArray, kScopeFontProgram},
    {"string", fpfString, kScopeFontProgram},
    {"get", fpfGet, kScopePSDicts},
    {"put", fpfPut, kScopeFontProgram},
    {"readstring", fpfReadstring, kScopeFontProgram},
    {"currentfile", fpfCurrentfile, kScopeFontProgram},
    {"if", fpfIf, kScopeCalc},
    {"ifelse", fpfIfelse, kScopeCalc},
    {"for", fpfFor, kScopeFontProgram},
    {"BX", fpfBX, kScopePageContent},
    {"EX", fpfEX, kScopePageContent},
    {"stop", fpfStop, kScopeFontProgram},
    {"startxref", fpfStartxref, kScopePdfObjects},
    {"xref", fpfXref, kScopePdfObjects},
    {"<<", fpfDictOpen, kScopeComposites},
    {"BI", fpfBeginInlineImage, kScopePageContent},
    {">>", fpfDictClose, kScopeComposites},
    {"known", fpfKnown, kScopePSDicts},
    {"currentdict", fpfCurrentdict, kScopePSDicts},
    {"userdict", fpfUserdict, kScopeFontProgram},
    {"systemdict", fpfUserdict, kScopeFontProgram},
    {"FontDirectory", fpfUserdict, kScopeFontProgram},
    {"obj", fpfObj, kScopeObject},
    {"endobj", fpfEndobj, kScopeObject},
    {"R", fpfR, kScopePdfObjects},
    {"save", fpNoOp, kScopeFontProgram},
    {"restore", fpNoOp, kScopeFontProgram},
    {"bind", fpNoOp, kScopeFontProgram},
    {"noaccess", fpNoOp, kScopeFontProgram},
    {"executeonly", fpNoOp, kScopeFontProgram},
    {"readonly", fpNoOp, kScopeFontProgram},
    {"endcmap", fpfEndcmap, kScopeCMap},
    {"EI", fpfEndInlineImage, kScopePageContent},
    {"idiv", fpfIdiv, kScopeCalc},
    {"cvr", fpfCvr, kScopeCalc},
    {"div", fpfDiv, kScopeCalc},
    {"exp", fpfExp, kScopeCalc},
    {"floor", fpfFloor, kScopeCalc},
    {"ln", fpfLn, kScopeCalc},
    {"log", fpfLog, kScopeCalc},
    {"mod", fpfMod, kScopeCalc},
    {"mul", fpfMul, kScopeCalc},
    {"roll", fpfRoll, kScopeCalc},
    {"neg", fpfNeg, kScopeCalc},
    {"or", fpfOr, kScopeCalc},
    {"round", fpfRound, kScopeCalc},
    {"sin", fpfSin, kScopeCalc},
    {"bitshift", fpfBitshift, kScopeCalc},
    {"ceiling", fpfCeiling, kScopeCalc},
    {"cos", fpfCos, kScopeCalc},
    {"cvi", fpfCvi, kScopeCalc},
    {"sqrt", fpfSqrt, kScopeCalc},
    {"sub", fpfSub, kScopeCalc},
    {"truncate", fpfTruncate, kScopeCalc},
    {"xor", fpfXor, kScopeCalc},
    {"abs", fpfAbs, kScopeCalc},
    {"add", fpfAdd, kScopeCalc},
    {"and", fpfAnd, kScopeCalc},
    {"atan", fpfAtan, kScopeCalc},
    {"dup", fpfDup, kScopeStack},
    {"pop", fpfPop, kScopeStack},
    {"stream", fpfStream, kScopeObject},
    {"endstream", fpfEndstream, kScopeStreamData},
};

// A power of two over twice the rows: probes stay short.
constexpr int kHandlerSlots = 512;
// At most 181 of 512 slots fill, so an empty one is always left; the probe loops need it, as a
// null slot is what ends a search that finds nothing.
static_assert(kHandlerSlots >= 2 * kOperatorCount);

std::size_t handlerSlot(FPOpHandler handler) {
  // The multiplication spreads the address over the high bits and the shift keeps the top 9 of 64,
  // 0 to 511. The shift is tied to the 512 slots: with 1024 slots and the same shift, the upper
  // half would never be a first choice.
  const auto bits = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(handler));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 55) & (kHandlerSlots - 1);
}

// A power of two over twice the rows, for the names too.
constexpr int kNameSlots = 512;
static_assert(kNameSlots >= 2 * kOperatorCount);

// FNV-1a of the name's bytes.
std::size_t nameSlot(const char* name) {
  uint32_t hash = 2166136261u;
  // The cast keeps a byte above 127 from being sign-extended where char is signed, which would
  // change the hash.
  for (; *name; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * 16777619u;
  return hash & (kNameSlots - 1);
}

// The slot arrays hold addresses inside entries, so they are valid only for the order the rows had
// when indexed.
struct OperatorTable {
  FPOperator entries[kOperatorCount];     // sorted by name
  int count;
  // The rows whose names start with each byte: from byFirstByte[b] to
  // byFirstByte[b + 1], excluded; the name slots are filled through it.
  int byFirstByte[257];
  // The first row of each handler by a hash of the handler: the interpreter
  // asks every operator it runs whether the read allows it.
  const FPOperator* handlerSlots[kHandlerSlots];
  // The row of each name by a hash of the name: a content stream looks an
  // operator up every few bytes read.
  const FPOperator* nameSlots[kNameSlots];
};

OperatorTable gOperators = {};

// std::less gives a total order of function pointers, which a plain < does not promise for
// unrelated functions.
bool handlerBefore(const FPOperator* a, const FPOperator* b) { return std::less<FPOpHandler>()(a->handler, b->handler); }

int addRows(const FPOperator* rows, int count) {
  for (int i = 0; i < count; ++i)
    if (int rc = fpOperatorAdd(rows[i].name, rows[i].handler, rows[i].scopes)) return rc;
  return 0;
}

// Each handler's first row in its hash slot.
void fillHandlerSlots(const FPOperator* const* byHandler, int count) {
  for (int i = 0; i < count; ++i) {
    // Rows of one handler are neighbours here, so only the first in name order gets a slot: of
    // core's three fpfUserdict rows that is FontDirectory, as capitals sort before small letters.
    if (i > 0 && byHandler[i - 1]->handler == byHandler[i]->handler) continue;
    std::size_t slot = handlerSlot(byHandler[i]->handler);
    while (gOperators.handlerSlots[slot]) slot = (slot + 1) & (kHandlerSlots - 1);
    gOperators.handlerSlots[slot] = byHandler[i];
  }
}

int indexByHandler() {
  // The rows by handler, names in order within one.
  const FPOperator* first[kOperatorCount];
  for (int i = 0; i < gOperators.count; ++i) first[i] = &gOperators.entries[i];
  // The sort must be stable: rows enter in name order, and that order has to survive among rows
  // with the same handler.
  std::stable_sort(first, first + gOperators.count, handlerBefore);
  for (int i = 1; i < gOperators.count; ++i) {
    const FPOperator* a = first[i - 1];
    const FPOperator* b = first[i];
    // Comparing neighbours is enough, since equal handlers stand together. A lookup by handler
    // sees one row only, so differing scopes would make the answer depend on which name sorts
    // first.
    if (a->handler == b->handler && a->scopes != b->scopes)
      return trvSetError(kErrMismatch, "Operator '%s' has two scopes", b->name);
  }
  fillHandlerSlots(first, gOperators.count);
  return 0;
}

// The row of the name among those of its first letter.
const FPOperator* searchByName(const char* name) {
  const auto first = static_cast<unsigned char>(name[0]);
  // The byte is at most 255, so first + 1 reaches at most the closing entry 256. A byte no name
  // starts with gives high = low - 1, and the loop does not run.
  int low = gOperators.byFirstByte[first], high = gOperators.byFirstByte[first + 1] - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int order = std::strcmp(name, gOperators.entries[middle].name);
    if (order == 0) return &gOperators.entries[middle];
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return nullptr;
}

// Each name once, with the row the search by name gives it.
void indexByName() {
  for (int i = 0; i < gOperators.count; ++i) {
    const char* name = gOperators.entries[i].name;
    std::size_t slot = nameSlot(name);
    bool known = false;
    // Linear probing, wrapping from slot 511 to 0. After a match the slot still moves on one step,
    // which is harmless because a known name stores nothing.
    for (; gOperators.nameSlots[slot] && !known; slot = (slot + 1) & (kNameSlots - 1))
      known = std::strcmp(gOperators.nameSlots[slot]->name, name) == 0;
    if (!known) gOperators.nameSlots[slot] = searchByName(name);
  }
}

// One pass suffices because strcmp orders names by unsigned bytes. If rows 0 and 1 start with '<'
// and row 2 with '>', the entries for '<', '=', '>' and '?' are 0, 2, 2 and 3.
void indexByFirstByte() {
  int row = 0;
  for (int byte = 0; byte < 256; ++byte) {
    gOperators.byFirstByte[byte] = row;
    while (row < gOperators.count && static_cast<unsigned char>(gOperators.entries[row].name[0]) == byte) ++row;
  }
  gOperators.byFirstByte[256] = gOperators.count;
}

int fillTable() {
  if (int rc = addRows(kCoreOperators, sizeof kCoreOperators / sizeof kCoreOperators[0])) return rc;
  for (int i = 0; const FPEnginePart* part = fpEnginePartAt(i); ++i)
    if (int rc = addRows(part->operators, part->operatorCount)) return rc;
  // Sorting comes before any index, since it moves rows. The first-byte index must then precede
  // indexByName, which searches through it.
  if (shellSort(gOperators.entries, gOperators.count, sizeof(FPOperator), fpOperatorCompare) < 0) return trvGetError();
  indexByFirstByte();
  indexByName();
  return indexByHandler();
}

}  // namespace

int fpOperatorCompare(const void* a, const void* b) {
  return std::strcmp(static_cast<const FPOperator*>(a)->name, static_cast<const FPOperator*>(b)->name);
}

// Stores the name's pointer, not a copy, so the text must outlive the table. An added row stays
// invisible to lookups until the indexes are filled.
int fpOperatorAdd(const char* name, FPOpHandler handler, unsigned scopes) {
  if (gOperators.count >= kOperatorCount) return trvSetError(kErrLimitCheck, "Operator table full");
  gOperators.entries[gOperators.count++] = {name, handler, scopes};
  return 0;
}

// Zeroing also nulls every slot, so lookups in an empty table end at their first probe.
void fpOperatorTableClear() { gOperators = {}; }

int fpOperatorTableBuild() {
  fpOperatorTableClear();
  int rc = fillTable();
  // A failure may leave rows added but not sorted or indexed, so all of them go; rc still carries
  // the error.
  if (rc != 0) fpOperatorTableClear();
  return rc;
}

int fpOperatorCount() { return gOperators.count; }

FPOpHandler fpOperatorFind(const char* name) {
  // Equal hashes only share a starting slot, so each row met is compared by its full name until a
  // null slot ends the run.
  for (std::size_t slot = nameSlot(name); const FPOperator* row = gOperators.nameSlots[slot];
       slot = (slot + 1) & (kNameSlots - 1))
    if (std::strcmp(row->name, name) == 0) return row->handler;
  return nullptr;
}

const FPOperator* fpOperatorOfHandler(FPOpHandler handler) {
  for (std::size_t slot = handlerSlot(handler); const FPOperator* row = gOperators.handlerSlots[slot];
       slot = (slot + 1) & (kHandlerSlots - 1))
    if (row->handler == handler) return row;
  return nullptr;
}

int fpOperatorInScope(FPOpHandler handler, unsigned scope) {
  const FPOperator* row = fpOperatorOfHandler(handler);
  return row && (row->scopes & scope) ? 1 : 0;
}

const char* fpOperatorName(FPOpHandler handler) {
  const FPOperator* row = fpOperatorOfHandler(handler);
  return row ? row->name : nullptr;
}

// Its rows must all have the same scopes, like those of any shared handler: a new no-effect
// operator for another read mode needs a handler of its own, or the build fails with kErrMismatch.
int fpNoOp(FPDoc*) { return 0; }
