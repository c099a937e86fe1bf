/*
 * Copies the glyph fields of the render context on construction and writes them back on
 * destruction, so a nested text draw can change them and still leave the outer values in place.
 */
#include "render/glyph/glyph_state.h"

GlyphStateScope::GlyphStateScope(RendStruct* context)
    : context_(context),
      oversampling_(context->device.oversampling),
      outline_(context->glyphOutlineMode),
      uncached_(context->uncachedGlyph),
      type3_(context->type3Glyph),
      centre_(context->centreGlyph),
      smoothing_(context->smoothingOn),
      originX_(context->glyphOriginX),
      originY_(context->glyphOriginY),
      slot_(context->currentSlot),
      program_(context->glyphProgram) {}

GlyphStateScope::~GlyphStateScope() {
  // The context is held by pointer only, so it must outlive the scope.
  RendStruct* c = context_;
  c->device.oversampling = oversampling_;
  c->glyphOutlineMode = outline_, c->uncachedGlyph = uncached_, c->type3Glyph = type3_, c->centreGlyph = centre_;
  c->smoothingOn = smoothing_;
  c->glyphOriginX = originX_, c->glyphOriginY = originY_;
  c->currentSlot = slot_;
  c->glyphProgram = program_;
}
