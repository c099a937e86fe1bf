#include "render/paint/paint_group.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/objects/dict_find.h"
#include "doc/content/vis_obj.h"
#include "render/paint/paint_alpha.h"
#include "render/paint/paint_blend.h"
#include "render/paint/paint_soft_mask.h"

namespace {

// Bytes of a pixel: groups are drawn on bands of whole bytes only.
constexpr int kMaxPixelBytes = 8;

int pixelBytes(const RendStruct* context) { return context->device.bitsPerPixel / 8; }

RenderGroup* innermost(RendStruct* context) {
  RenderAlpha& alpha = context->alpha;
  return alpha.groupCount > 0 ? &alpha.groups[alpha.groupCount - 1] : nullptr;
}

FPDict* groupDict(const VisObj* start) {
  FPStream* stream = fpVisForm(const_cast<VisObj*>(start))->formStream;
  FPDict* group = stream ? fpDictFindDict(stream->dict, "Group") : nullptr;
  const FPName* kind = group ? fpDictFindName(group, "S") : nullptr;
  return kind && std::strcmp(kind->text, "Transparency") == 0 ? group : nullptr;
}

// Bands a group can be drawn on: the page's own band of whole-byte pixels.
bool canDrawGroup(const RendStruct* context) {
  return context->band && !context->cellTarget && !context->slotTarget && context->type3Depth == 0 &&
         !context->drawingIntoClipMap && pixelBytes(context) > 0 &&
         context->alpha.groupCount < kFormResourcesDepth;
}

// The form is drawn with transparency that must apply to it whole.
bool transparentWhere(const VisObj* start, const VisObj* outer) {
  return fpVisConstantAlpha(start, 0, outer) < kRenderOpaqueAlpha || fpVisBlendMode(start, outer) != kBlendNormal ||
         fpVisSoftMask(start, outer);
}

// The group's own colour at a pixel: what it left there with the part its
// backdrop (`below`) takes at group alpha `alpha` (above 0) taken out.
void groupColour(const uint8_t* below, const uint8_t* left, float alpha, int bytes, uint8_t* colour) {
  const float share = 1 / alpha;
  for (int k = 0; k < bytes; ++k)
    colour[k] = static_cast<uint8_t>(std::clamp(std::lround(below[k] + (left[k] - below[k]) * share), 0L, 255L));
}

// A blend inside groups: with what the groups down to the innermost
// isolated one (the page's) hold at the pixel, weighted by their alpha
// there (over none of it the paint stays as it is). Without an isolated
// group the band is the backdrop.
void blendInGroups(const RendStruct* context, int64_t pixel, uint8_t before, const uint8_t* old, uint8_t* paint,
                   VisBlendMode mode) {
  const RenderAlpha& alpha = context->alpha;
  float clear = 1;  // the share of the isolated group's backdrop left showing
  int32_t i = alpha.groupCount - 1;
  for (; i >= 0; --i) {
    clear *= 1 - (i == alpha.groupCount - 1 ? before : alpha.groups[i].shape[pixel]) / 255.0f;
    if (alpha.groups[i].isolated) break;
  }
  if (i < 0) return renderBlendPixel(mode, context->device, old, paint);
  const float weight = 1 - clear;
  if (weight <= 0) return;
  const int bytes = pixelBytes(context);
  uint8_t own[kMaxPixelBytes] = {}, blended[kMaxPixelBytes] = {};
  groupColour(alpha.groups[i].backdrop + pixel * bytes, old, weight, bytes, own);
  std::memcpy(blended, paint, static_cast<std::size_t>(bytes));
  renderBlendPixel(mode, context->device, own, blended);
  for (int k = 0; k < bytes; ++k) paint[k] = static_cast<uint8_t>(std::lround(paint[k] + (blended[k] - paint[k]) * weight));
}

// The group's colour put over what it found, with its alpha, mode and mask.
void composite(RendStruct* context, const RenderGroup& group, float alpha, VisBlendMode mode, bool masked) {
  const int bytes = pixelBytes(context);
  const bool nested = context->alpha.groupCount > 0;
  for (int row = group.top; row < group.bottom; ++row) {
    uint8_t* bandRow = context->band + row * context->rowBytes;
    for (int column = group.left; column < group.right; ++column) {
      const int64_t pixel = int64_t{row} * context->outWidth + column;
      const uint8_t shape = group.shape[pixel];
      if (shape == 0) continue;
      uint8_t* p = bandRow + int64_t{column} * bytes;
      const uint8_t* below = group.backdrop + pixel * bytes;
      uint8_t colour[kMaxPixelBytes];
      groupColour(below, p, shape / 255.0f, bytes, colour);
      const float a = alpha * (shape / 255.0f) * (masked ? context->alpha.mask[pixel] / 255.0f : 1.0f);
      if (nested) renderGroupKeep(context, pixel, column, row, below);
      const uint8_t before = nested ? context->alpha.shapeBefore[pixel] : 0;
      renderGroupBlend(context, pixel, before, below, colour, mode, a);
      std::memcpy(p, colour, static_cast<std::size_t>(bytes));
    }
  }
}

void freeGroup(RenderGroup* group) {
  std::free(group->backdrop);
  std::free(group->shape);
  *group = RenderGroup{};
}

// A new innermost group with its band buffers; null (with a trace) when
// they cannot be had.
RenderGroup* pushGroup(RendStruct* context, const VisObj* start) {
  RenderAlpha& alpha = context->alpha;
  const auto pixels = static_cast<std::size_t>(std::max<int64_t>(int64_t{context->outWidth} * context->bandRows, 1));
  if (!alpha.shapeBefore) alpha.shapeBefore = static_cast<uint8_t*>(trvMalloc(pixels, "group alpha before"));
  RenderGroup group = {};
  group.start = start;
  group.backdrop = static_cast<uint8_t*>(trvMalloc(pixels * pixelBytes(context), "group backdrop"));
  group.shape = static_cast<uint8_t*>(trvMalloc(pixels, "group alpha"));
  if (!alpha.shapeBefore || !group.backdrop || !group.shape) {
    freeGroup(&group);
    trvTrace("transparency group drawn member by member: no memory for its band buffers\n");
    trvClearError();
    return nullptr;
  }
  std::memset(group.shape, 0, pixels);
  group.left = context->outWidth;
  group.top = context->bandRows;
  alpha.groups[alpha.groupCount] = group;
  return &alpha.groups[alpha.groupCount++];
}

}  // namespace

void renderGroupBegin(RendStruct* context, VisObj* start) {
  if (!canDrawGroup(context)) return;
  FPDict* dict = groupDict(start);
  if (!dict || !transparentWhere(start, renderGroupCurrent(context))) return;
  if (RenderGroup* group = pushGroup(context, start))
    group->isolated = static_cast<uint8_t>(fpDictBoolOr(dict, "I", 0) != 0);
}

void renderGroupBeginPage(RendStruct* context, const VisObj* list) {
  if (!canDrawGroup(context)) return;
  const VisObj* node = list;
  while (node && fpVisBlendMode(node) == kBlendNormal) node = node->next;
  if (!node) return;
  RenderGroup* page = pushGroup(context, nullptr);
  if (page) page->isolated = 1;
}

void renderGroupEnd(RendStruct* context, const VisObj* end) {
  RenderGroup* group = innermost(context);
  if (!group || group->start != end->formParent) return;
  RenderGroup done = *group;
  --context->alpha.groupCount;
  VisObj* start = const_cast<VisObj*>(done.start);
  const VisObj* outer = renderGroupCurrent(context);
  const bool masked = renderSoftMaskSelect(context, start);
  composite(context, done, fpVisConstantAlpha(start, 0, outer), fpVisBlendMode(start, outer), masked);
  freeGroup(&done);
}

void renderGroupKeep(RendStruct* context, int64_t pixel, int column, int row, const uint8_t* bandPixel) {
  // Every group that has not painted the pixel yet finds it as it is now.
  RenderAlpha& alpha = context->alpha;
  const int bytes = pixelBytes(context);
  for (int32_t i = 0; i < alpha.groupCount; ++i)
    if (alpha.groups[i].shape[pixel] == 0)
      std::memcpy(alpha.groups[i].backdrop + pixel * bytes, bandPixel, static_cast<std::size_t>(bytes));
  RenderGroup* group = innermost(context);
  alpha.shapeBefore[pixel] = group->shape[pixel];
  group->left = std::min(group->left, column);
  group->right = std::max(group->right, column + 1);
  group->top = std::min(group->top, row);
  group->bottom = std::max(group->bottom, row + 1);
}

void renderGroupBlend(RendStruct* context, int64_t pixel, uint8_t before, const uint8_t* old, uint8_t* paint,
                      VisBlendMode mode, float a) {
  RenderGroup* group = innermost(context);
  if (group && mode != kBlendNormal)
    blendInGroups(context, pixel, before, old, paint, mode);
  else
    renderBlendPixel(mode, context->device, old, paint);
  const int bytes = pixelBytes(context);
  for (int k = 0; k < bytes; ++k) paint[k] = static_cast<uint8_t>(std::lround(old[k] + (paint[k] - old[k]) * a));
  if (group) group->shape[pixel] = static_cast<uint8_t>(before + std::lround(a * (255 - before)));
}

void renderGroupFreeAll(RendStruct* context) {
  RenderAlpha& alpha = context->alpha;
  for (int32_t i = 0; i < alpha.groupCount; ++i) freeGroup(&alpha.groups[i]);
  alpha.groupCount = 0;
}
