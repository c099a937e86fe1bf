#include "core/parser/operator_table.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/base/engine_parts.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"
#include "core/parser/operators.h"

namespace {

// Core's operators, in no particular order.
const FPOperator kCoreOperators[] = {
    {"mark", fpfMark, kScopeAnyRead},
    {"cleartomark", fpfClearToMark, kScopeAnyRead},
    {"endnotdefrange", fpfClearToMark, kScopeAnyRead},
    {"count", fpfCount, kScopeOutsideCMap},
    {"index", fpfIndex, kScopeOutsideCMap},
    {"exch", fpfExch, kScopeAnyRead},
    {"copy", fpfCopy, kScopeOutsideCMap},
    {"type", fpfType, kScopeOutsideCMap},
    {"cvx", fpfCvx, kScopeOutsideCMap},
    {"exec", fpfExec, kScopeOutsideCMap},
    {"null", fpfNull, kScopeAnyRead},
    {"CMapName", fpfNull, kScopeAnyRead},
    {"CIDSystemInfo", fpfCIDSystemInfo, kScopeAnyRead},
    {"true", fpfTrue, kScopeAnyRead},
    {"false", fpfFalse, kScopeAnyRead},
    {"not", fpfNot, kScopeOutsideCMap},
    {"eq", fpfEq, kScopeOutsideCMap},
    {"ne", fpfNe, kScopeOutsideCMap},
    {"gt", fpfGt, kScopeOutsideCMap},
    {"ge", fpfGe, kScopeOutsideCMap},
    {"lt", fpfLt, kScopeOutsideCMap},
    {"le", fpfLe, kScopeOutsideCMap},
    {"[", fpfArrayOpen, kScopeAnyRead},
    {"]", fpfArrayClose, kScopeAnyRead},
    {"{", fpfProcOpen, kScopeOutsideCMap},
    {"}", fpfProcClose, kScopeOutsideCMap},
    {"array", fpfArray, kScopeOutsideCMap},
    {"string", fpfString, kScopeOutsideCMap},
    {"get", fpfGet, kScopeAnyRead},
    {"put", fpfPut, kScopeOutsideCMap},
    {"readstring", fpfReadstring, kScopeDocumentFile | kScopeFontProgram},
    {"currentfile", fpfCurrentfile, kScopeDocumentFile | kScopeFontProgram},
    {"if", fpfIf, kScopeOutsideCMap},
    {"ifelse", fpfIfelse, kScopeOutsideCMap},
    {"for", fpfFor, kScopeOutsideCMap},
    {"BX", fpfBX, kScopeOutsideCMap},
    {"EX", fpfEX, kScopeOutsideCMap},
    {"stop", fpfStop, kScopeOutsideCMap},
    {"startxref", fpfStartxref, kScopeDocumentFile},
    {"xref", fpfXref, kScopeDocumentFile},
    {"<<", fpfDictOpen, kScopeAnyRead},
    {"BI", fpfDictOpen, kScopeAnyRead},
    {">>", fpfDictClose, kScopeAnyRead},
    {"known", fpfKnown, kScopeAnyRead},
    {"currentdict", fpfCurrentdict, kScopeAnyRead},
    {"userdict", fpfUserdict, kScopeOutsideCMap},
    {"systemdict", fpfUserdict, kScopeOutsideCMap},
    {"FontDirectory", fpfUserdict, kScopeOutsideCMap},
    {"obj", fpfObj, kScopeDocumentFile},
    {"endobj", fpfEndobj, kScopeDocumentFile},
    {"R", fpfR, kScopeOutsideCMap},
    {"save", fpNoOp, kScopeAnyRead},
    {"restore", fpNoOp, kScopeAnyRead},
    {"bind", fpNoOp, kScopeAnyRead},
    {"noaccess", fpNoOp, kScopeAnyRead},
    {"executeonly", fpNoOp, kScopeAnyRead},
    {"readonly", fpNoOp, kScopeAnyRead},
    {"endcmap", fpNoOp, kScopeAnyRead},
    {"EI", fpNoOp, kScopeAnyRead},
    {"idiv", fpfIdiv, kScopeOutsideCMap},
    {"cvr", fpfCvr, kScopeOutsideCMap},
    {"div", fpfDiv, kScopeOutsideCMap},
    {"exp", fpfExp, kScopeOutsideCMap},
    {"floor", fpfFloor, kScopeOutsideCMap},
    {"ln", fpfLn, kScopeOutsideCMap},
    {"log", fpfLog, kScopeOutsideCMap},
    {"mod", fpfMod, kScopeOutsideCMap},
    {"mul", fpfMul, kScopeOutsideCMap},
    {"roll", fpfRoll, kScopeOutsideCMap},
    {"neg", fpfNeg, kScopeOutsideCMap},
    {"or", fpfOr, kScopeOutsideCMap},
    {"round", fpfRound, kScopeOutsideCMap},
    {"sin", fpfSin, kScopeOutsideCMap},
    {"bitshift", fpfBitshift, kScopeOutsideCMap},
    {"ceiling", fpfCeiling, kScopeOutsideCMap},
    {"cos", fpfCos, kScopeOutsideCMap},
    {"cvi", fpfCvi, kScopeOutsideCMap},
    {"sqrt", fpfSqrt, kScopeOutsideCMap},
    {"sub", fpfSub, kScopeOutsideCMap},
    {"truncate", fpfTruncate, kScopeOutsideCMap},
    {"xor", fpfXor, kScopeOutsideCMap},
    {"abs", fpfAbs, kScopeOutsideCMap},
    {"add", fpfAdd, kScopeOutsideCMap},
    {"and", fpfAnd, kScopeOutsideCMap},
    {"atan", fpfAtan, kScopeOutsideCMap},
    {"dup", fpfDup, kScopeAnyRead},
    {"pop", fpfPop, kScopeAnyRead},
    {"stream", fpfStream, kScopeDocumentFile},
    {"endstream", fpfEndstream, kScopeOutsideCMap},
};

struct OperatorTable {
  FPOperator entries[kOperatorCount];     // sorted by name
  const FPOperator* byHandler[kOperatorCount];  // the same rows, by handler, names in order within one
  int count;
};

OperatorTable gOperators = {};

bool handlerBefore(const FPOperator* a, const FPOperator* b) { return std::less<FPOpHandler>()(a->handler, b->handler); }

int addRows(const FPOperator* rows, int count) {
  for (int i = 0; i < count; ++i)
    if (int rc = fpOperatorAdd(rows[i].name, rows[i].handler, rows[i].scopes)) return rc;
  return 0;
}

int indexByHandler() {
  for (int i = 0; i < gOperators.count; ++i) gOperators.byHandler[i] = &gOperators.entries[i];
  const FPOperator** first = gOperators.byHandler;
  std::stable_sort(first, first + gOperators.count, handlerBefore);
  for (int i = 1; i < gOperators.count; ++i) {
    const FPOperator* a = first[i - 1];
    const FPOperator* b = first[i];
    if (a->handler == b->handler && a->scopes != b->scopes)
      return trvSetError(kErrMismatch, "Operator '%s' has two scopes", b->name);
  }
  return 0;
}

int fillTable() {
  if (int rc = addRows(kCoreOperators, sizeof kCoreOperators / sizeof kCoreOperators[0])) return rc;
  for (int i = 0; const FPEnginePart* part = fpEnginePartAt(i); ++i)
    if (int rc = addRows(part->operators, part->operatorCount)) return rc;
  if (shellSort(gOperators.entries, gOperators.count, sizeof(FPOperator), fpOperatorCompare) < 0) return trvGetError();
  return indexByHandler();
}

}  // namespace

int fpOperatorCompare(const void* a, const void* b) {
  return std::strcmp(static_cast<const FPOperator*>(a)->name, static_cast<const FPOperator*>(b)->name);
}

int fpOperatorAdd(const char* name, FPOpHandler handler, unsigned scopes) {
  if (gOperators.count >= kOperatorCount) return trvSetError(kErrLimitCheck, "Operator table full");
  gOperators.entries[gOperators.count++] = {name, handler, scopes};
  return 0;
}

void fpOperatorTableClear() { gOperators.count = 0; }

int fpOperatorTableBuild() {
  fpOperatorTableClear();
  int rc = fillTable();
  if (rc != 0) fpOperatorTableClear();
  return rc;
}

int fpOperatorCount() { return gOperators.count; }

FPOpHandler fpOperatorFind(const char* name) {
  int low = 0, high = gOperators.count - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int order = std::strcmp(name, gOperators.entries[middle].name);
    if (order == 0) return gOperators.entries[middle].handler;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return nullptr;
}

const FPOperator* fpOperatorOfHandler(FPOpHandler handler) {
  const FPOperator* const* first = gOperators.byHandler;
  const FPOperator* const* last = first + gOperators.count;
  const FPOperator key = {nullptr, handler, 0};
  const FPOperator* const* found = std::lower_bound(first, last, &key, handlerBefore);
  return found != last && (*found)->handler == handler ? *found : nullptr;
}

const char* fpOperatorName(FPOpHandler handler) {
  const FPOperator* row = fpOperatorOfHandler(handler);
  return row ? row->name : nullptr;
}

int fpNoOp(FPDoc*) { return 0; }
