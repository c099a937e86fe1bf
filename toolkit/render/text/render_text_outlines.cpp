// Glyphs drawn from the toolkit's own outlines and from Type 3 glyph
// procedures: through the glyph cache for filled text, else straight into
// the band.
#include <cmath>
#include <cstdlib>

#include "core/base/error_status.h"
#include "doc/content/text_glyph_path.h"
#include "doc/content/text_node.h"
#include "fonts/font/font.h"
#include "render/glyph/glyph_blit.h"
#include "render/glyph/glyph_cache.h"
#include "render/glyph/glyph_slot.h"
#include "render/glyph/glyph_state.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_path_op.h"
#include "render/paint/type3_glyph.h"
#include "render/text/render_text.h"
#include "render/text/text_draw.h"

namespace {

// The glyph state a text node sets up, put back when it is done, and the
// glyph outline it draws with.
class TextGlyphScope {
 public:
  explicit TextGlyphScope(RendStruct* context) : state_(context) {}
  ~TextGlyphScope() {
    if (outline) {
      fpGlyphPathReset(outline);
      std::free(outline);
    }
  }
  TextGlyphScope(const TextGlyphScope&) = delete;
  TextGlyphScope& operator=(const TextGlyphScope&) = delete;

  GlyphOutline* outline = nullptr;

 private:
  GlyphStateScope state_;
};

struct OutlineDraw {
  RendStruct* context;
  VisObj* node;
  FPFont* font;
  RawFont* program;
  GlyphOutline* outline;
  const FPCharString* chars;
  FPColour fill, stroke;
  bool fills, strokes;
};

bool isType3(const RawFont* program) { return program->kind == kRawFontType3; }

bool drawable(const FPCharEntry& entry) {
  return entry.code != kDeletedCharCode && !fpTextBBoxIsUnset(&entry) && !renderCharUnplaced(&entry);
}

void markMissing(OutlineDraw* draw, const FPCharEntry& entry) {
  if (!renderMarksEmptyGlyph(draw->node, entry.code)) return;
  const FPPoint start = {entry.x0, entry.y0};
  renderMarkerDot(draw->context, draw->node, &start);
}

// Upright horizontal text, whose substitute glyphs are centred between
// their start and the next one's; vertical text is placed by its origins.
bool uprightText(const VisObj* node) {
  const VisText* text = fpVisText(node);
  const FPMatrix& m = text->textMatrix;
  return std::fabs(m.b) <= 0.0001f && std::fabs(m.c) <= 0.0001f && !(text->font && text->font->vertical);
}

// The glyph outline of `code` as a path node, or null (no outline, or a
// glyph that cannot be made: the error status says which).
VisObj* glyphPath(OutlineDraw* draw, int code) {
  fpGlyphPathReset(draw->outline);
  trvClearError();
  return fpGlyphPathBuild(draw->context->page->doc, draw->node, draw->program, draw->outline, code,
                          draw->font->encodingKind);
}

// Makes the glyph of a new slot: its outline drawn into the slot and, for
// smoothed text, reduced to coverage. False when the glyph cannot be made.
bool makeSlot(OutlineDraw* draw, int code, GlyphSlot* slot) {
  RendStruct* context = draw->context;
  VisObj* path = glyphPath(draw, code);
  if (!path) {
    if (trvGetError()) return false;
    slot->empty = 1;
    fpFontAddSpaceCode(draw->font, code);
    return true;
  }
  if (renderPathOp(context, draw->node, draw->font, path, 1) != 0) return false;
  if (!slot->bitmap) slot->empty = 1;
  if (context->smoothingOn && context->device.bitsPerPixel != 1 && slot->bitmap) {
    if (glyphReduce2x2(slot) != 0) return false;
    std::free(slot->bitmap);
    slot->bitmap = nullptr;
  }
  return true;
}

int cachedOutlineGlyphs(OutlineDraw* draw) {
  RendStruct* context = draw->context;
  FontLookup* lookup = context->fontLookup;
  for (int32_t i = 0; i < draw->chars->count; ++i) {
    const FPCharEntry& entry = draw->chars->entries[i];
    if (!drawable(entry)) continue;
    bool isNew = false;
    const int index = glyphCacheSlotFor(lookup, entry.code, &isNew);
    if (index < 0) return trvGetError();
    GlyphSlot* slot = glyphCacheSlot(lookup->current, index);
    context->currentSlot = static_cast<int16_t>(index);
    if (isNew && !makeSlot(draw, entry.code, slot)) {
      glyphCacheForget(lookup, entry.code);
      trvClearError();
      markMissing(draw, entry);
      continue;
    }
    if (slot->empty) {
      markMissing(draw, entry);
      continue;
    }
    renderGlyphOrigin(context, draw->node, draw->program, entry, slot);
    glyphBlit(context, slot, &draw->fill);
  }
  return 0;
}

int type3Glyphs(OutlineDraw* draw, bool cached) {
  RendStruct* context = draw->context;
  context->type3Glyph = 1;
  for (int32_t i = 0; i < draw->chars->count; ++i) {
    const FPCharEntry& entry = draw->chars->entries[i];
    if (!drawable(entry)) continue;
    if (cached && context->fontLookup->current->count > kGlyphSlotCount - 1) {
      context->fontLookup->glyphTotal -= context->fontLookup->current->count;
      glyphCacheFlush(context->fontLookup->current);
    }
    context->glyphOriginX = entry.x0 * context->xScale;
    context->glyphOriginY = entry.y0 * context->yScale;
    const FPColour& colour = draw->fills ? draw->fill : draw->stroke;
    if (int rc = type3ShowGlyph(context, draw->node, draw->font, &entry, cached, &colour)) return rc;
  }
  return 0;
}

// Each glyph's outline drawn as a path at its origin, without the cache.
int uncachedOutlineGlyphs(OutlineDraw* draw) {
  RendStruct* context = draw->context;
  context->uncachedGlyph = 1;
  const bool centre = draw->program->substitute && uprightText(draw->node);
  for (int32_t i = 0; i < draw->chars->count; ++i) {
    const FPCharEntry& entry = draw->chars->entries[i];
    if (!drawable(entry)) continue;
    VisObj* path = glyphPath(draw, entry.code);
    if (!path) {
      trvClearError();
      markMissing(draw, entry);
      continue;
    }
    context->glyphOriginY = entry.y0 * context->yScale;
    context->glyphOriginX = entry.x0 * context->xScale;
    // A substitute's glyph is centred on its character's own width.
    context->centreGlyph = centre;
    if (centre) context->glyphOriginX = (entry.x0 + entry.x1) / 2 * context->xScale;
    if (int rc = renderPathOp(context, draw->node, draw->font, path, 1)) {
      if (rc != kErrNotAvailable) return rc;
      trvClearError();
    }
  }
  return 0;
}

bool drawsCached(const OutlineDraw& draw) {
  const RendStruct* context = draw.context;
  return !context->cellTarget && draw.fills && !draw.strokes && (!isType3(draw.program) || uprightText(draw.node)) &&
         renderTextDevicePixels(context, draw.node) <= kTextMaxCachedPixels &&
         !(isType3(draw.program) && context->type3Depth > 0);
}

}  // namespace

int renderTextOutlines(RendStruct* context, VisObj* node, const FPQuad* quad, FPFont* font, RawFont* program,
                       const FPCharString* chars) {
  const bool type3 = program && isType3(program);
  if (!context->cellTarget && !type3 && !renderRunVisible(context, quad)) return 0;
  if (!program) return renderHollowBoxes(context, node, chars);
  OutlineDraw draw = {context, node, font, program, nullptr, chars, {}, {}, false, false};
  if (int rc = renderTextPaints(context, node, &draw.fill, &draw.stroke, &draw.fills, &draw.strokes)) {
    if (rc == kErrNotAvailable) return rc;
    trvClearError();
    return 0;
  }
  if (!draw.fills && !draw.strokes) return 0;
  TextGlyphScope scope(context);
  scope.outline = draw.outline = glyphCacheStart(context->page->doc, context);
  if (!draw.outline) return trvGetError();
  context->glyphProgram = program;
  const bool cached = drawsCached(draw);
  context->smoothingOn = cached && renderTextSmoothing(context, node, type3);
  if (!context->smoothingOn) context->device.oversampling = 1.0f;
  if (!cached) return type3 ? type3Glyphs(&draw, false) : uncachedOutlineGlyphs(&draw);
  context->uncachedGlyph = 0;
  if (!glyphCacheSelectFont(context, font, node, program, kGlyphFromOutlines)) return trvGetError();
  int rc;
  {
    StoredFontPin pin(context->fontLookup->current);
    rc = type3 ? type3Glyphs(&draw, true) : cachedOutlineGlyphs(&draw);
  }
  glyphCacheTrim(context);
  return rc;
}
