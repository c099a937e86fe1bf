// Text sizes and the marks drawn instead of glyphs: grey bars, marker dots
// and hollow boxes; the paints of a text node.
#include <cmath>
#include <initializer_list>

#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/colour/colour_settings.h"
#include "doc/colour/colour_space.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_changes.h"
#include "doc/model/change_state.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"
#include "render/glyph/glyph_blit.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_image_op.h"
#include "render/paint/paint_select.h"
#include "render/text/render_text.h"
#include "render/text/text_draw.h"

namespace {

int modeOf(const VisObj* node) { return fpVisText(node)->renderMode & kTextModeMask; }

bool upright(const FPMatrix& m) { return std::fabs(m.b) <= 0.0001f && std::fabs(m.c) <= 0.0001f; }

// The quad shrunk to its middle half across the text.
FPQuad middleHalf(const VisText* text) {
  FPQuad quad = text->obj.quad;
  if (upright(text->textMatrix)) {
    float low = quad.p[0].y, high = quad.p[0].y;
    for (const FPPoint& p : quad.p) low = std::fmin(low, p.y), high = std::fmax(high, p.y);
    const float quarter = (high - low) / 4;
    for (FPPoint& p : quad.p) p.y = p.y <= low + 0.0001f ? low + quarter : high - quarter;
    return quad;
  }
  // Each side edge (corners 0 to 1 and 2 to 3) loses a quarter at both ends.
  for (int from : {0, 2}) {
    FPPoint& a = quad.p[from];
    FPPoint& b = quad.p[from + 1];
    const FPPoint d = {(b.x - a.x) / 4, (b.y - a.y) / 4};
    a = {a.x + d.x, a.y + d.y};
    b = {b.x - d.x, b.y - d.y};
  }
  return quad;
}

}  // namespace

float renderTextDevicePixels(const RendStruct* context, const VisObj* node) {
  return std::fabs(fpVisText(node)->textHeight * context->yScale);
}

int renderTextGreek(RendStruct* context, VisObj* node, bool type3) {
  float size = context->greekingSize;
  if (type3) size /= 2;
  if (size <= 0 || renderTextDevicePixels(context, node) > size) return 0;
  const FPQuad bar = middleHalf(fpVisText(node));
  renderGreyBox(context, &bar);
  return 1;
}

bool renderTextSmoothing(const RendStruct* context, const VisObj* node, bool type3) {
  float limit = context->smoothingLimit;
  if (type3) limit /= 2;
  return limit > 0 && renderTextDevicePixels(context, node) <= limit;
}

int renderTextModeFills(const VisObj* node) { return fpTextIsFilled(node); }
int renderTextModeStrokes(const VisObj* node) { return fpTextIsStroked(node); }
int renderTextModeClips(const VisObj* node) { return modeOf(node) >= 4 && modeOf(node) <= 7; }

int renderTextPaints(RendStruct* context, VisObj* node, FPColour* fill, FPColour* stroke, bool* fills, bool* strokes) {
  VisText* text = fpVisText(node);
  *fills = renderTextModeFills(node);
  *strokes = renderTextModeStrokes(node);
  FPColour fillIn = text->fill, strokeIn = text->stroke, changed;
  FPDoc* doc = context->page ? context->page->doc : nullptr;
  if (fpDocShowsChanges(doc) && !fpFontIsControl(text->font) && fpVisInShownChangeRange(context->page, node) &&
      fpGetChangeCol(&changed))
    fillIn = strokeIn = changed;
  // The fill is selected last: its writers (a tiling pattern's) stay in
  // force for the fill pass, which comes first.
  if (*strokes) {
    if (int rc = paintSelect(context, stroke, &strokeIn, &node->bbox, node, 1)) return rc;
  }
  if (*fills) {
    if (int rc = paintSelect(context, fill, &fillIn, &node->bbox, node, 0)) return rc;
  }
  return 0;
}

void renderTextStrokeWriters(RendStruct* context) {
  context->tilingPaint = 0;
  renderUseDeviceWriters(context);
}

void renderGlyphOrigin(RendStruct* context, const VisObj* node, const RawFont* program, const FPCharEntry& entry,
                       const GlyphSlot* slot) {
  context->glyphOriginY = entry.y0 * context->yScale;
  context->glyphOriginX = entry.x0 * context->xScale;
  const VisText* text = fpVisText(node);
  const bool vertical = text->font && text->font->vertical;  // placed by its origins
  if (!program->substitute || !upright(text->textMatrix) || vertical) return;
  // A substitute's glyph is centred on the width the document gives its
  // character: from its start to its own end, so that character and word
  // spacing and TJ adjustments move it as they move any glyph instead of
  // half as far. Its own advance is what gets centred where the program
  // tells it: a glyph whose advance fits that width exactly then stands
  // where its metrics put it, not shifted by its side bearings.
  const float middle = (entry.x0 + entry.x1) / 2 * context->xScale;
  if (slot->advance > 0) {
    context->glyphOriginX = middle - slot->advance / 2;
    return;
  }
  int width = 0, xOffset = 0;
  glyphShownColumns(context, slot, &width, &xOffset);
  context->glyphOriginX = middle - static_cast<float>(width) / 2 - static_cast<float>(xOffset);
}

bool renderMarksEmptyGlyph(const VisObj* node, uint32_t code) {
  const VisText* text = fpVisText(node);
  if (!(text->renderMode & 0x10) || code == kDeletedCharCode) return false;
  FPFont* font = text->font;
  if (!font) return true;
  const int unicode = fpFontCodeToUnicode(font, static_cast<int>(code));
  trvClearError();
  return !fpFontIsSpaceCode(font, static_cast<int>(code)) && unicode != 0x20 && unicode != 0xA0;
}

bool renderCharUnplaced(const FPCharEntry* entry) {
  return entry->x0 == 0 && entry->y0 == 0 && entry->x1 == 0 && entry->y1 == 0;
}

void renderMarkerDot(RendStruct* context, const VisObj* node, const FPPoint* position) {
  if (!position) return;
  FPRect box = node->bbox;
  const QuadSpace* space = context->page ? context->page->quadSpace : nullptr;
  if (space) quadSpaceRectToUpright(space, &box);
  const float height = std::fabs(box.top - box.bottom);
  const FPPoint centre = {(box.left + box.right) / 2, std::fmin(box.top, box.bottom) + height / 2.5f};
  // 2 device pixels a side, in page units.
  const float halfX = 1 / context->xScale, halfY = 1 / context->yScale;
  FPPoint corners[4] = {{centre.x - halfX, centre.y - halfY},
                        {centre.x - halfX, centre.y + halfY},
                        {centre.x + halfX, centre.y + halfY},
                        {centre.x + halfX, centre.y - halfY}};
  RasterPoint points[4];
  for (int i = 0; i < 4; ++i) {
    if (space) quadSpacePointToPage(space, &corners[i]);
    points[i] = {corners[i].x * context->xScale, corners[i].y * context->yScale, 0, 0};
  }
  FPColour ink;
  if (paintSelect(context, &ink, &context->defaultColours[1], &node->bbox, const_cast<VisObj*>(node), 0) == 0)
    context->ops.fillPoly(context, points, 4, &ink, 0);
}

int renderHollowBoxes(RendStruct* context, VisObj* node, const FPCharString* chars) {
  const VisText* text = fpVisText(node);
  const FPMatrix& font = text->font->fontMatrix;
  const float width = 500 * font.a * text->textMatrix.a * context->xScale;
  const float height = 500 * font.d * text->textMatrix.d * context->yScale;
  FPColour black;
  FPColour in = *fpColourGetBlack();
  if (int rc = paintSelect(context, &black, &in, &node->bbox, node, 1)) return rc;
  for (int32_t i = 0; chars && i < chars->count; ++i) {
    const FPCharEntry& entry = chars->entries[i];
    if (entry.code == kDeletedCharCode || renderCharUnplaced(&entry)) continue;
    const float x = entry.x0 * context->xScale, y = entry.y0 * context->yScale;
    RasterPoint box[5] = {{x, y, 0, 0}, {x + width, y, 0, 0}, {x + width, y + height, 0, 0}, {x, y + height, 0, 0},
                          {x, y, 0, 0}};
    if (int rc = context->ops.drawPoly(context, box, 5, &black)) return rc;
  }
  return 0;
}
