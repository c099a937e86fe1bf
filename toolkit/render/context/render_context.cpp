/*
 * Makes, fills and releases the context that one render works on. renderNewContext returns it
 * zeroed, renderSetup fills it from the request once the device is selected, and renderFreeContext
 * takes it apart. Setup stops at the first failed allocation and leaves what it made in the
 * context, so the caller still has to release it.
 */
#include "render/context/render_context.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_settings.h"
#include "render/context/render_band.h"
#include "render/context/render_walker.h"
#include "render/glyph/glyph_cache.h"
#include "render/image/image_store.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_image_op.h"
#include "render/ops/render_path_op.h"
#include "render/ops/render_poly.h"
#include "render/ops/render_state.h"
#include "render/ops/render_undrawn.h"
#include "render/pattern/pattern_cells.h"
#include "render/pattern/shading_paint.h"
#include "render/text/render_text.h"
#include "render/raster/raster_scratch.h"

namespace {

constexpr std::size_t kRenderChainBlock = 4096;

// The operations that renderSetup copies into the context; slots not named here are null.
const RenderOps kFileRenderOps = {
    .beginBand = renderBeginBand,
    .text = renderTextOp,
    .path = renderPathOp,
    .saveState = renderSaveState,
    .restoreState = renderRestoreState,
    .image = renderImageOp,
    .drawPoly = drawPoly,
    .fillPoly = fillPoly,
    .endBand = renderEndBand,
};

// The absolute value of the truncated size; anything that is not a finite
// number counts as 0 (the render then fails for a zero size).
float requestedSize(float size) {
  // For example, -612.7 gives 612, while 0.9 gives 0.
  if (!std::isfinite(size)) return 0;
  return std::fabs(std::trunc(size));
}

}  // namespace

RendStruct* renderNewContext(const char* tag) {
  auto* context = static_cast<RendStruct*>(trvMalloc(sizeof(RendStruct), tag));
  // Later steps rely on the zeros: a null ditherRow is allocated on first use, and an xScale of 0
  // makes band 1 compute the scales.
  if (context) std::memset(static_cast<void*>(context), 0, sizeof *context);
  return context;
}

int renderSetup(RendStruct* context, const RenderRequest* request) {
  renderUseDeviceWriters(context);
  context->ops = kFileRenderOps;
  context->fontLookup = renderDocFontLookup(request->document);
  // A request's folder becomes the engine's; without one the engine's serves.
  if (request->fontsFolder && request->fontsFolder[0]) fpSetBuiltInFontDir(request->fontsFolder);
  context->fontsFolder = fpGetBuiltInFontDir();
  // Only the pointer is kept, and band 1 reads through it, so the request's area must live at
  // least until then.
  context->area = request->area;
  context->requestedWidth = requestedSize(request->width);
  context->requestedHeight = requestedSize(request->height);
  context->bandNumber = 1;
  context->points = trvBufferCreate();
  if (!context->points) return trvGetError();
  context->chain = trvChainCreate(kRenderChainBlock);
  if (!context->chain) return trvGetError();
  context->defaultColours[0] = context->defaultColours[1] = *fpGetDefaultColour();
  // Only the first copy is rescaled, from 0..1 to 0..255; the second keeps the engine's own
  // components.
  if (context->defaultColours[0].space == kSpaceDeviceRGB) {
    for (int i = 0; i < 3; ++i) context->defaultColours[0].comps[i] *= 255;
  }
  context->showClipOutlines = request->showClipOutlines;
  renderFreeStateStack(context);
  return renderUndrawnCreate(context);
}

void renderFreeContext(RendStruct* context, Render* walker) {
  // The walker is released even when there is no context, so a render that failed early can pass
  // null for the context.
  renderFree(walker);
  if (!context) return;
  renderFreeBandMemory(context);
  trvBufferFree(context->points);
  renderScratchFree(context);
  trvChainFree(context->chain);
  std::free(context->ditherRow);
  std::free(context->sinkRow);
  std::free(context->contourEnds);
  renderUndrawnFree(context);
  imageStoreFree(context);
  renderCellsFree(context);
  shadingPaintFree(context);
  // Last, since the helpers above reach what they free through the context.
  std::free(context);
}
