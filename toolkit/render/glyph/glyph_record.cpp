/*
 * Prepares a path state record for a glyph outline, giving it the matrix, scale and pen that take
 * glyph coordinates to device space.
 */
#include "render/glyph/glyph_record.h"

#include "doc/content/vis_obj.h"
#include "render/glyph/glyph_cache.h"

void renderPathRecordSetup(RendStruct* context, const VisObj* textNode, FPFont* font, PathRasterState* state) {
  state->glyphScale = 1;
  if (!context->glyphOutlineMode || !textNode || !font) return;
  const FontLookup* lookup = context->fontLookup;
  // Uncached and Type 3 glyphs work out their own matrix, since the current stored font may belong
  // to other text.
  if (!context->uncachedGlyph && !context->type3Glyph && lookup && lookup->current)
    state->glyphMatrix = lookup->current->matrix;
  else
    glyphCacheMatrix(font, context->glyphProgram, &fpVisText(textNode)->textMatrix, &state->glyphMatrix);
  state->glyphScale = context->device.oversampling;
  state->relative = !context->glyphProgram || context->glyphProgram->kind != kRawFontUniFont;
  state->pen = {0, 0};
}
