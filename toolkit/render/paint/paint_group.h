#pragma once
// Transparency groups: a form whose /Group is /S /Transparency, drawn with
// an alpha below 1, a blend mode other than Normal or a soft mask, is drawn
// as one paint. Its members are drawn into the band with their own
// transparency only, while the group keeps the band's pixels as it first
// touched them and its own alpha of every pixel; at its end the group's
// colour is put back over what it found with the group's alpha, blend mode
// and mask. Forms without such transparency are drawn member by member.
#include "doc/content/extgstate_alpha.h"
#include "render/context/rend_struct.h"

// At a FormStart: starts the form's group when it needs one. Where one
// cannot be had (no memory, one-bit bands, drawing into a soft mask, a
// pattern cell or a glyph) the members are drawn one by one with the
// transparency around them (a trace tells when memory lacked). Nesting is
// bounded by the form depth limit of the content.
void renderGroupBegin(RendStruct* context, VisObj* start);

// At a band's start: a page that uses blend modes is drawn as an isolated
// group of its own (never composited: it lies on the white paper), so that
// where nothing was painted yet a blend mode paints as Normal would.
void renderGroupBeginPage(RendStruct* context, const VisObj* list);

// At a FormEnd: composites the group its form started, if any.
void renderGroupEnd(RendStruct* context, const VisObj* end);

// The FormStart of the innermost group being drawn, or null.
inline const VisObj* renderGroupCurrent(const RendStruct* context) {
  const RenderAlpha& alpha = context->alpha;
  return alpha.groupCount > 0 ? alpha.groups[alpha.groupCount - 1].start : nullptr;
}

// The first time a paint inside a group touches band pixel `pixel` (column,
// row), holding `bandPixel`: keeps the group's alpha there as the paint
// found it (alpha.shapeBefore) and, for every group that had not painted
// it yet, the pixel as that group's backdrop.
void renderGroupKeep(RendStruct* context, int64_t pixel, int column, int row, const uint8_t* bandPixel);

// Blends the opaque paint pixel `paint` (band pixel `pixel`) over `old`, the
// band as the paint found it, in `mode`, then mixes it with `old` by alpha
// `a`. Inside a group the group's alpha grows by `a` (from `before`, its
// alpha before the paint), and the mode blends with what the groups down to
// the innermost isolated one hold there, where they hold anything.
void renderGroupBlend(RendStruct* context, int64_t pixel, uint8_t before, const uint8_t* old, uint8_t* paint,
                      VisBlendMode mode, float a);

// Frees the groups left open (a walk stopped at a band's end).
void renderGroupFreeAll(RendStruct* context);
