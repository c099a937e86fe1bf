#pragma once
// Transparency of the paint being drawn: a constant alpha (the node's
// /ca or /CA) times the soft mask's coverage of each band pixel, blended
// over what the band already holds in the node's blend mode. The drawing entries
// save a pixel's backdrop the first time a paint touches it and blend the
// opaque paint with that backdrop after each write, so that pixels one
// paint draws twice (joins of a stroke) are blended once.
#include "render/context/rend_struct.h"

// Alphas this close to 1 paint opaquely: the blend could not change a byte.
constexpr float kRenderOpaqueAlpha = 1.0f - 0.5f / 255;

// Chooses the transparency of the node's fill (`stroke` 0) or stroke paint
// and starts a new paint; the steps a shading was expanded into take the
// shaded path's transparency and continue its paint. Inside pattern cells, glyph slots and Type 3
// glyph procedures the transparency of the paint around them stays. When
// the band's blend buffers cannot be had, the paint is drawn opaquely (with
// a trace). Inside a transparency group (paint_group.h) every paint is
// blended, so that the group learns its alpha, and takes only the
// transparency set inside the group.
void renderAlphaSelect(RendStruct* context, VisObj* node, int stroke);

// True when the drawing entries blend what they write into the band.
inline bool renderAlphaBlends(const RendStruct* context) {
  return context->alpha.active && !context->drawingIntoClipMap && !context->cellTarget && !context->slotTarget;
}

// Before a write of `count` band pixels from (column, row): keeps the
// backdrop of those the current paint has not touched yet.
void renderAlphaSave(RendStruct* context, int column, int row, int count);

// After the write: blends the written pixels with their backdrop.
void renderAlphaBlend(RendStruct* context, int column, int row, int count);

// Frees the band's blend buffers and soft mask (at every band's end).
void renderAlphaFree(RendStruct* context);
