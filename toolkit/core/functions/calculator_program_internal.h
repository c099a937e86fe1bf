#pragma once
// Calculator programs: the procedure of a type 4 function, read once from its
// stream, checked, and run on the document's interpreter for each evaluation.
#include "core/objects/object.h"

// The most procedures nested inside one another in a program.
constexpr int kCalcMaxNesting = 100;
// Interpreter steps one run may take: calculator programs have no loops, but
// procedures copied on the stack can run themselves through `if`.
constexpr uint32_t kCalcStepLimit = 100000;

// 1 when a calculator program may use the operator: the calculator's own
// operators and the stack, comparison, boolean and conditional ones.
int fpCalcOperatorAllowed(FPOpHandler handler);

// Reads `program` (one procedure in braces) into `*procedure`, an array in
// the document's main chain. Fails with the stream's or the scanner's error,
// 12 "Calculator function must be one procedure" for anything outside the
// braces, 25 "'%s' is not allowed in a calculator function" for an operator
// or word outside the calculator, 35 for other objects, 28 past
// kCalcMaxNesting, 24 for a null stream.
int fpCalcProgramLoad(FPDoc* doc, FPStream* program, FPArray** procedure);

// Runs `procedure` on `inputCount` inputs and stores the `outputCount`
// numbers it leaves (the last one on top). The operand and execution stacks
// are given back as they were. The run is bounded by kCalcStepLimit steps
// (error 28 "Program runs too long"); an operator's error ends it with that
// error; a result that is no number gives error 35, and a program that
// removed the stack's mark error 21 "Unmatched mark".
int fpCalcProgramRun(FPDoc* doc, FPArray* procedure, const double* inputs, int inputCount, float* outputs,
                     int outputCount);
