#include "render/pattern/shading_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/transform.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/colour/colour_space.h"
#include "doc/page/page_record.h"

namespace {

// Functions of one shading at most: one a colour component.
constexpr int32_t kMaxShadingFunctions = kColourMaxComponents;

int missing(const char* message) { return trvSetError(kErrNoSuchObject, "%s", message); }

// The numbers of `array`, exactly `count` of them.
bool readNumbers(FPArray* array, float* out, int count) {
  if (!array || fpArrayCount(array) < count) return false;
  for (int i = 0; i < count; ++i) {
    FPObj* value = fpArrayGetObj(array, i);
    if (!value || (value->type != kObjInt && value->type != kObjReal)) return false;
    out[i] = fpObjToFloat(value);
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

int readFunctions(RendStruct* context, FPObj* function, ShadingRecord* out) {
  if (!function) return missing("t2 pattern: no function in shading dict");
  FPPage* page = context->page;
  bool many = function->type == kObjArray;
  int32_t count = many ? fpArrayCount(function->v.array) : 1;
  if (count < 1 || count > kMaxShadingFunctions) return missing("t2 pattern: invalid mapping function type");
  auto* functions = static_cast<MathFunc**>(trvChainAllocr(page->chain, sizeof(MathFunc*) * count));
  if (!functions) return trvGetError();
  for (int32_t i = 0; i < count; ++i) {
    FPObj* one = many ? fpArrayGetObj(function->v.array, i) : function;
    if (!one || (one->type != kObjDict && one->type != kObjFile))
      return missing("t2 pattern: invalid mapping function type");
    // Read once per page parse: a page may `sh` one shading a thousand times.
    if (int rc = fpColourReadFunction(page, one, &functions[i])) return rc;
  }
  out->functions = functions;
  out->functionCount = count;
  return 0;
}

int readGeometry(RendStruct* context, FPDict* shading, ShadingRecord* out) {
  FPArray* coords = fpDictFindArray(shading, "Coords");
  if (!coords) return missing("t2 pattern: no coords array\n");
  float c[6];
  const bool radial = out->shadingType == kShadingRadial;
  if (!readNumbers(coords, c, radial ? 6 : 4)) return missing("t2 pattern: unable to get the coords array");
  const float* start = c;
  const float* end = radial ? c + 3 : c + 2;
  fpMatrixTransformXY(&out->x0, &out->y0, &out->matrix, start[0], start[1]);
  fpMatrixTransformXY(&out->x1, &out->y1, &out->matrix, end[0], end[1]);
  if (radial) {
    out->r0 = c[2] * std::fabs(out->matrix.a);
    out->r1 = c[5] * std::fabs(out->matrix.a);
  }
  out->t0 = 0;
  out->t1 = 1;
  if (FPObj* domain = fpDictFind(shading, "Domain")) {
    float d[2];
    if (domain->type != kObjArray || !readNumbers(domain->v.array, d, 2))
      return missing("t2 pattern: unable to get domain array");
    out->t0 = d[0];
    out->t1 = d[1];
  }
  return readFunctions(context, fpDictFind(shading, "Function"), out);
}

}  // namespace

FPDict* shadingPatternDict(FPDict* pattern) {
  FPObj* shading = fpDictFind(pattern, "Shading");
  if (shading && shading->type == kObjDict) return shading->v.dict;
  if (shading && shading->type == kObjFile && shading->v.stream) return shading->v.stream->dict;
  return nullptr;
}

int shadingRead(RendStruct* context, FPDict* shading, const FPMatrix* matrix, ShadingRecord* out) {
  *out = {};
  out->matrix = *matrix;
  FPObj* type = fpDictFind(shading, "ShadingType");
  if (!type || type->type != kObjInt) return missing("invalid type2 pattern: no shading type\n");
  out->shadingType = type->v.integer;
  FPObj* space = fpDictFind(shading, "ColorSpace");
  if (!space) return missing("invalid type2 pattern: no colourspace");
  out->colour = fpColourNew(context->page->chain, nullptr);
  if (!out->colour) return trvGetError();
  if (fpColourSpaceRead(context->page, space, out->colour)) return missing("type2 pattern colourspace");
  if (out->shadingType != kShadingAxial && out->shadingType != kShadingRadial) return 0;
  return readGeometry(context, shading, out);
}

int shadingStepColour(const ShadingRecord* shading, float t, FPColour* out) {
  *out = *shading->colour;
  float outputs[kColourMaxComponents] = {};
  const int count = std::min<int>(out->count, kColourMaxComponents);
  if (shading->functionCount == 1) {
    if (int rc = fpMathFuncEval(shading->functions[0], &t, outputs, 1, count)) return rc;
  } else {
    for (int i = 0; i < count && i < shading->functionCount; ++i) {
      if (int rc = fpMathFuncEval(shading->functions[i], &t, &outputs[i], 1, 1)) return rc;
    }
  }
  for (int i = 0; i < count; ++i) out->comps[i] = outputs[i];
  return 0;
}
