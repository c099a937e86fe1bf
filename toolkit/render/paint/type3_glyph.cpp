#include "render/paint/type3_glyph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/matrix.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "core/objects/dict_find.h"
#include "core/parser/run_budget.h"
#include "doc/colour/colour_space.h"
#include "doc/content/text_node.h"
#include "doc/content/text_type3.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_parse.h"
#include "render/glyph/glyph_blit.h"
#include "render/glyph/glyph_state.h"
#include "render/ops/render_walk.h"

namespace {

constexpr std::size_t kType3ChainBlock = 16 * 1024;

// Scales and glyph state a glyph procedure changes, put back on every exit;
// the stored font current around it stays in the cache meanwhile (the
// procedure may show text that fills it).
class GlyphScope {
 public:
  GlyphScope(RendStruct* context, const FPObj* procedure)
      : context_(context),
        xScale_(context->xScale),
        yScale_(context->yScale),
        current_(context->fontLookup ? context->fontLookup->current : nullptr),
        pin_(current_),
        state_(context) {
    context->type3Procedures[context->type3Depth++] = procedure;
  }
  ~GlyphScope() {
    --context_->type3Depth;
    context_->xScale = xScale_, context_->yScale = yScale_;
    if (context_->fontLookup) context_->fontLookup->current = current_;
  }
  GlyphScope(const GlyphScope&) = delete;
  GlyphScope& operator=(const GlyphScope&) = delete;

 private:
  RendStruct* context_;
  float xScale_, yScale_;
  NewStoredFont* current_;
  StoredFontPin pin_;
  GlyphStateScope state_;
};

// A glyph's display list: its nodes' chain and whatever samples its images
// came to hold, freed with it.
class GlyphList {
 public:
  explicit GlyphList(TRVChain* chain) : chain_(chain) {}
  ~GlyphList() {
    fpVisListFreeImageData(list);
    trvChainFree(chain_);
  }
  GlyphList(const GlyphList&) = delete;
  GlyphList& operator=(const GlyphList&) = delete;

  VisObj* list = nullptr;

 private:
  TRVChain* chain_;
};

static_assert(sizeof(RendStruct::type3Procedures) / sizeof(const FPObj*) == kType3MaxDepth);

// The glyph procedure of the entry's code, or null.
const FPObj* procedureOf(FPFont* font, int code) {
  const char* name = code >= 0 && code < 256 ? font->names[code] : nullptr;
  FPDict* procedures = font->rawFont ? font->rawFont->charStrings : fpDictFindDict(font->dict, "CharProcs");
  const FPObj* procedure = name && procedures ? fpDictFind(procedures, name, kObjFile) : nullptr;
  trvClearError();
  return procedure;
}

// The work of one glyph procedure drawn, besides its run and its nodes:
// what setting up its read, its list and its walk takes, some twenty times
// a short procedure's run.
constexpr int64_t kGlyphDrawWork = 1024;

// Counts the glyph's nodes in the render's work: false once it is spent
// (the glyph is then not drawn).
bool chargeWalk(RendStruct* context, const VisObj* list) {
  int64_t nodes = 0;
  for (const VisObj* node = list; node; node = node->next) ++nodes;
  if (fpRunCharge(context->page->doc, nodes) == 0) return true;
  trvTrace("Type 3 glyph: the render's work is spent\n");
  trvClearError();
  return false;
}

int walkGlyph(RendStruct* context, VisObj* list, VisObj* node, FPFont* font) {
  if (!chargeWalk(context, list)) return 0;
  Render walker = {};
  walker.document = context->page->doc;
  walker.list = list;
  walker.page = context->page;
  walker.ops = context->walker ? context->walker->ops : context->ops;
  context->glyphOutlineMode = 1;
  context->type3Glyph = 1;
  return renderDisplayList(context, &walker, &walker.ops, node, font, 1);
}

// A slot side: the span + 0.5 truncated + 5, made even; beyond
// kGlyphMaxPixels (a NaN or infinite span too) just past it.
int64_t evenSide(float low, float high) {
  const double span = double{high} - low + 0.5;
  if (!(span < kGlyphMaxPixels)) return kGlyphMaxPixels + 1;
  int64_t side = static_cast<int64_t>(span) + 5;
  return side % 2 ? side + 1 : side;
}

// Whether a slot of this size, at this corner, is more than the cache
// takes: its glyph is drawn straight into the band instead.
bool slotTooLarge(int64_t width, int64_t rows, const FPRect& scaled) {
  const auto far = [](float v) { return !(std::fabs(v) < kGlyphMaxPixels); };
  return width > kGlyphMaxPixels || rows > kGlyphMaxPixels / width || far(scaled.left) || far(scaled.bottom);
}

// A text node's real extent: each placed glyph's font box (in glyph units)
// under the font and text matrices at the glyph's start, widened by half the
// line width when stroked. The node's own box takes an em as 1,000 glyph
// units, far too tall in a larger glyph space (a Type 3 font of FontMatrix
// [1 0 0 1 0 0]). False when no glyph is placed; the node's own box
// without a font or for an empty font box (a Type 3 font may give
// [0 0 0 0]), a slot beyond the cache's size then drawn into the band.
bool textBox(const VisObj* node, FPRect* box) {
  const VisText* text = fpVisText(node);
  if (!text->font || fpRectArea(&text->font->box) == 0) {
    *box = node->bbox;
    return true;
  }
  FPMatrix glyph;
  FPMatrix linear = text->textMatrix;
  linear.e = linear.f = 0;
  fpMatrixConcat(&glyph, &text->font->fontMatrix, &linear);
  FPQuad quad;
  fpQuadFromRect(&quad, &text->font->box);
  fpMatrixTransformQuad(&quad, &glyph, &quad);
  FPRect own;
  fpQuadBBox(&own, &quad);
  fpRectNormalise(&own);
  bool any = false;
  for (int32_t i = 0; text->glyphs && i < text->glyphs->count; ++i) {
    const FPCharEntry& entry = text->glyphs->entries[i];
    if (entry.code == kDeletedCharCode || fpTextBBoxIsUnset(&entry)) continue;
    const FPRect placed = {own.top + entry.y0, own.left + entry.x0, own.bottom + entry.y0, own.right + entry.x0};
    if (!any) *box = placed;
    fpRectUnion(box, box, &placed);
    any = true;
  }
  if (any && fpTextIsStroked(node)) fpRectGrow(box, text->lineWidth / 2, text->lineWidth / 2);
  return any;
}

// Whether the slot's bitmap is reduced 2 x 2 into its coverage.
bool reducedSlot(const RendStruct* context) { return context->smoothingOn && context->device.bitsPerPixel != 1; }

// A slot reduced 2 x 2 starts its columns on an even device column and its
// rows on an odd one (device row y spans y - 1 to y), lowered by one where
// needed, the slot's margin still holding the glyph: each pair of columns
// and rows then makes one device pixel, at exact half offsets. Rounded
// halves of other offsets would move the glyph half a pixel.
void alignForReduction(GlyphSlot* slot) {
  if (slot->xOffset % 2) --slot->xOffset;
  if (slot->yOffset % 2 == 0) --slot->yOffset;
}

void setCoverageOffsets(GlyphSlot* slot) {
  slot->coverageXOffset = slot->xOffset / 2;
  slot->coverageYOffset = (slot->yOffset + 1) / 2;
}

// The glyph's procedure drawn straight into the band, the glyphs after it
// still through the cache.
int drawUncached(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry) {
  const uint8_t uncached = context->uncachedGlyph;
  context->uncachedGlyph = 1;
  const int rc = type3RenderGlyph(context, node, font, entry, nullptr);
  context->uncachedGlyph = uncached;
  return rc;
}

}  // namespace

bool displayListBox(const VisObj* list, FPRect* box) {
  bool any = false;
  for (const VisObj* node = list; node; node = node->next) {
    if (node->kind == kVisGSave || node->kind == kVisGRestore) continue;
    FPRect own = node->bbox;
    if (node->kind == kVisText && !textBox(node, &own)) continue;
    fpRectNormalise(&own);
    if (!any) *box = own;
    fpRectUnion(box, box, &own);
    any = true;
  }
  return any;
}

int type3RenderIntoSlot(RendStruct* context, VisObj* list, GlyphSlot* slot, SlotRedirect* redirect) {
  FPRect box;
  if (!displayListBox(list, &box)) return 0;
  FPRect scaled = {box.top * context->yScale, box.left * context->xScale, box.bottom * context->yScale,
                   box.right * context->xScale};
  fpRectNormalise(&scaled);
  if (scaled.top - scaled.bottom <= 0 && scaled.right - scaled.left <= 0) return 0;
  const int64_t width = evenSide(scaled.left, scaled.right), rows = evenSide(scaled.bottom, scaled.top);
  std::free(slot->bitmap);
  std::free(slot->coverage);
  *slot = GlyphSlot{};
  if (slotTooLarge(width, rows, scaled)) {
    trvTrace("Type 3 glyph of %lld x %lld pixels drawn uncached\n", static_cast<long long>(width),
             static_cast<long long>(rows));
    slot->tooLarge = 1;
    return 0;
  }
  int32_t yOffset = static_cast<int32_t>(std::lround(scaled.bottom));
  if (yOffset < 0) --yOffset;
  slot->bitmap = glyphBitmapNew(width, rows, "charMap");
  if (!slot->bitmap) return trvGetError();
  slot->width = static_cast<int32_t>(width), slot->rows = static_cast<int32_t>(rows);
  slot->xOffset = static_cast<int32_t>(std::lround(scaled.left)), slot->yOffset = yOffset;
  if (reducedSlot(context)) alignForReduction(slot);
  slot->lowestY = scaled.bottom, slot->highestY = scaled.top;
  return redirect->enter(slot, true);
}

VisObj* type3ParseGlyph(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry, TRVChain* chain,
                        bool atOrigin) {
  const FPObj* procedure = procedureOf(font, entry->code);
  if (!procedure) return nullptr;
  if (context->type3Depth >= kType3MaxDepth) {
    trvTrace("Type 3 glyph %d nests too deep\n", entry->code);
    return nullptr;
  }
  if (fpRunCharge(context->page->doc, kGlyphDrawWork)) {
    trvTrace("Type 3 glyph %d: the render's work is spent\n", entry->code);
    trvClearError();
    return nullptr;
  }
  // A procedure that comes round to itself (through another font's glyphs
  // or a pattern cell) is cut where it would start again.
  const FPObj* const* drawing = context->type3Procedures;
  if (std::find(drawing, drawing + context->type3Depth, procedure) != drawing + context->type3Depth) {
    trvTrace("Type 3 glyph %d is being drawn already\n", entry->code);
    return nullptr;
  }
  const VisText* text = fpVisText(node);
  FPMatrix matrix;
  fpMatrixConcat(&matrix, &font->fontMatrix, &text->textMatrix);
  matrix.e += (atOrigin ? 0 : entry->x0) - text->textMatrix.e;
  matrix.f += (atOrigin ? 0 : entry->y0) - text->textMatrix.f;
  trvClearError();
  VisObj* list =
      fpFontParseType3Glyph(context->page, font->dict, procedure, chain, atOrigin ? nullptr : &text->fill, &matrix);
  trvClearError();
  return list;
}

int type3RenderGlyph(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry, GlyphSlot* slot) {
  TRVChain* chain = trvChainCreate(kType3ChainBlock);
  if (!chain) return trvGetError();
  GlyphList owner(chain);
  // In the slot the glyph is drawn about its origin; in the band at its start.
  VisObj* list = owner.list = type3ParseGlyph(context, node, font, entry, chain, slot != nullptr);
  if (!list) {
    if (slot) slot->empty = 1;
    return 0;
  }
  GlyphScope scope(context, procedureOf(font, entry->code));
  if (!slot) return walkGlyph(context, list, node, font);
  context->xScale *= context->device.oversampling;
  context->yScale *= context->device.oversampling;
  SlotRedirect redirect(context);
  if (int rc = type3RenderIntoSlot(context, list, slot, &redirect)) return rc;
  if (!slot->bitmap) {
    slot->empty = !slot->tooLarge;
    return 0;
  }
  return walkGlyph(context, list, node, font);
}

int type3ShowGlyph(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry, int cached,
                   const FPColour* colour) {
  if (entry->code == kDeletedCharCode) return 0;
  if (!cached) return drawUncached(context, node, font, entry);
  FontLookup* lookup = context->fontLookup;
  bool isNew = false;
  const int index = glyphCacheSlotFor(lookup, entry->code, &isNew);
  if (index < 0) return trvGetError();
  GlyphSlot* slot = glyphCacheSlot(lookup->current, index);
  if (isNew) {
    context->currentSlot = static_cast<int16_t>(index);
    if (int rc = type3RenderGlyph(context, node, font, entry, slot)) {
      glyphCacheForget(lookup, entry->code);
      return rc;
    }
    if (reducedSlot(context)) {
      if (int rc = glyphReduce2x2(slot)) return rc;
      setCoverageOffsets(slot);
      std::free(slot->bitmap);
      slot->bitmap = nullptr;
    }
  }
  if (slot->empty) return 0;
  if (slot->tooLarge) return drawUncached(context, node, font, entry);
  return glyphBlit(context, slot, colour);
}
