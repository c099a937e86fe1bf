// Calculator functions: a procedure run on the interpreter, with a small
// cache of results for one-input functions (tint transforms are evaluated
// for the same few values again and again).
#include <algorithm>

#include "core/functions/calculator_program_internal.h"
#include "core/base/error_status.h"
#include "core/functions/math_func_internal.h"

namespace {

constexpr float kEmptySlot = -1.0f;

// The cache slot of the input, or null when the function is not cached:
// one input from 0 to 1 quantised to 1/256, at most kCalcCacheOutputs outputs.
float* cacheSlot(MathFunc* function, const double* x) {
  if (function->m != 1 || function->n > kCalcCacheOutputs || !(x[0] >= 0.0 && x[0] <= 1.0)) return nullptr;
  auto slot = static_cast<int>(x[0] * 256.0 + 0.5);
  return function->cache + slot * kCalcCacheOutputs;
}

}  // namespace

int mathFuncLoadCalculator(const MathFuncSource& source, MathFunc* function) {
  // The program is read and checked once here: reading it for each
  // evaluation would add its procedures to the document's chain every time.
  if (int rc = fpCalcProgramLoad(source.doc, source.stream, &function->procedure)) return rc;
  function->program = source.stream;
  function->cache = mathFuncAllocFloats(source, kCalcCacheSlots * kCalcCacheOutputs);
  if (!function->cache) return trvGetError();
  std::fill(function->cache, function->cache + kCalcCacheSlots * kCalcCacheOutputs, kEmptySlot);
  return 0;
}

int mathFuncEvalCalc(MathFunc* function, const double* x, float* outputs, int count, int* written) {
  float results[kMathFuncMaxArity];
  float* slot = cacheSlot(function, x);
  if (slot && slot[0] != kEmptySlot) {
    std::copy(slot, slot + function->n, results);
  } else {
    if (int rc = fpCalcProgramRun(function->doc, function->procedure, x, function->m, results, function->n))
      return rc;
    if (slot) std::copy(results, results + function->n, slot);
  }
  *written = std::max(0, std::min(static_cast<int>(function->n), count));
  std::copy(results, results + *written, outputs);
  return 0;
}
