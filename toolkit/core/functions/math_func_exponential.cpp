// Exponential functions: C0 + (C1 - C0) × x^N for each output.
#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/functions/math_func_internal.h"

namespace {

// C0 and C1 default to the one-element arrays [0.0] and [1.0].
int readEnd(const MathFuncSource& source, const char* key, float fallback, float** values, int32_t* count) {
  if (mathFuncHasKey(source.dict, key)) return mathFuncReadNumbers(source, key, values, count);
  *values = mathFuncAllocFloats(source, 1);
  if (!*values) return trvGetError();
  **values = fallback;
  *count = 1;
  return 0;
}

}  // namespace

int mathFuncLoadExponential(const MathFuncSource& source, MathFunc* function) {
  int32_t count0 = 0, count1 = 0;
  if (int rc = readEnd(source, "C0", 0.0f, &function->c0, &count0)) return rc;
  if (int rc = readEnd(source, "C1", 1.0f, &function->c1, &count1)) return rc;
  function->cCount = std::min(count0, count1);
  return mathFuncReadNumber(source.dict, "N", &function->exponent);
}

int mathFuncEvalExponential(MathFunc* function, const double* x, float* outputs, int count, int* written) {
  // A negative x with a fractional N, or 0 with a negative N, has no value.
  double power = std::pow(x[0], static_cast<double>(function->exponent));
  if (!std::isfinite(power)) return trvSetError(kErrOutOfRange, "Exponential function: undefined result");
  *written = std::max(0, std::min(static_cast<int>(function->cCount), count));
  for (int j = 0; j < *written; ++j) {
    double c0 = function->c0[j];
    double difference = function->c1[j] - c0;
    bool flat = std::fabs(difference) < 0.0001 || std::fabs(power) < 0.0001;
    outputs[j] = mathFuncToFloat(flat ? c0 : c0 + difference * power);
  }
  return 0;
}
