#pragma once
// PDF functions: sampled (type 0), exponential (2), stitching (3) and
// calculator (4) functions loaded from a function dictionary or stream into
// a MathFunc record, then evaluated for m inputs to n outputs. Colour spaces
// use them as tint transforms and shadings as colour ramps.
#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"

// Function types beside the file's 0, 2, 3 and 4.
constexpr int32_t kMathFuncNone = -1;      // a type the toolkit does not evaluate
constexpr int32_t kMathFuncIdentity = 16;  // set up by callers, never read from a file

// The most inputs (Domain pairs) and outputs (Range pairs) of a function:
// DeviceN colour spaces have at most 32 colourants.
constexpr int32_t kMathFuncMaxArity = 32;
// Stitching functions inside stitching functions: deeper nesting fails.
constexpr int kMathFuncMaxDepth = 8;
// What one load may read: sample bytes of all its sampled functions, and
// functions (stitching functions and their parts).
constexpr std::size_t kMathFuncMaxSampleBytes = std::size_t{1} << 26;
constexpr int32_t kMathFuncMaxFunctions = 65536;
// Slots of the calculator's result cache (one input quantised to 1/256) and
// the outputs a slot holds.
constexpr int kCalcCacheSlots = 257;
constexpr int kCalcCacheOutputs = 5;

// One loaded function. Arrays are owned by the chain that was the document's
// current chain at load time (a page's display-list chain, or the main chain)
// and live as long as it; the record itself belongs to the caller.
struct MathFunc {
  int32_t functionType;  // 0, 2, 3, 4, kMathFuncIdentity or kMathFuncNone
  FPDoc* doc;            // the document the function was loaded from
  float* domain;         // 2 × m numbers
  float* range;          // 2 × n numbers, or null
  int32_t n;             // outputs: Range pairs (0 without Range)
  int32_t m;             // inputs: Domain pairs

  // Type 0.
  uint8_t* samples;        // big-endian samples, first input varying fastest
  int32_t bitsPerSample;   // 1, 2, 4, 8, 12, 16, 24 or 32
  int32_t* size;           // m sample counts
  uint64_t* strides;       // m distances, in samples, between neighbours of each input
  float* encode;           // 2 × m
  float* decode;           // 2 × n

  // Type 2.
  float* c0;
  float* c1;
  int32_t cCount;  // outputs: the shorter of C0 and C1
  float exponent;  // N

  // Type 3.
  int32_t k;            // sub-functions
  MathFunc* functions;  // k records
  float* bounds;        // k - 1
  float* stitchEncode;  // 2 × k

  // Type 4.
  FPStream* program;  // the program stream
  FPArray* procedure; // the program, scanned and checked once at load
  float* cache;       // kCalcCacheSlots × kCalcCacheOutputs, a slot's first value -1.0 while empty
};

// Clears `function` and fills it from the function dictionary `dict`, or the
// dictionary of `stream` when `dict` is null; types 0 and 4 need the stream.
// Returns 0 or the error code (also in the error status): 34 or 35 from the
// dictionary layer for a missing or ill-typed key, 14 "type0 function bits
// per sample", 19 for arrays of the wrong length or values out of range, 28
// over a limit above, 25 or 35 for a calculator program that does anything
// but calculate. A FunctionType of 1 or above 4 gives 0 and a record of type
// kMathFuncNone, which evaluates to nothing.
int fpMathFuncLoad(FPDoc* doc, FPStream* stream, FPDict* dict, MathFunc* function);

// fpMathFuncLoad on a function object: a dictionary, or a stream (a file
// object); anything else gives error 35 "Function must be a dictionary or a
// stream".
int fpMathFuncLoadObj(FPDoc* doc, const FPObj* object, MathFunc* function);

// Evaluates the function for `inputCount` inputs, writing at most `count`
// outputs (types 2 and 3 read the first input only; the identity copies
// min(inputCount, count) values). Inputs are clipped to the Domain and
// outputs to the Range. Returns 0 or the error code: 24 for a null function
// or too few inputs, 19 for an undefined result, a calculator program's
// error. A record of type kMathFuncNone writes nothing and returns 0.
int fpMathFuncEval(MathFunc* function, const float* inputs, float* outputs, int inputCount, int count);
