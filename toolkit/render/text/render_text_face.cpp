// Glyphs drawn from a font's FreeType face: filled glyphs through the glyph
// cache, stroked ones rendered for each use.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "fonts/raster/face_render.h"
#include "render/glyph/glyph_blit.h"
#include "render/glyph/glyph_cache.h"
#include "render/glyph/glyph_slot.h"
#include "render/paint/paint_alpha.h"
#include "render/text/render_text.h"
#include "render/text/text_draw.h"

namespace {

// The face, sized for the node the first time a glyph must be rendered.
struct FaceDraw {
  RendStruct* context;
  VisObj* node;
  FPFont* font;
  FT_Face face;
  bool sized;
};

bool sizeFace(FaceDraw* draw) {
  if (draw->sized) return true;
  const FPMatrix& m = fpVisText(draw->node)->textMatrix;
  const RendStruct* c = draw->context;
  const FPMatrix device = {m.a * c->xScale, m.b * c->yScale, m.c * c->xScale, m.d * c->yScale, 0, 0};
  if (fpFaceSetSize(draw->face, &device) != 0) return false;
  draw->sized = true;
  return true;
}

// The bitmap FreeType drew, kept in the slot: as coverage when the text is
// smoothed on a device that blends, else as ink where coverage is half or more.
int keepBitmap(const RendStruct* context, const FaceGlyphBitmap& glyph, GlyphSlot* slot) {
  uint8_t* copy = glyphBitmapNew(glyph.width, glyph.rows, "charMap");
  if (!copy) return trvGetError() ? trvGetError() : trvSetError(kErrLimitCheck, "Glyph bitmap too large");
  const auto size = static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows);
  const bool coverage = context->smoothingOn && context->device.bitsPerPixel != 1 && context->device.coveragePixel;
  if (coverage) {
    std::memcpy(copy, glyph.pixels, size);
    slot->coverage = copy;
    slot->coverageWidth = glyph.width, slot->coverageRows = glyph.rows;
    slot->coverageXOffset = glyph.xOffset, slot->coverageYOffset = glyph.yOffset;
  } else {
    for (std::size_t k = 0; k < size; ++k) copy[k] = glyph.pixels[k] < 128 ? 0 : 0xFF;
    slot->bitmap = copy;
    slot->width = glyph.width, slot->rows = glyph.rows;
    slot->xOffset = glyph.xOffset, slot->yOffset = glyph.yOffset;
  }
  return 0;
}

// The cached glyph of `code`, rendered into its slot the first time; null
// when the glyph cannot be had (the code is then left uncached).
const GlyphSlot* cachedGlyph(FaceDraw* draw, int code) {
  FontLookup* lookup = draw->context->fontLookup;
  bool isNew = false;
  const int index = glyphCacheSlotFor(lookup, code, &isNew);
  if (index < 0) return nullptr;
  GlyphSlot* slot = glyphCacheSlot(lookup->current, index);
  if (!isNew) return slot;
  FaceGlyphBitmap glyph;
  if (!sizeFace(draw)) {
    glyphCacheForget(lookup, code);
    return nullptr;
  }
  if (!fpFaceRenderGlyph(draw->context->page->doc, draw->font, draw->face, code, &glyph, FTStroke{}, nullptr)) {
    trvClearError();
    slot->empty = 1;
  } else if (keepBitmap(draw->context, glyph, slot) != 0) {
    glyphCacheForget(lookup, code);
    return nullptr;
  }
  slot->advance = glyph.advance;
  return slot;
}

// What a character entry draws: nothing (a synthetic space, a soft space
// or a deleted character), the marker dot, or its glyph.
enum class EntryDraw { kNothing, kMarker, kGlyph };

EntryDraw entryDraw(const VisObj* node, const FPCharEntry& entry) {
  if (fpTextBBoxIsUnset(&entry)) return EntryDraw::kNothing;
  if (renderCharUnplaced(&entry)) return EntryDraw::kMarker;
  if (entry.code == kDeletedCharCode) return EntryDraw::kNothing;
  return EntryDraw::kGlyph;
}

void markMissing(RendStruct* context, const VisObj* node, const FPCharEntry& entry) {
  if (!renderMarksEmptyGlyph(node, entry.code)) return;
  const FPPoint start = {entry.x0, entry.y0};
  renderMarkerDot(context, node, &start);
}

void fillGlyphs(FaceDraw* draw, const RawFont* program, const FPCharString* chars, const FPColour* fill) {
  RendStruct* context = draw->context;
  for (int32_t i = 0; i < chars->count; ++i) {
    const FPCharEntry& entry = chars->entries[i];
    const EntryDraw what = entryDraw(draw->node, entry);
    if (what == EntryDraw::kMarker) {
      const FPPoint start = {entry.x0, entry.y0};
      renderMarkerDot(context, draw->node, &start);
    }
    if (what != EntryDraw::kGlyph) continue;
    const GlyphSlot* slot = cachedGlyph(draw, entry.code);
    if (!slot || slot->empty) {
      markMissing(context, draw->node, entry);
      continue;
    }
    renderGlyphOrigin(context, draw->node, program, entry, slot);
    glyphBlit(context, slot, fill);
  }
}

// A stroked glyph as a slot for the blit, its pixels still FreeType's.
// Without smoothing every pixel FreeType touched is ink.
GlyphSlot strokedSlot(const RendStruct* context, const FaceGlyphBitmap& glyph) {
  GlyphSlot slot = {};
  slot.coverage = const_cast<uint8_t*>(glyph.pixels);
  slot.coverageWidth = glyph.width, slot.coverageRows = glyph.rows;
  slot.coverageXOffset = glyph.xOffset, slot.coverageYOffset = glyph.yOffset;
  slot.advance = glyph.advance;
  if (!(context->smoothingOn && context->device.bitsPerPixel != 1 && context->device.coveragePixel)) {
    slot.bitmap = slot.coverage, slot.width = slot.coverageWidth, slot.rows = slot.coverageRows;
    slot.xOffset = slot.coverageXOffset, slot.yOffset = slot.coverageYOffset;
  }
  return slot;
}

// The glyph origin's fraction of a pixel, cut off it: the blit places
// bitmaps at whole pixels.
FPPoint takeOriginFraction(RendStruct* context) {
  const float x = std::floor(context->glyphOriginX + 0.5f), y = std::floor(context->glyphOriginY + 0.5f);
  const FPPoint fraction = {context->glyphOriginX - x, context->glyphOriginY - y};
  context->glyphOriginX = x, context->glyphOriginY = y;
  return fraction;
}

// The stroker's corners as the node's line join and miter limit draw them.
int strokeJoin(const VisObj* node) {
  switch (fpVisText(node)->lineJoin) {
    case 1: return kFTStrokeRound;
    case 2: return kFTStrokeBevel;
    default: return kFTStrokeMiter;
  }
}

// Stroked glyphs are rendered for each use: FreeType strokes the outline
// with half the line width (at least half a pixel) as its radius, its
// corners joined as the node's line join and miter limit say. Where the
// glyph's origin falls between pixels the glyph is drawn again moved by that
// fraction, so that it stands where its outline does (the origin of a
// substitute depends on the drawn glyph's advance).
void strokeGlyphs(FaceDraw* draw, const RawFont* program, const FPCharString* chars, const FPColour* stroke) {
  RendStruct* context = draw->context;
  FPDoc* doc = context->page->doc;
  const FTStroke pen = {strokeJoin(draw->node), std::max(fpTextGetLineWidth(draw->node) * context->xScale / 2, 0.5f),
                        fpTextGetMiterLimit(draw->node)};
  renderAlphaSelect(context, draw->node, 1);
  for (int32_t i = 0; i < chars->count; ++i) {
    const FPCharEntry& entry = chars->entries[i];
    if (entryDraw(draw->node, entry) != EntryDraw::kGlyph || !sizeFace(draw)) continue;
    FaceGlyphBitmap glyph;
    if (fpFaceRenderGlyph(doc, draw->font, draw->face, entry.code, &glyph, pen, nullptr)) {
      GlyphSlot slot = strokedSlot(context, glyph);
      renderGlyphOrigin(context, draw->node, program, entry, &slot);
      const FPPoint fraction = takeOriginFraction(context);
      bool drawn = true;
      if (std::fabs(fraction.x) >= 1.0f / 128 || std::fabs(fraction.y) >= 1.0f / 128) {
        fpFTStrokeDoneFor(draw->face);
        drawn = fpFaceRenderGlyph(doc, draw->font, draw->face, entry.code, &glyph, pen, &fraction) != 0;
        slot = strokedSlot(context, glyph);
      }
      if (drawn) glyphBlit(context, &slot, stroke);
    }
    trvClearError();
    fpFTStrokeDoneFor(draw->face);
  }
}

}  // namespace

int renderTextOp(RendStruct* context, VisObj* node, const FPQuad* quad, FPFont* font, RawFont* program,
                 const FPCharString* chars) {
  if (program->kind == kRawFontType3 || program->kind == kRawFontUniFont)
    return renderTextOutlines(context, node, quad, font, program, chars);
  FPColour fill, stroke;
  bool fills, strokes;
  if (int rc = renderTextPaints(context, node, &fill, &stroke, &fills, &strokes)) {
    if (rc == kErrNotAvailable) return rc;
    trvClearError();
    return 0;
  }
  context->smoothingOn = renderTextSmoothing(context, node, false);
  FaceDraw draw = {context, node, font, static_cast<FT_Face>(font->face), false};
  if (fills) {
    if (!glyphCacheLookup(context->page->doc, context) ||
        !glyphCacheSelectFont(context, font, node, program, kGlyphFromFace))
      return trvGetError();
    {
      StoredFontPin pin(context->fontLookup->current);
      fillGlyphs(&draw, program, chars, &fill);
    }
    glyphCacheTrim(context);
  }
  if (strokes) {
    renderTextStrokeWriters(context);
    strokeGlyphs(&draw, program, chars, &stroke);
  }
  context->glyphOriginX = context->glyphOriginY = 0;
  return 0;
}
