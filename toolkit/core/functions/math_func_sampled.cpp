// Sampled functions: a table of samples over a grid of input points, read
// at load time and interpolated multilinearly between grid points.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/functions/math_func_internal.h"
#include "core/objects/object_access.h"
#include "core/filters/stream.h"
#include "core/base/trace.h"

namespace {

bool supportedBits(int32_t bits) {
  for (int32_t allowed : {1, 2, 4, 8, 12, 16, 24, 32})
    if (bits == allowed) return true;
  return false;
}

int readBitsPerSample(const MathFuncSource& source, MathFunc* function) {
  FPObj* bits = fpDictGetObj(source.dict, "BitsPerSample", kObjInt);
  if (!bits) return trvGetError();
  if (!supportedBits(bits->v.integer)) return trvSetError(kErrUnexpectedFormat, "type0 function bits per sample");
  function->bitsPerSample = bits->v.integer;
  return 0;
}

// Sizes are read whole: as floats, large counts would lose their last digits.
int readSize(const MathFuncSource& source, MathFunc* function) {
  FPObj* list = fpDictGetObj(source.dict, "Size", kObjArray);
  if (!list) return trvGetError();
  if (list->v.array->count != function->m)
    return trvSetError(kErrOutOfRange, "/Size must hold %d numbers", static_cast<int>(function->m));
  function->size = static_cast<int32_t*>(trvChainAllocr(source.chain, sizeof(int32_t) * function->m));
  if (!function->size) return trvGetError();
  for (int32_t i = 0; i < function->m; ++i) {
    FPObj* element = fpArrayGetObj(list->v.array, i);
    if (!element) return trvGetError();
    if (element->type != kObjInt && element->type != kObjReal) return trvSetError(kErrTypeCheck, "/Size must hold numbers");
    double value = fpObjGetReal(element);
    if (!(value >= 1.0 && value <= 2147483647.0))
      return trvSetError(kErrOutOfRange, "/Size values must be from 1 to 2147483647");
    function->size[i] = static_cast<int32_t>(value);
  }
  return 0;
}

// Strides of the inputs, in samples (the first input varies fastest, n
// outputs at each grid point), and the table's size checked against the
// load's budget before anything is allocated for it.
int computeLayout(const MathFuncSource& source, MathFunc* function, std::size_t* bytes) {
  function->strides = static_cast<uint64_t*>(trvChainAllocr(source.chain, sizeof(uint64_t) * function->m));
  if (!function->strides) return trvGetError();
  uint64_t maxSamples = static_cast<uint64_t>(source.budget->sampleBytesLeft) * 8 / function->bitsPerSample;
  uint64_t samples = static_cast<uint64_t>(function->n);
  for (int32_t i = 0; i < function->m; ++i) {
    function->strides[i] = samples;
    if (samples > maxSamples / static_cast<uint64_t>(function->size[i]))
      return trvSetError(kErrLimitCheck, "Function samples exceed %zu bytes", kMathFuncMaxSampleBytes);
    samples *= static_cast<uint64_t>(function->size[i]);
  }
  *bytes = static_cast<std::size_t>((samples * static_cast<uint64_t>(function->bitsPerSample) + 7) / 8);
  source.budget->sampleBytesLeft -= *bytes;
  return 0;
}

// Encode defaults to 0 and Size - 1 for each input, Decode to the Range.
int readEncodeDecode(const MathFuncSource& source, MathFunc* function) {
  if (mathFuncHasKey(source.dict, "Encode")) {
    if (int rc = mathFuncReadExactly(source, "Encode", 2 * function->m, &function->encode)) return rc;
  } else {
    function->encode = mathFuncAllocFloats(source, 2 * static_cast<std::size_t>(function->m));
    if (!function->encode) return trvGetError();
    for (int32_t i = 0; i < function->m; ++i) {
      function->encode[2 * i] = 0.0f;
      function->encode[2 * i + 1] = static_cast<float>(function->size[i] - 1);
    }
  }
  if (mathFuncHasKey(source.dict, "Decode"))
    return mathFuncReadExactly(source, "Decode", 2 * function->n, &function->decode);
  function->decode = function->range;
  return 0;
}

// The table through the stream's filters; a stream that ends early leaves
// the rest of the table zero.
int readSamples(const MathFuncSource& source, MathFunc* function, std::size_t bytes) {
  function->samples = static_cast<uint8_t*>(trvChainAllocr(source.chain, bytes));
  if (!function->samples) return trvGetError();
  std::memset(function->samples, 0, bytes);
  if (int rc = fpStreamReset(source.stream)) return rc;
  std::size_t got = 0;
  while (got < bytes) {
    long chunk = static_cast<long>(std::min<std::size_t>(bytes - got, 1 << 20));
    long read = fpStreamRead(source.stream, function->samples + got, chunk);
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  fpStreamClose(source.stream);
  if (got < bytes) trvTrace("Asked for %zu bytes of function samples, read %zu\n", bytes, got);
  return 0;
}

// The sample at `index` (in samples from the table's start): a big-endian
// unsigned integer of bitsPerSample bits.
uint32_t sampleAt(const MathFunc* function, uint64_t index) {
  uint64_t bit = index * static_cast<uint64_t>(function->bitsPerSample);
  const uint8_t* bytes = function->samples + bit / 8;
  unsigned skip = static_cast<unsigned>(bit % 8);
  unsigned span = (skip + static_cast<unsigned>(function->bitsPerSample) + 7) / 8;
  uint64_t window = 0;
  for (unsigned i = 0; i < span; ++i) window = window << 8 | bytes[i];
  window >>= span * 8 - skip - static_cast<unsigned>(function->bitsPerSample);
  return static_cast<uint32_t>(window & ((uint64_t{1} << function->bitsPerSample) - 1));
}

// Where the inputs fall in the grid: the grid point below them, and the
// inputs that lie between two grid points with their fractions.
struct GridCell {
  uint64_t base;
  int active;
  int inputs[kMathFuncMaxArity];
  double fractions[kMathFuncMaxArity];
};

void locate(const MathFunc* function, const double* x, GridCell* cell) {
  cell->base = 0;
  cell->active = 0;
  for (int32_t i = 0; i < function->m; ++i) {
    double low = function->domain[2 * i], high = function->domain[2 * i + 1];
    double start = function->encode[2 * i], end = function->encode[2 * i + 1];
    double e = std::fabs(high - low) < 0.0001 ? start : start + (x[i] - low) * (end - start) / (high - low);
    int32_t last = function->size[i] - 1;
    e = mathFuncClip(e, 0.0, last);
    auto point = static_cast<int32_t>(std::floor(e));
    cell->base += static_cast<uint64_t>(point) * function->strides[i];
    if (e > point && point < last) {
      cell->inputs[cell->active] = i;
      cell->fractions[cell->active++] = e - point;
    }
  }
}

// Sums the samples at the corners of the cell, each weighted by how close
// the inputs are to it. Each active input has two grid points, so the corner
// count never exceeds the table's size.
void interpolate(const MathFunc* function, const GridCell& cell, double* sums) {
  std::fill(sums, sums + function->n, 0.0);
  for (uint64_t corner = 0; corner < (uint64_t{1} << cell.active); ++corner) {
    double weight = 1.0;
    uint64_t index = cell.base;
    for (int b = 0; b < cell.active; ++b) {
      bool upper = (corner >> b) & 1;
      weight *= upper ? cell.fractions[b] : 1.0 - cell.fractions[b];
      if (upper) index += function->strides[cell.inputs[b]];
    }
    for (int32_t j = 0; j < function->n; ++j) sums[j] += weight * sampleAt(function, index + j);
  }
}

}  // namespace

int mathFuncLoadSampled(const MathFuncSource& source, MathFunc* function) {
  std::size_t bytes = 0;
  if (int rc = readBitsPerSample(source, function)) return rc;
  if (int rc = readSize(source, function)) return rc;
  if (int rc = readEncodeDecode(source, function)) return rc;
  if (int rc = computeLayout(source, function, &bytes)) return rc;
  return readSamples(source, function, bytes);
}

int mathFuncEvalSampled(MathFunc* function, const double* x, float* outputs, int count, int* written) {
  GridCell cell;
  locate(function, x, &cell);
  double sums[kMathFuncMaxArity];
  interpolate(function, cell, sums);
  double scale = static_cast<double>((uint64_t{1} << function->bitsPerSample) - 1);
  *written = std::max(0, std::min(static_cast<int>(function->n), count));
  for (int j = 0; j < *written; ++j) {
    double low = function->decode[2 * j], high = function->decode[2 * j + 1];
    outputs[j] = mathFuncToFloat(low + sums[j] / scale * (high - low));
  }
  return 0;
}
