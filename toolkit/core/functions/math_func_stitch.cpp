// Stitching functions: the Domain is cut at the Bounds into k intervals, and
// each interval is mapped through its Encode pair onto one sub-function.
#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/functions/math_func_internal.h"

namespace {

// Loads a list of sub-functions and, at evaluation, passes the single input to one of them.
// Loading fills the part records through mathFuncLoadPart, one level deeper and on the shared
// budget, and stores k and the parts only after Bounds and Encode have been read. Evaluation ends
// in mathFuncEvalAt, which can lead back here when a part is itself a stitching function.
int loadParts(const MathFuncSource& source, FPArray* list, MathFunc* parts) {
  for (int32_t i = 0; i < list->count; ++i) {
    FPObj* element = fpArrayGetObj(list, i);
    if (!element || (element->type != kObjDict && element->type != kObjFile))
      return trvSetError(kErrNoSuchObject, "type3 function error: unable to get sub function array value");
    if (int rc = mathFuncLoadPart(source.doc, element, &parts[i], source.depth + 1, source.budget)) return rc;
  }
  return 0;
}

}  // namespace

int mathFuncLoadStitching(const MathFuncSource& source, MathFunc* function) {
  // A file can make a stitching function its own part: nesting is bounded.
  if (source.depth >= kMathFuncMaxDepth)
    return trvSetError(kErrLimitCheck, "Stitching functions nested more than %d deep", kMathFuncMaxDepth);
  FPObj* list = fpDictGetObj(source.dict, "Functions", kObjArray);
  if (!list) return trvGetError();
  int32_t k = list->v.array->count;
  if (k == 0) return trvSetError(kErrOutOfRange, "/Functions must not be empty");
  // Checked before allocating, so the length of the list cannot demand more records than the load
  // may still use.
  if (k > source.budget->functionsLeft)
    return trvSetError(kErrLimitCheck, "Function uses more than %d functions", static_cast<int>(kMathFuncMaxFunctions));
  auto* parts = static_cast<MathFunc*>(trvChainAllocr(source.chain, static_cast<std::size_t>(k) * sizeof(MathFunc)));
  if (!parts) return trvGetError();
  if (int rc = loadParts(source, list->v.array, parts)) return rc;
  // With k = 1 the array must still be present, but empty.
  if (int rc = mathFuncReadExactly(source, "Bounds", k - 1, &function->bounds)) return rc;
  if (int rc = mathFuncReadExactly(source, "Encode", 2 * k, &function->stitchEncode)) return rc;
  function->k = k;
  function->functions = parts;
  return 0;
}

int mathFuncEvalStitching(MathFunc* function, const double* x, float* outputs, int count, int* written) {
  int last = function->k - 1;
  // A value equal to a bound belongs to the interval above it: with Bounds [0.5], x = 0.5 selects
  // part 1.
  int i = 0;
  while (i < last && !(x[0] < function->bounds[i])) ++i;
  double low = i == 0 ? function->domain[0] : function->bounds[i - 1];
  double high = i == last ? function->domain[1] : function->bounds[i];
  // Equal ends would divide by zero. Otherwise, for the interval 0.5 to 1 with Encode pair 1 0, x
  // = 0.6 gives t = 0.2 and an input of 0.8.
  double t = high != low ? (x[0] - low) / (high - low) : x[0] - low;
  double start = function->stitchEncode[2 * i];
  float input = mathFuncToFloat(start + (function->stitchEncode[2 * i + 1] - start) * t);
  return mathFuncEvalAt(&function->functions[i], &input, 1, outputs, count, written);
}
