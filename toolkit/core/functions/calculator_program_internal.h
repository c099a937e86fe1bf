#pragma once
// Calculator programs: the procedure of a type 4 function, read once from its
// stream, checked, and run on the document's interpreter for each evaluation.
#include "core/objects/object.h"

// The most procedures nested inside one another in a program.
constexpr int kCalcMaxNesting = 100;
// Work one evaluation may take: calculator programs have no loops, but
// procedures copied on the stack can run themselves through `if`.
constexpr int64_t kCalcWorkLimit = 100000;
// What reading a program may take: a program longer than this is no
// function of any real document.
constexpr int64_t kCalcReadLimit = int64_t{1} << 24;

// Reads `program` (one procedure in braces) into `*procedure`, an array in
// the document's main chain. Fails with the stream's or the scanner's error,
// 12 "Calculator function must be one procedure" for anything outside the
// braces, 25 "'%s' is not allowed in a calculator function" for an operator
// or word outside the calculator's vocabulary, 35 for other objects, 28 past
// kCalcMaxNesting or past kCalcReadLimit units of work, 24 for a null stream.
int fpCalcProgramLoad(FPDoc* doc, FPStream* program, FPArray** procedure);

// Runs `procedure` on `inputCount` inputs and stores the `outputCount`
// numbers it leaves (the last one on top). The operand and execution stacks
// are given back as they were. The run is bounded by kCalcWorkLimit units of
// work (error 28 "Program runs too long"); an operator's error ends it with that
// error; a result that is no number gives error 35, and a program that
// removed the stack's mark error 21 "Unmatched mark".
int fpCalcProgramRun(FPDoc* doc, FPArray* procedure, const double* inputs, int inputCount, float* outputs,
                     int outputCount);
