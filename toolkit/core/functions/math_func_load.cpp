// Loading a function: the entries every type has, then the type's own.
#include <cmath>
#include <cfloat>

#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/functions/math_func_internal.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/filters/stream_record.h"

namespace {

// Fills a MathFunc record from a dictionary or stream, and supplies the array and number readers
// that the type loaders call. Both public entry points create a full budget and lead to
// loadFunction, which clears the record, charges the budget and bundles a MathFuncSource for
// loadTyped. That reads Domain and Range before running the loader found in kLoaders. Stitching
// parts re-enter through mathFuncLoadPart with their parent's budget, so nested functions draw on
// one allowance. Failures travel up as non-zero codes.
struct TypeLoader {
  int32_t type;
  bool needsRange;
  bool needsStream;
  int (*load)(const MathFuncSource& source, MathFunc* function);
};

// Sampled and calculator functions cannot work without their output ranges;
// the other types may leave them out.
constexpr TypeLoader kLoaders[] = {
    {.type = 0, .needsRange = true, .needsStream = true, .load = mathFuncLoadSampled},
    {.type = 2, .needsRange = false, .needsStream = false, .load = mathFuncLoadExponential},
    {.type = 3, .needsRange = false, .needsStream = false, .load = mathFuncLoadStitching},
    {.type = 4, .needsRange = true, .needsStream = true, .load = mathFuncLoadCalculator},
};

const TypeLoader* loaderFor(int32_t type) {
  for (const TypeLoader& loader : kLoaders)
    if (loader.type == type) return &loader;
  return nullptr;
}

// An array of number pairs (Domain, Range): at least one pair, at most
// kMathFuncMaxArity.
int readPairs(const MathFuncSource& source, const char* key, float** values, int32_t* pairs) {
  int32_t count = 0;
  if (int rc = mathFuncReadNumbers(source, key, values, &count)) return rc;
  if (count == 0 || count % 2 != 0) return trvSetError(kErrOutOfRange, "/%s must hold pairs of numbers", key);
  // The sampled evaluator keeps its cell and sums in stack arrays of kMathFuncMaxArity elements,
  // so this limit on m and n keeps those writes in bounds.
  if (count / 2 > kMathFuncMaxArity)
    return trvSetError(kErrLimitCheck, "/%s holds more than %d pairs", key, kMathFuncMaxArity);
  *pairs = count / 2;
  return 0;
}

int loadTyped(const MathFuncSource& source, MathFunc* function, int32_t type) {
  if (int rc = readPairs(source, "Domain", &function->domain, &function->m)) return rc;
  const TypeLoader* loader = loaderFor(type);
  // This still returns success, with functionType left at kMathFuncNone and only the Domain filled
  // in.
  if (!loader) return 0;  // other types evaluate to nothing
  if (loader->needsStream && !source.stream)
    return trvSetError(kErrInvalidArgument, "Function type %d needs a stream", static_cast<int>(type));
  // Range has to come before the type's loader: the sampled one sizes its table by n and uses the
  // Range when Decode is absent.
  if (loader->needsRange || mathFuncHasKey(source.dict, "Range")) {
    if (int rc = readPairs(source, "Range", &function->range, &function->n)) return rc;
  }
  if (int rc = loader->load(source, function)) return rc;
  // Set last, so a record carries a real type only once all its data has loaded.
  function->functionType = type;
  return 0;
}

void clearRecord(MathFunc* function, FPDoc* doc) {
  *function = MathFunc{};
  function->functionType = kMathFuncNone;
  function->doc = doc;
}

int loadFunction(FPDoc* doc, FPStream* stream, FPDict* dict, MathFunc* function, int depth, MathFuncBudget* budget) {
  if (!function) return trvSetError(kErrInvalidArgument, "No function record");
  clearRecord(function, doc);
  // A dictionary passed in wins over the stream's own.
  if (!dict && stream) dict = stream->dict;
  if (!doc || !dict) return trvSetError(kErrInvalidArgument, "Function has no dictionary");
  // The test sees the value before the decrement: with 1 left this function still loads, with 0 it
  // is refused. Every nested part is charged here too.
  if (budget->functionsLeft-- <= 0)
    return trvSetError(kErrLimitCheck, "Function uses more than %d functions", static_cast<int>(kMathFuncMaxFunctions));
  FPObj* type = fpDictGetObj(dict, "FunctionType", kObjInt);
  if (!type) return trvGetError();
  // The arrays come from whichever chain is current in the document at this moment.
  MathFuncSource source = {doc, dict, stream, doc->currentChain, depth, budget};
  int rc = loadTyped(source, function, type->v.integer);
  // Drops the pointers and counts a loader stored before it failed, so no half-filled record
  // reaches the caller.
  if (rc != 0) clearRecord(function, doc);
  return rc;
}

MathFuncBudget fullBudget() { return {kMathFuncMaxSampleBytes, kMathFuncMaxFunctions}; }

}  // namespace

int fpMathFuncLoad(FPDoc* doc, FPStream* stream, FPDict* dict, MathFunc* function) {
  MathFuncBudget budget = fullBudget();
  return loadFunction(doc, stream, dict, function, 0, &budget);
}

int fpMathFuncLoadObj(FPDoc* doc, const FPObj* object, MathFunc* function) {
  MathFuncBudget budget = fullBudget();
  return mathFuncLoadPart(doc, object, function, 0, &budget);
}

int mathFuncLoadPart(FPDoc* doc, const FPObj* object, MathFunc* function, int depth, MathFuncBudget* budget) {
  if (object && object->type == kObjDict) return loadFunction(doc, nullptr, object->v.dict, function, depth, budget);
  if (object && object->type == kObjFile && object->v.stream)
    return loadFunction(doc, object->v.stream, nullptr, function, depth, budget);
  return trvSetError(kErrTypeCheck, "Function must be a dictionary or a stream");
}

bool mathFuncHasKey(FPDict* dict, const char* key) { return fpDictFindStored(dict, key) != nullptr; }

float* mathFuncAllocFloats(const MathFuncSource& source, std::size_t count) {
  // An empty array still gets room for one float, so null can only mean that the allocation
  // failed.
  return static_cast<float*>(trvChainAllocr(source.chain, (count ? count : 1) * sizeof(float)));
}

int mathFuncReadNumbers(const MathFuncSource& source, const char* key, float** values, int32_t* count) {
  FPObj* object = fpDictGetObj(source.dict, key, kObjArray);
  if (!object) return trvGetError();
  FPArray* array = object->v.array;
  float* numbers = mathFuncAllocFloats(source, static_cast<std::size_t>(array->count));
  if (!numbers) return trvGetError();
  // The caller's pointer and count are written after the loop, so a bad element leaves both
  // untouched.
  for (int32_t i = 0; i < array->count; ++i) {
    FPObj* element = fpArrayGetObj(array, i);
    if (!element) return trvGetError();
    if (element->type != kObjInt && element->type != kObjReal)
      return trvSetError(kErrTypeCheck, "/%s must hold numbers", key);
    numbers[i] = fpObjToFloat(element);
  }
  *values = numbers;
  *count = array->count;
  return 0;
}

int mathFuncReadExactly(const MathFuncSource& source, const char* key, int32_t expected, float** values) {
  int32_t count = 0;
  if (int rc = mathFuncReadNumbers(source, key, values, &count)) return rc;
  if (count != expected) return trvSetError(kErrOutOfRange, "/%s must hold %d numbers", key, static_cast<int>(expected));
  return 0;
}

int mathFuncReadNumber(FPDict* dict, const char* key, float* value) {
  FPObj* object = fpDictGetObj(dict, key, kObjReal);
  // Only a type mismatch leads to the second lookup, for numbers stored as integers; a missing key
  // keeps its own error.
  if (!object && trvGetError() == kErrTypeCheck) object = fpDictGetObj(dict, key, kObjInt);
  if (!object) return trvGetError();
  *value = fpObjToFloat(object);
  return 0;
}

double mathFuncClip(double x, double lo, double hi) {
  // NaN fails every comparison and would otherwise pass through unchanged, reaching the integer
  // cast in the sampled evaluator.
  if (std::isnan(x) || x < lo) return lo;
  return x > hi ? hi : x;
}

float mathFuncToFloat(double value) {
  if (std::isnan(value)) return 0.0f;
  // Infinities end here as well: both 1e39 and +infinity become FLT_MAX.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}
