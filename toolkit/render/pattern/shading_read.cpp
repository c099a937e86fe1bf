/*
 * Reads a shading dictionary into a ShadingRecord and later evaluates the record's functions.
 * shadingRead clears the record, takes the type, colour space and BBox, and then hands over to a
 * reader for axial and radial shadings, for function-based ones or for meshes. The order matters,
 * as the mesh reader needs the colour's component count. Malformed input ends in kErrNoSuchObject
 * with a message. The colour and the list of functions come from the page's chain and mesh data is
 * only pointed at, so the record frees nothing itself.
 */
#include "render/pattern/shading_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/geometry/rect.h"
#include "core/objects/matrix_object.h"
#include "core/objects/object_access.h"
#include "doc/colour/colour_space.h"
#include "doc/page/page_record.h"
#include "doc/page/rect_array.h"

namespace {

// Functions of one shading at most: one a colour component.
constexpr int32_t kMaxShadingFunctions = kColourMaxComponents;

// The message goes through "%s" so that a percent sign in it is not taken for a format.
int missing(const char* message) { return trvSetError(kErrNoSuchObject, "%s", message); }

// The numbers of `array`, at least `count` of them.
bool readNumbers(FPArray* array, float* out, int count) {
  // A null array counts as too short, so a dictionary lookup can be passed in unchecked. Numbers
  // beyond `count` are ignored.
  if (!array || fpArrayCount(array) < count) return false;
  for (int i = 0; i < count; ++i) {
    FPObj* value = fpArrayGetObj(array, i);
    if (!value || (value->type != kObjInt && value->type != kObjReal)) return false;
    out[i] = fpObjToFloat(value);
    // Keeps infinities and NaN out of the geometry worked out from these numbers. Earlier places
    // of `out` are already written when this fails.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

int readFunctions(RendStruct* context, FPObj* function, ShadingRecord* out) {
  if (!function) return missing("t2 pattern: no function in shading dict");
  FPPage* page = context->page;
  // A lone function is handled as an array of one.
  bool many = function->type == kObjArray;
  int32_t count = many ? fpArrayCount(function->v.array) : 1;
  // Checked before the allocation, so its size is neither zero nor negative and stays small.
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
  // Set only once each function has been read; until then the record has a null list and a count
  // of 0, which readMesh relies on.
  out->functions = functions;
  out->functionCount = count;
  return 0;
}

// The two booleans of /Extend; false when absent.
void readExtend(FPDict* shading, ShadingRecord* out) {
  FPArray* extend = fpDictFindArray(shading, "Extend");
  for (int i = 0; i < 2; ++i) {
    // Each end is judged alone: an array holding just `true` extends the start and not the end,
    // and a value that is not a boolean counts as false.
    FPObj* value = extend && fpArrayCount(extend) > i ? fpArrayGetObj(extend, i) : nullptr;
    out->extend[i] = value && value->type == kObjBool && value->v.boolean;
  }
}

// Axial and radial shadings: Coords, Domain, Function and Extend.
int readAxis(RendStruct* context, FPDict* shading, ShadingRecord* out) {
  FPArray* coords = fpDictFindArray(shading, "Coords");
  if (!coords) return missing("t2 pattern: no coords array\n");
  const bool radial = out->shadingType == kShadingRadial;
  // Axial: x and y of the start, then of the end. Radial: x, y and radius of the first circle,
  // then of the second, so coords[2] means a different thing in each.
  if (!readNumbers(coords, out->coords, radial ? 6 : 4)) return missing("t2 pattern: unable to get the coords array");
  out->t0 = 0;
  out->t1 = 1;
  // Without Domain the range stays 0 to 1, but one that is present and malformed fails the
  // shading.
  if (FPObj* domain = fpDictFind(shading, "Domain")) {
    float d[2];
    if (domain->type != kObjArray || !readNumbers(domain->v.array, d, 2))
      return missing("t2 pattern: unable to get domain array");
    out->t0 = d[0];
    out->t1 = d[1];
  }
  readExtend(shading, out);
  // A null Function is refused in readFunctions, so these shadings cannot do without one.
  return readFunctions(context, fpDictFind(shading, "Function"), out);
}

// Function-based shadings: Domain, Matrix and Function.
int readFunctionBased(RendStruct* context, FPDict* shading, ShadingRecord* out) {
  const float unit[4] = {0, 1, 0, 1};
  // The order is the range of the first input, then of the second. The defaults are written first
  // because Domain may be absent.
  std::copy(unit, unit + 4, out->domain);
  if (FPObj* domain = fpDictFind(shading, "Domain")) {
    if (domain->type != kObjArray || !readNumbers(domain->v.array, out->domain, 4))
      return missing("function shading: unable to get domain array");
  }
  out->functionMatrix = {1, 0, 0, 1, 0, 0};
  if (FPObj* matrix = fpDictFind(shading, "Matrix")) {
    if (matrix->type != kObjArray || fpMatrixFromArray(&out->functionMatrix, matrix->v.array))
      return missing("function shading: unable to get the matrix");
  }
  return readFunctions(context, fpDictFind(shading, "Function"), out);
}

bool oneOf(int32_t value, std::initializer_list<int32_t> allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Meshes: the packing of their data, Decode, and an optional Function.
int readMesh(RendStruct* context, FPDict* shading, const FPObj* data, ShadingRecord* out) {
  if (!data || data->type != kObjFile) return missing("mesh shading: no data stream");
  out->data = data;
  // A lattice has no edge flags, its vertices being joined by their place in the rows, so it needs
  // a row length instead. Two vertices a row are the least that form a cell.
  const bool lattice = out->shadingType == kShadingLatticeMesh;
  out->bitsPerCoordinate = fpDictIntOr(shading, "BitsPerCoordinate", 0);
  out->bitsPerComponent = fpDictIntOr(shading, "BitsPerComponent", 0);
  out->bitsPerFlag = lattice ? 0 : fpDictIntOr(shading, "BitsPerFlag", 0);
  out->verticesPerRow = lattice ? fpDictIntOr(shading, "VerticesPerRow", 0) : 0;
  if (!oneOf(out->bitsPerCoordinate, {1, 2, 4, 8, 12, 16, 24, 32}) ||
      !oneOf(out->bitsPerComponent, {1, 2, 4, 8, 12, 16}) || (!lattice && !oneOf(out->bitsPerFlag, {2, 4, 8})) ||
      (lattice && out->verticesPerRow < 2))
    return missing("mesh shading: bad data packing");
  // Function may be absent here: the vertices then carry full colours.
  if (FPObj* function = fpDictFind(shading, "Function")) {
    if (int rc = readFunctions(context, function, out)) return rc;
  }
  // With a function each vertex holds one value to feed it, otherwise one value a colour
  // component.
  out->values = out->functions ? 1 : out->colour->count;
  // A low and a high limit for x, for y and for each value: three components need 4 + 2 * 3 = 10
  // numbers, a function 4 + 2 = 6. The size is tested before reading so that `decode` cannot
  // overrun.
  const int decodeCount = 4 + 2 * out->values;
  if (decodeCount > kMeshMaxDecode || !readNumbers(fpDictFindArray(shading, "Decode"), out->decode, decodeCount))
    return missing("mesh shading: unable to get the decode array");
  return 0;
}

}  // namespace

// A mesh shading is a stream whose own dictionary describes it, while the other types may be plain
// dictionaries; both forms give the dictionary here.
FPDict* shadingPatternDict(FPDict* pattern) {
  const FPObj* shading = shadingPatternObject(pattern);
  if (shading && shading->type == kObjDict) return shading->v.dict;
  if (shading && shading->type == kObjFile && shading->v.stream) return shading->v.stream->dict;
  return nullptr;
}

const FPObj* shadingPatternObject(FPDict* pattern) { return fpDictFind(pattern, "Shading"); }

int shadingRead(RendStruct* context, FPDict* dict, const FPObj* data, ShadingRecord* out) {
  *out = {};
  FPObj* type = fpDictFind(dict, "ShadingType");
  if (!type || type->type != kObjInt) return missing("invalid type2 pattern: no shading type\n");
  out->shadingType = type->v.integer;
  FPObj* space = fpDictFind(dict, "ColorSpace");
  if (!space) return missing("invalid type2 pattern: no colourspace");
  out->colour = fpColourNew(context->page->chain, nullptr);
  if (!out->colour) return trvGetError();
  if (fpColourSpaceRead(context->page, space, out->colour)) return missing("type2 pattern colourspace");
  if (FPObj* box = fpDictFind(dict, "BBox")) {
    // A BBox that cannot be read is treated as absent and does not fail the shading. Normalising
    // puts its corners in order, which the test of a point against the box needs.
    out->hasBBox = box->type == kObjArray && fpRectFromArray(&out->bbox, box->v.array) == 0;
    fpRectNormalise(&out->bbox);
  }
  switch (out->shadingType) {
    case kShadingFunction: return readFunctionBased(context, dict, out);
    case kShadingAxial:
    case kShadingRadial: return readAxis(context, dict, out);
    case kShadingFreeMesh:
    case kShadingLatticeMesh:
    case kShadingCoonsMesh:
    case kShadingTensorMesh: return readMesh(context, dict, data, out);
    default: return missing("unsupported shading type");
  }
}

// One function gives all the components at once; several give one each and all get the same
// inputs. Components without a function of their own stay 0: with three functions and four
// components, the fourth is 0. The result is in the shading's colour space, not the device's.
int shadingFunctionColour(const ShadingRecord* shading, const float* in, int inputs, FPColour* out) {
  *out = *shading->colour;
  float outputs[kColourMaxComponents] = {};
  // Bounds the count by the size of `outputs`, whatever the colour record says.
  const int count = std::min<int>(out->count, kColourMaxComponents);
  if (shading->functionCount == 1) {
    if (int rc = fpMathFuncEval(shading->functions[0], in, outputs, inputs, count)) return rc;
  } else {
    for (int i = 0; i < count && i < shading->functionCount; ++i) {
      if (int rc = fpMathFuncEval(shading->functions[i], in, &outputs[i], inputs, 1)) return rc;
    }
  }
  for (int i = 0; i < count; ++i) out->comps[i] = outputs[i];
  return 0;
}
