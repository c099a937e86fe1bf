// Evaluating a function: inputs clipped to the Domain, the type's work, and
// outputs clipped to the Range.
#include <algorithm>

#include "core/base/error_status.h"
#include "core/functions/math_func_internal.h"

namespace {

// Receives inputs already clipped to the Domain and reports in `*written` how many outputs it
// stored; mathFuncEvalAt clips just that many to the Range.
typedef int (*TypeEval)(MathFunc* function, const double* x, float* outputs, int count, int* written);

struct TypeEvaluator {
  int32_t type;
  int inputs;  // inputs read: 0 for all m
  TypeEval eval;
};

// The identity and kMathFuncNone have no entry: the first is handled before the lookup, and the
// second finds no evaluator and so writes nothing.
constexpr TypeEvaluator kEvaluators[] = {
    {.type = 0, .inputs = 0, .eval = mathFuncEvalSampled},
    {.type = 2, .inputs = 1, .eval = mathFuncEvalExponential},
    {.type = 3, .inputs = 1, .eval = mathFuncEvalStitching},
    {.type = 4, .inputs = 0, .eval = mathFuncEvalCalc},
};

const TypeEvaluator* evaluatorFor(int32_t type) {
  for (const TypeEvaluator& evaluator : kEvaluators)
    if (evaluator.type == type) return &evaluator;
  return nullptr;
}

int copyIdentity(const float* inputs, int inputCount, float* outputs, int count, int* written) {
  *written = std::max(0, std::min(inputCount, count));
  // `*written` is at least 0 even for a negative count, so this copy cannot run backwards.
  std::copy(inputs, inputs + *written, outputs);
  return 0;
}

// Output j is held between range[2j] and range[2j + 1]. The loop stops at the smaller of `written`
// and n, so it touches neither outputs that were not stored nor pairs past the Range.
void clipToRange(const MathFunc* function, float* outputs, int written) {
  if (!function->range) return;
  for (int j = 0; j < std::min(written, static_cast<int>(function->n)); ++j)
    outputs[j] = static_cast<float>(mathFuncClip(outputs[j], function->range[2 * j], function->range[2 * j + 1]));
}

}  // namespace

int mathFuncEvalAt(MathFunc* function, const float* inputs, int inputCount, float* outputs, int count, int* written) {
  *written = 0;
  if (!function) return trvSetError(kErrInvalidArgument, "No function to evaluate");
  // Returns before any clipping: the identity reads neither Domain nor Range, so its values pass
  // unchanged.
  if (function->functionType == kMathFuncIdentity) return copyIdentity(inputs, inputCount, outputs, count, written);
  const TypeEvaluator* evaluator = evaluatorFor(function->functionType);
  if (!evaluator) return 0;  // a type without data writes nothing
  // A calculator function with m = 3 needs three inputs, while type 2 needs one whatever m says.
  // Extra inputs are ignored.
  int needed = evaluator->inputs ? evaluator->inputs : static_cast<int>(function->m);
  if (inputCount < needed) return trvSetError(kErrInvalidArgument, "Function needs %d inputs, got %d", needed, inputCount);
  double x[kMathFuncMaxArity];
  // Needs m to be at most kMathFuncMaxArity, the size of x. With a Domain of 0 to 1, an input of
  // 1.5 is evaluated as 1.
  for (int i = 0; i < needed; ++i) x[i] = mathFuncClip(inputs[i], function->domain[2 * i], function->domain[2 * i + 1]);
  if (int rc = evaluator->eval(function, x, outputs, count, written)) return rc;
  clipToRange(function, outputs, *written);
  return 0;
}

// The number of outputs written is dropped here: a caller with room for four is not told that only
// three were stored.
int fpMathFuncEval(MathFunc* function, const float* inputs, float* outputs, int inputCount, int count) {
  int written = 0;
  return mathFuncEvalAt(function, inputs, inputCount, outputs, count, &written);
}
