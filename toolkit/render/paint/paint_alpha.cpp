#include "render/paint/paint_alpha.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/path_op.h"
#include "doc/content/extgstate_alpha.h"
#include "doc/content/vis_obj.h"
#include "render/paint/paint_blend.h"
#include "render/paint/paint_group.h"
#include "render/paint/paint_soft_mask.h"

namespace {

int64_t bandPixels(const RendStruct* context) { return int64_t{context->outWidth} * context->bandRows; }

// Bytes a pixel of the band; 0 for one-bit bands.
int pixelBytes(const RendStruct* context) { return context->device.bitsPerPixel / 8; }

// The backdrop and touched buffers of the band, made on first use.
bool haveBuffers(RendStruct* context) {
  RenderAlpha& alpha = context->alpha;
  if (alpha.backdrop) return true;
  const int64_t pixels = bandPixels(context);
  const int64_t bytes = pixels * std::max(pixelBytes(context), 1);
  alpha.backdrop = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(std::max<int64_t>(bytes, 1)), "blend backdrop"));
  alpha.touched = alpha.backdrop ? static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(std::max<int64_t>(pixels, 1)), "blend touched")) : nullptr;
  if (!alpha.touched) {
    std::free(alpha.backdrop);
    alpha.backdrop = nullptr;
    trvTrace("transparency drawn opaquely: no memory for the band's backdrop\n");
    trvClearError();
    return false;
  }
  std::memset(alpha.touched, 0, static_cast<std::size_t>(std::max<int64_t>(pixels, 1)));
  alpha.generation = 0;
  return true;
}

// A new paint: no pixel's backdrop is kept for it yet.
void startPaint(RendStruct* context) {
  RenderAlpha& alpha = context->alpha;
  if (++alpha.generation == 0) {
    std::memset(alpha.touched, 0, static_cast<std::size_t>(bandPixels(context)));
    alpha.generation = 1;
  }
}

bool bitAt(const uint8_t* row, int column) { return (row[column / 8] >> (7 - column % 8)) & 1; }

void putBit(uint8_t* row, int column, bool on) {
  const auto mask = static_cast<uint8_t>(0x80 >> (column % 8));
  row[column / 8] = on ? (row[column / 8] | mask) : (row[column / 8] & ~mask);
}

// The run's pixels that lie in the band: false when none do.
bool clampRun(const RendStruct* context, int* column, int row, int* count) {
  if (row < 0 || row >= context->bandRows) return false;
  if (*column < 0) {
    *count += *column;
    *column = 0;
  }
  *count = std::min(*count, context->outWidth - *column);
  return *count > 0;
}

// The node whose transparency a paint takes: the shaded path for the steps
// its shading was expanded into (clipped by it), else the node itself.
VisObj* paintOwner(VisObj* node) {
  VisObj* parent = node ? node->clipParent : nullptr;
  const bool step = parent && parent->kind == kVisPath && fpVisPath(parent)->paintCode >= kPaintGradientFillStroke &&
                    fpVisPath(parent)->paintCode <= kPaintGradientEOFill;
  return step ? parent : node;
}

// A one-bit pixel (on: white) blended as grey.
bool blendedBit(const RendStruct* context, bool backdrop, bool paint) {
  const uint8_t old = backdrop ? 255 : 0;
  uint8_t grey = paint ? 255 : 0;
  renderBlendPixel(static_cast<VisBlendMode>(context->alpha.blendMode), context->device, &old, &grey);
  return grey > 127;
}

}  // namespace

void renderAlphaSelect(RendStruct* context, VisObj* node, int stroke) {
  if (context->cellTarget || context->slotTarget || context->type3Depth > 0) return;
  RenderAlpha& alpha = context->alpha;
  VisObj* owner = paintOwner(node);
  const VisObj* group = renderGroupCurrent(context);
  alpha.current = fpVisConstantAlpha(owner, stroke, group);
  alpha.maskInUse = renderSoftMaskSelect(context, owner);
  alpha.blendMode = fpVisBlendMode(owner, group);
  // Inside a group every paint is followed, for the group's alpha.
  const bool blends = alpha.current < kRenderOpaqueAlpha || alpha.maskInUse || alpha.blendMode != kBlendNormal ||
                      alpha.groupCount > 0;
  alpha.active = blends && context->band && haveBuffers(context);
  // The steps of a shading overlap one another (bands stroked at their
  // edges, radial circles inside one another): together they are one paint.
  const bool sameShading = owner != node && owner == alpha.owner;
  if (alpha.active && !sameShading) startPaint(context);
  alpha.owner = owner;
}

void renderAlphaSave(RendStruct* context, int column, int row, int count) {
  if (!clampRun(context, &column, row, &count)) return;
  RenderAlpha& alpha = context->alpha;
  const int bytes = pixelBytes(context);
  const int64_t first = int64_t{row} * context->outWidth + column;
  const uint8_t* bandRow = context->band + row * context->rowBytes;
  const bool grouped = alpha.groupCount > 0;
  for (int i = 0; i < count; ++i) {
    if (alpha.touched[first + i] == alpha.generation) continue;
    alpha.touched[first + i] = alpha.generation;
    if (grouped) renderGroupKeep(context, first + i, column + i, row, bandRow + int64_t{column + i} * bytes);
    if (bytes == 0)
      alpha.backdrop[first + i] = bitAt(bandRow, column + i);
    else
      std::memcpy(alpha.backdrop + (first + i) * bytes, bandRow + int64_t{column + i} * bytes, static_cast<std::size_t>(bytes));
  }
}

void renderAlphaBlend(RendStruct* context, int column, int row, int count) {
  if (!clampRun(context, &column, row, &count)) return;
  const RenderAlpha& alpha = context->alpha;
  const int bytes = pixelBytes(context);
  const int64_t first = int64_t{row} * context->outWidth + column;
  uint8_t* bandRow = context->band + row * context->rowBytes;
  for (int i = 0; i < count; ++i) {
    const float a = alpha.current * (alpha.maskInUse ? alpha.mask[first + i] / 255.0f : 1.0f);
    if (bytes == 0) {
      // One bit a pixel: the blend of white or black, shown where the paint covers at least half.
      const bool old = alpha.backdrop[first + i];
      putBit(bandRow, column + i, a < 0.5f ? old : blendedBit(context, old, bitAt(bandRow, column + i)));
      continue;
    }
    uint8_t* p = bandRow + int64_t{column + i} * bytes;
    const uint8_t* old = alpha.backdrop + (first + i) * bytes;
    const uint8_t before = alpha.groupCount > 0 ? alpha.shapeBefore[first + i] : 0;
    renderGroupBlend(context, first + i, before, old, p, static_cast<VisBlendMode>(alpha.blendMode), a);
  }
}

void renderAlphaFree(RendStruct* context) {
  RenderAlpha& alpha = context->alpha;
  std::free(alpha.backdrop);
  std::free(alpha.touched);
  std::free(alpha.mask);
  std::free(alpha.shapeBefore);
  renderGroupFreeAll(context);
  alpha = RenderAlpha{};
}
