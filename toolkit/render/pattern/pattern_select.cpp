#include "render/pattern/pattern_select.h"

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/matrix.h"
#include "core/objects/dict_find.h"
#include "core/objects/matrix_object.h"
#include "render/paint/paint_select.h"
#include "render/pattern/shading_expand.h"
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

// A shading pattern's colour at t1, read as its expansion reads it.
bool shadingEndColour(RendStruct* context, FPDict* pattern, FPColour* out) {
  FPDict* dict = shadingPatternDict(pattern);
  const FPMatrix identity = {1, 0, 0, 1, 0, 0};
  ShadingRecord record;
  if (!dict || shadingRead(context, dict, &identity, &record)) return false;
  if (record.shadingType != kShadingAxial && record.shadingType != kShadingRadial) return false;
  return shadingStepColour(&record, record.t1, out) == 0;
}

// A pattern or shading that cannot be read paints flat grey, with a trace
// line: one damaged paint never costs the rest of the page. Running out of
// memory and a cancel still end the render.
int settle(int rc, FPColour* out) {
  if (rc == 0 || rc == kErrOutOfMemory || rc == kErrUserCancel) return rc;
  trvTrace("Pattern not drawn: %s\n", trvGetErrorMsg());
  trvClearError();
  *out = greyColour(kSpaceDeviceRGB, 0.7f);
  return 0;
}

}  // namespace

int patternSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode) {
  // Into a glyph's slot only coverage counts; a glyph procedure drawn
  // straight into the band paints its patterns as any content does.
  if (context->glyphOutlineMode && context->slotTarget) {
    *out = greyColour(kSpaceDeviceGray, 0);
    return 0;
  }
  if (in->space == kSpaceShade) {
    const FPMatrix ctm = node && node->kind == kVisPath ? fpVisPath(node)->ctm : FPMatrix{1, 0, 0, 1, 0, 0};
    return settle(shadingExpand(&ctm, context, out, in, box, node, mode), out);
  }
  switch (patternType(in->patternDict)) {
    case kShadingPattern:
      // Text and other nodes that are no path take one colour of the shading.
      if (!node || node->kind != kVisPath) return patternStrokeColour(context, out, in, node);
      return settle(shadingPatternExpand(in, context, out, box, node, mode), out);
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

int patternStrokeColour(RendStruct* context, FPColour* out, FPColour* in, VisObj*) {
  if (patternType(in->patternDict) == kShadingPattern && shadingEndColour(context, in->patternDict, out)) return 0;
  trvClearError();
  *out = greyColour(kSpaceDeviceRGB, 0.7f);
  return 0;
}
