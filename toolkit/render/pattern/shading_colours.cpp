// A shading's colours made ready for one device: a ramp along its
// function's domain, a grid over a function-based shading's domain, or the
// device colours of a mesh's vertices.
#include <algorithm>

#include "core/base/error_status.h"
#include "doc/colour/colour_space.h"
#include "render/paint/paint_select.h"
#include "render/pattern/shading_state_internal.h"

namespace {

// A colour of the shading's space as the device paints it (components
// 0 ... 255 in the device's model).
int toDevice(RendStruct* context, VisObj* node, FPColour colour, FPColour* out) {
  return paintSelect(context, out, &colour, nullptr, node, kPaintModeSample);
}

int rampColour(RendStruct* context, VisObj* node, const ShadingRecord& s, float t0, float t1, int k, FPColour* out) {
  const float t = t0 + (t1 - t0) * static_cast<float>(k) / (kShadeRampSize - 1);
  FPColour colour;
  if (int rc = shadingFunctionColour(&s, &t, 1, &colour)) return rc;
  return toDevice(context, node, colour, out);
}

int buildRamp(RendStruct* context, VisObj* node, float t0, float t1, ShadeEntry* e) {
  e->ramp.resize(kShadeRampSize);
  for (int k = 0; k < kShadeRampSize; ++k)
    if (int rc = rampColour(context, node, e->record, t0, t1, k, &e->ramp[k])) return rc;
  e->deviceColour = e->ramp[0];
  return shadingFunctionColour(&e->record, &t0, 1, &e->plain);
}

int buildGrid(RendStruct* context, VisObj* node, ShadeEntry* e) {
  const float* d = e->record.domain;
  e->grid.resize(std::size_t{kShadeGridSide} * kShadeGridSide);
  for (int j = 0; j < kShadeGridSide; ++j) {
    for (int i = 0; i < kShadeGridSide; ++i) {
      const float in[2] = {d[0] + (d[1] - d[0]) * i / (kShadeGridSide - 1),
                           d[2] + (d[3] - d[2]) * j / (kShadeGridSide - 1)};
      FPColour colour;
      if (int rc = shadingFunctionColour(&e->record, in, 2, &colour)) return rc;
      if (int rc = toDevice(context, node, colour, &e->grid[std::size_t(j) * kShadeGridSide + i])) return rc;
    }
  }
  e->deviceColour = e->grid[0];
  return 0;
}

// A mesh: its vertices' colours in the device's components, or with a
// function their places between the ends of the t Decode range.
int buildMesh(RendStruct* context, VisObj* node, ShadeEntry* e) {
  const ShadingRecord& s = e->record;
  const float d0 = s.decode[4], d1 = s.decode[5];
  if (s.functions) {
    if (int rc = buildRamp(context, node, d0, d1, e)) return rc;
  } else if (int rc = toDevice(context, node, *s.colour, &e->deviceColour)) {
    return rc;
  }
  const MeshColourConvert convert = [&](const float* values, MeshColour* out) {
    *out = {};
    if (s.functions) {
      out->v[0] = d1 != d0 ? (values[0] - d0) / (d1 - d0) : 0;
      return 0;
    }
    FPColour colour = *s.colour, device;
    std::copy(values, values + std::min<int>(colour.count, kColourMaxComponents), colour.comps);
    if (int rc = toDevice(context, node, colour, &device)) return rc;
    std::copy(device.comps, device.comps + std::min<int>(device.count, kMeshColourValues), out->v);
    return 0;
  };
  return meshRead(s, convert, &e->mesh);
}

}  // namespace

int shadeEntryBuild(RendStruct* context, FPDict* dict, const FPObj* data, VisObj* node, ShadeEntry* out) {
  out->dict = dict;
  out->device = context->device.code;
  out->plain = *fpColourGetBlack();
  if (int rc = shadingRead(context, dict, data, &out->record)) return rc;
  switch (out->record.shadingType) {
    case kShadingFunction: return buildGrid(context, node, out);
    case kShadingAxial:
    case kShadingRadial: return buildRamp(context, node, out->record.t0, out->record.t1, out);
    default: return buildMesh(context, node, out);
  }
}
