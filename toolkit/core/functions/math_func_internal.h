#pragma once
// Pieces shared by the loaders and evaluators of the function types; not
// part of the toolkit's interface.
#include <cstddef>
#include <cstdint>

#include "core/functions/math_func.h"

struct TRVChain;

// What one fpMathFuncLoad may still take, shared by every function it loads:
// a stitching function may name the same large function many times.
struct MathFuncBudget {
  std::size_t sampleBytesLeft;
  int32_t functionsLeft;
};

// What a loader reads from: the function's dictionary and stream, the chain
// its arrays come from, how many stitching functions enclose it, and the
// budget of the whole load.
struct MathFuncSource {
  FPDoc* doc;
  FPDict* dict;
  FPStream* stream;  // null for a plain dictionary
  TRVChain* chain;
  int depth;
  MathFuncBudget* budget;
};

// fpMathFuncLoadObj inside a stitching function at `depth`, within `budget`.
int mathFuncLoadPart(FPDoc* doc, const FPObj* object, MathFunc* function, int depth, MathFuncBudget* budget);

// 1 when the dictionary holds `key` (without resolving or checking it).
bool mathFuncHasKey(FPDict* dict, const char* key);
// `count` floats from the source's chain; null with error 4.
float* mathFuncAllocFloats(const MathFuncSource& source, std::size_t count);
// The numbers of the array under `key` into a new block of the source's
// chain. A missing key gives error 34, another value error 35 "/%s", an
// element that is no number error 35 "/%s must hold numbers".
int mathFuncReadNumbers(const MathFuncSource& source, const char* key, float** values, int32_t* count);
// mathFuncReadNumbers that also requires exactly `expected` numbers: error 19
// "/%s must hold %d numbers" otherwise.
int mathFuncReadExactly(const MathFuncSource& source, const char* key, int32_t expected, float** values);
// An integer or real under `key`: error 34 when missing, 35 "/%s" otherwise.
int mathFuncReadNumber(FPDict* dict, const char* key, float* value);

// Limits x to lo..hi; NaN counts as lo.
double mathFuncClip(double x, double lo, double hi);
// A result as a float, held inside the float range (NaN gives 0).
float mathFuncToFloat(double value);

// The loaders of each type, after FunctionType, Domain and Range are read.
int mathFuncLoadSampled(const MathFuncSource& source, MathFunc* function);
int mathFuncLoadExponential(const MathFuncSource& source, MathFunc* function);
int mathFuncLoadStitching(const MathFuncSource& source, MathFunc* function);
int mathFuncLoadCalculator(const MathFuncSource& source, MathFunc* function);

// The evaluation of a function, Domain and Range clipping included; writes at
// most `count` outputs and reports how many in `*written`.
int mathFuncEvalAt(MathFunc* function, const float* inputs, int inputCount, float* outputs, int count, int* written);

// The evaluators of each type: inputs already clipped to the Domain (types 2
// and 3 use x[0] only); at most `count` outputs, their number in `*written`.
int mathFuncEvalSampled(MathFunc* function, const double* x, float* outputs, int count, int* written);
int mathFuncEvalExponential(MathFunc* function, const double* x, float* outputs, int count, int* written);
int mathFuncEvalStitching(MathFunc* function, const double* x, float* outputs, int count, int* written);
int mathFuncEvalCalc(MathFunc* function, const double* x, float* outputs, int count, int* written);
