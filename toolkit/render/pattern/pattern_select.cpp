#include "render/pattern/pattern_select.h"

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/matrix.h"
#include "core/objects/dict_find.h"
#include "core/objects/matrix_object.h"
#include "doc/colour/colour_space.h"
#include "doc/content/vis_obj.h"
#include "render/paint/paint_select.h"
#include "render/pattern/pattern_space.h"
#include "render/pattern/shading_expand.h"
#include "render/pattern/shading_paint.h"
#include "render/pattern/shading_read.h"
#include "render/pattern/tiling_pattern.h"

namespace {

constexpr int kTilingPattern = 1;
constexpr int kShadingPattern = 2;

FPColour greyColour(uint8_t space, float value) {
  FPColour colour = {};
  colour.space = space;
  colour.count = space == kSpaceDeviceRGB ? 3 : 1;
  for (int i = 0; i < colour.count; ++i) colour.comps[i] = value;
  return colour;
}

// PatternType, or 0 when the dictionary has none.
int patternType(FPDict* pattern) {
  FPObj* type = fpDictFind(pattern, "PatternType");
  return type && type->type == kObjInt ? type->v.integer : 0;
}

// A shading pattern's colour at t1.
bool shadingEndColour(RendStruct* context, FPDict* pattern, VisObj* node, FPColour* out) {
  FPDict* dict = shadingPatternDict(pattern);
  return dict && shadingPaintEndColour(context, dict, shadingPatternObject(pattern), node, out) == 0;
}

// The shading of a shading pattern, mapped by the pattern's Matrix into
// the space of the content around `node`.
int shadingPatternSource(RendStruct* context, FPDict* pattern, VisObj* node, ShadingSource* source) {
  FPDict* dict = shadingPatternDict(pattern);
  if (!dict) return trvSetError(kErrNoSuchObject, "invalid type2 pattern: no shading dictionary");
  FPMatrix matrix = {1, 0, 0, 1, 0, 0};
  if (FPObj* given = fpDictFind(pattern, "Matrix")) {
    if (given->type != kObjArray || fpMatrixFromArray(&matrix, given->v.array))
      return trvSetError(kErrNoSuchObject, "an error occured parsing the pattern matrix");
  }
  FPMatrix space = patternSpace(context, node);
  fpMatrixConcat(&source->toPage, &matrix, &space);
  source->dict = dict;
  source->data = shadingPatternObject(pattern);
  source->flat = 0.7f;
  return 0;
}

// The shading that sh paints, in the space of the CTM at sh; `stream`
// holds its data stream object.
void shadingOperatorSource(FPColour* in, VisObj* node, FPObj* stream, ShadingSource* source) {
  *stream = {};
  stream->type = kObjFile;
  stream->v.stream = fpColourInfo(*in).patternStream;
  source->toPage = node && node->kind == kVisPath ? fpVisPath(node)->ctm : FPMatrix{1, 0, 0, 1, 0, 0};
  source->dict = fpColourInfo(*in).patternDict;
  source->data = fpColourInfo(*in).patternStream ? stream : nullptr;
  source->flat = 0;
}

// The shading of `in` as the fill of `node`: painted pixel by pixel, or
// while the page is prepared, expanded behind the path.
int shadingSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode) {
  // A shading that cannot be read is passed over with this colour: the
  // caller's own may hold whatever its stack held before.
  *out = *fpColourGetBlack();
  ShadingSource source = {};
  FPObj stream;
  int rc = 0;
  if (in->space == kSpaceShade) {
    shadingOperatorSource(in, node, &stream, &source);
  } else {
    rc = shadingPatternSource(context, fpColourInfo(*in).patternDict, node, &source);
  }
  if (rc) return rc;
  if (mode == kPaintModePrepare) return shadingExpand(context, &source, in, out, box, node);
  return shadingPaintSelect(context, source.dict, source.data, &source.toPage, node, out);
}

// Whether a paint's failure is passed over with a trace line: one damaged
// paint never costs the rest of the page. Running out of memory and a
// cancel still end the render.
bool passOver(int rc) {
  if (rc == 0 || rc == kErrOutOfMemory || rc == kErrUserCancel) return false;
  trvTrace("Pattern not drawn: %s\n", trvGetErrorMsg());
  trvClearError();
  return true;
}

// A tiling pattern that cannot be read paints flat grey.
int settle(int rc, FPColour* out) {
  if (!passOver(rc)) return rc;
  *out = greyColour(kSpaceDeviceRGB, 0.7f);
  return 0;
}

// A shading that cannot be read paints nothing, as its writers do where a
// shading does not reach.
int settleShading(RendStruct* context, int rc) {
  if (!passOver(rc)) return rc;
  return shadingPaintNothing(context);
}

}  // namespace

int patternSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode) {
  // Into a glyph's slot only coverage counts; a glyph procedure drawn
  // straight into the band paints its patterns as any content does.
  if (context->glyphOutlineMode && context->slotTarget) {
    *out = greyColour(kSpaceDeviceGray, 0);
    return 0;
  }
  // Text and other nodes that are no path take one colour of a shading pattern.
  const bool onPath = node && node->kind == kVisPath;
  if (in->space != kSpaceShade && patternIsShading(in) && !onPath) return patternStrokeColour(context, out, in, node);
  if (patternIsShading(in)) {
    const int rc = shadingSelect(context, out, in, box, node, mode);
    return mode == kPaintModePrepare ? settle(rc, out) : settleShading(context, rc);
  }
  switch (patternType(fpColourInfo(*in).patternDict)) {
    case kTilingPattern:
      if (mode == kPaintModePrepare) return 0;  // cells are drawn when a fill needs them
      if (context->cellTarget) {
        // A cell is drawn into the cell record that the pattern would be
        // read from: a pattern inside a pattern cell (or a pattern whose
        // cell uses itself) paints flat instead.
        trvTrace("tiling pattern inside a pattern cell\n");
        break;
      }
      if (int rc = tilingPatternRender(context, out, in, node)) return settle(rc, out);
      context->tilingPaint = 1;
      return 0;
    case 0: trvTrace("invalid pattern: no pattern type in dict\n"); break;
    default: trvTrace("unsupported pattern type\n"); break;
  }
  *out = greyColour(kSpaceDeviceRGB, 0.7f);
  return 0;
}

int patternStrokeColour(RendStruct* context, FPColour* out, FPColour* in, VisObj* node) {
  // A path's stroke is painted by its shading as a fill is.
  const bool shading = patternType(fpColourInfo(*in).patternDict) == kShadingPattern;
  if (shading && node && node->kind == kVisPath && !(context->glyphOutlineMode && context->slotTarget))
    return settleShading(context, shadingSelect(context, out, in, nullptr, node, kPaintModeStroke));
  if (shading && shadingEndColour(context, fpColourInfo(*in).patternDict, node, out)) return 0;
  trvClearError();
  *out = greyColour(kSpaceDeviceRGB, 0.7f);
  return 0;
}

bool patternIsShading(const FPColour* colour) {
  if (!fpColourInfo(*colour).patternDict) return false;
  return colour->space == kSpaceShade || (colour->space == kSpacePattern && patternType(fpColourInfo(*colour).patternDict) == kShadingPattern);
}
