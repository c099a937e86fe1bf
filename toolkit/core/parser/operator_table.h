#pragma once
// The interpreter's vocabulary: one process-wide table of operator names and
// handlers, filled and sorted by name at the engine start.
#include "core/objects/object.h"

struct FPOperator {
  const char* name;
  FPOpHandler handler;
};

constexpr int kOperatorCount = 181;

// Empties the table, adds every operator and sorts it by name: 0, or the
// sort's error. Called by the engine start.
int fpOperatorTableBuild();
// Empties the table (engine stop).
void fpOperatorTableClear();
// Appends one entry (the table build only): 0, or error 28 when it is full.
int fpOperatorAdd(const char* name, FPOpHandler handler);
// The handler of the operator named `name`, or null (also before the start).
FPOpHandler fpOperatorFind(const char* name);
// The name of the first operator with `handler`, or null.
const char* fpOperatorName(FPOpHandler handler);
// strcmp of two entries' names: the sort's callback.
int fpOperatorCompare(const void* a, const void* b);
// The number of entries in the table.
int fpOperatorCount();

// The handler of the operators that have no effect: returns 0.
int fpNoOp(FPDoc* doc);
