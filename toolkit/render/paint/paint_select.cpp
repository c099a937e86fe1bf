/*
 * Turns a node's colour into the paint the device's writers use. A pattern is first resolved to a
 * plain colour, which is reduced to a device colour and converted to the device's model; the
 * writers and the transparency are chosen on the way. The flags tilingPaint and shadingPaint link
 * the pattern set-up to the choice of writers, so their clearing, the set-up and the choice must
 * stay in this order.
 */
#include "render/paint/paint_select.h"

#include "doc/colour/colour_families.h"
#include "doc/colour/colour_space.h"
#include "render/ops/render_clip.h"
#include "render/paint/paint_alpha.h"
#include "render/pattern/pattern_select.h"
#include "render/pattern/shading_paint.h"

namespace {

// A pattern space without a pattern dictionary counts as a plain colour.
bool isPatternPaint(const FPColour* colour) {
  return (colour->space == kSpacePattern || colour->space == kSpaceShade) && fpColourInfo(*colour).patternDict;
}

}  // namespace

int paintSelectStrokePattern(RendStruct* context, FPColour* out, FPColour* in, VisObj* node) {
  if (!isPatternPaint(in)) {
    *out = *in;
    return 0;
  }
  return patternStrokeColour(context, out, in, node);
}

int paintSelectRaw(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode) {
  // A pattern paint leaves a plain colour for the path itself: a stroke's
  // stand-in colour, or the colour a shading's fill stands for.
  FPColour plain = *fpColourGetBlack();
  // A flag left from the paint before would give a plain colour the pattern or shading writers.
  context->tilingPaint = 0;
  context->shadingPaint = 0;
  if (mode == kPaintModeStroke) {
    if (int rc = paintSelectStrokePattern(context, &plain, in, node)) return rc;
    in = &plain;
  } else if (isPatternPaint(in)) {
    if (int rc = patternSelect(context, &plain, in, box, node, mode)) return rc;
    in = &plain;
  }
  FPColour device = *fpColourGetBlack();
  if (int rc = fpColourToDevice(context->page, &device, in)) return rc;
  if (context->tilingPaint) {
    renderUsePatternWriters(context);
  } else if (context->shadingPaint) {
    shadingPaintUseWriters(context);
  } else {
    renderUseDeviceWriters(context);
  }
  switch (context->device.code) {
    case kDeviceRGB:
    case kDeviceRGB32:
    case kDeviceMemory: fpColourToRGB(out, &device); break;
    case kDeviceGrey: fpColourToGray(out, &device); break;
    case kDeviceCMYK: fpColourToCMYK(out, &device); break;
    // Other devices take the colour as fpColourToDevice left it.
    default: *out = device; break;
  }
  out->coverage = 0;
  // A sample skips this, so the alpha chosen for the whole image stays in force.
  if (mode != kPaintModeSample) renderAlphaSelect(context, node, mode == kPaintModeStroke);
  return 0;
}

int paintSelect(RendStruct* context, FPColour* out, FPColour* in, const FPRect* box, VisObj* node, int mode) {
  if (int rc = paintSelectRaw(context, out, in, box, node, mode)) return rc;
  // Bounded by the array as well as by the count. Nothing is rounded: 0.5 becomes 127.5.
  for (int i = 0; i < out->count && i < kColourMaxComponents; ++i) out->comps[i] *= 255;
  return 0;
}

int paintSelectPatternOnly(RendStruct* context, FPColour* in, const FPRect* box, VisObj* node) {
  FPColour plain;
  return isPatternPaint(in) ? patternSelect(context, &plain, in, box, node, kPaintModePrepare) : 0;
}
