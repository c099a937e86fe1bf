#pragma once
// The interpreter's vocabulary: one process-wide table of operator names and
// handlers, filled and sorted by name at the engine start from core's own
// rows and the rows of every engine part (core/base/engine_parts.h).
#include "core/objects/object.h"

// Read modes (bits by FPReadMode) in which an operator may act. Each read
// has the vocabulary its format defines and no other: the PDF file, its
// objects and page content have no PostScript programming (no names defined,
// no loops, no procedures); CMap text has the CMap operators and the few
// dictionary operators around them; calculator functions have arithmetic,
// stack and conditional operators; Type 1 programs have the PostScript they
// use. A word that is not live in the mode is not an operator there.
constexpr unsigned kScopeDocumentFile = 1u << 0;
constexpr unsigned kScopeObject = 1u << 1;
constexpr unsigned kScopePageContent = 1u << 2;
constexpr unsigned kScopeCMap = 1u << 3;
constexpr unsigned kScopeFontProgram = 1u << 4;
constexpr unsigned kScopeCalculator = 1u << 5;
// The syntax of PDF objects: trailers and indirect objects.
constexpr unsigned kScopePdfObjects = kScopeDocumentFile | kScopeObject;
// Reads that make arrays and dictionaries: all but calculator functions.
constexpr unsigned kScopeComposites = kScopePdfObjects | kScopePageContent | kScopeCMap | kScopeFontProgram;
// The PostScript dictionary operators of CMap files and Type 1 programs.
constexpr unsigned kScopePSDicts = kScopeCMap | kScopeFontProgram;
// Arithmetic, comparisons and conditionals: calculator functions and Type 1 programs.
constexpr unsigned kScopeCalc = kScopeCalculator | kScopeFontProgram;
// Stack operators CMaps use too.
constexpr unsigned kScopeStack = kScopeCalc | kScopeCMap;
// Reads of a stream's data, whose end the endstream keyword may mark.
constexpr unsigned kScopeStreamData = kScopePageContent | kScopeCMap | kScopeFontProgram | kScopeCalculator;
constexpr unsigned kScopeAnyRead = kScopeComposites | kScopeCalculator;

// One row of the table. Rows that share a handler share its scopes: the
// interpreter knows a running operator by its handler only.
struct FPOperator {
  const char* name;
  FPOpHandler handler;
  unsigned scopes;  // kScope* bits of the read modes it acts in
};

// The whole toolkit's vocabulary, and so the table's capacity.
constexpr int kOperatorCount = 181;

// 1 when the operator with `handler` acts in reads of `scope` (kScope* bits):
// its row's scopes hold one of them. A handler the table lacks acts nowhere.
int fpOperatorInScope(FPOpHandler handler, unsigned scope);

// Empties the table, adds core's rows and those of every engine part, sorts
// it by name and indexes it by handler: 0; error 28 when the rows do not fit;
// error 29 "Operator '%s' has two scopes" when rows sharing a handler differ;
// the sort's error. Nothing is kept on failure. Called by the engine start.
int fpOperatorTableBuild();
// Empties the table (engine stop).
void fpOperatorTableClear();
// Appends one entry (the table build only): 0, or error 28 when it is full.
int fpOperatorAdd(const char* name, FPOpHandler handler, unsigned scopes);
// The handler of the operator named `name`, or null (also before the start).
FPOpHandler fpOperatorFind(const char* name);
// The row of the first operator (in name order) with `handler`, or null.
const FPOperator* fpOperatorOfHandler(FPOpHandler handler);
// The name of the first operator (in name order) with `handler`, or null.
const char* fpOperatorName(FPOpHandler handler);
// strcmp of two entries' names: the sort's callback.
int fpOperatorCompare(const void* a, const void* b);
// The number of entries in the table.
int fpOperatorCount();

// The handler of the operators that have no effect: returns 0.
int fpNoOp(FPDoc* doc);
