#include "render/paint/type3_glyph.h"

#include <cmath>
#include <cstdlib>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/objects/dict_find.h"
#include "doc/colour/colour_space.h"
#include "doc/content/text_type3.h"
#include "doc/page/page_parse.h"
#include "render/glyph/glyph_blit.h"
#include "render/ops/render_walk.h"

namespace {

constexpr std::size_t kType3ChainBlock = 16 * 1024;

// Scales and glyph state a glyph procedure changes, put back on every exit.
class GlyphScope {
 public:
  explicit GlyphScope(RendStruct* context)
      : context_(context),
        xScale_(context->xScale),
        yScale_(context->yScale),
        current_(context->fontLookup ? context->fontLookup->current : nullptr),
        slot_(context->currentSlot),
        type3_(context->type3Glyph),
        uncached_(context->uncachedGlyph),
        outline_(context->glyphOutlineMode),
        originX_(context->glyphOriginX),
        originY_(context->glyphOriginY) {
    ++context->type3Depth;
  }
  ~GlyphScope() {
    --context_->type3Depth;
    context_->xScale = xScale_, context_->yScale = yScale_;
    if (context_->fontLookup) context_->fontLookup->current = current_;
    context_->currentSlot = slot_;
    context_->type3Glyph = type3_, context_->uncachedGlyph = uncached_, context_->glyphOutlineMode = outline_;
    context_->glyphOriginX = originX_, context_->glyphOriginY = originY_;
  }
  GlyphScope(const GlyphScope&) = delete;
  GlyphScope& operator=(const GlyphScope&) = delete;

 private:
  RendStruct* context_;
  float xScale_, yScale_;
  NewStoredFont* current_;
  int16_t slot_;
  uint8_t type3_, uncached_, outline_;
  float originX_, originY_;
};

class ChainOwner {
 public:
  explicit ChainOwner(TRVChain* chain) : chain_(chain) {}
  ~ChainOwner() { trvChainFree(chain_); }
  ChainOwner(const ChainOwner&) = delete;
  ChainOwner& operator=(const ChainOwner&) = delete;

 private:
  TRVChain* chain_;
};

// The glyph procedure of the entry's code, or null.
const FPObj* procedureOf(FPFont* font, int code) {
  const char* name = code >= 0 && code < 256 ? font->names[code] : nullptr;
  FPDict* procedures = font->rawFont ? font->rawFont->charStrings : fpDictFindDict(font->dict, "CharProcs");
  const FPObj* procedure = name && procedures ? fpDictFind(procedures, name, kObjFile) : nullptr;
  trvClearError();
  return procedure;
}

int walkGlyph(RendStruct* context, VisObj* list, VisObj* node, FPFont* font) {
  Render walker = {};
  walker.document = context->page->doc;
  walker.list = list;
  walker.page = context->page;
  walker.ops = context->walker ? context->walker->ops : context->ops;
  context->glyphOutlineMode = 1;
  context->type3Glyph = 1;
  return renderDisplayList(context, &walker, &walker.ops, node, font, 1);
}

int64_t evenSide(float low, float high) {
  int64_t side = static_cast<int64_t>(double{high} - low + 0.5) + 5;
  return side % 2 ? side + 1 : side;
}

}  // namespace

bool displayListBox(const VisObj* list, FPRect* box) {
  bool any = false;
  for (const VisObj* node = list; node; node = node->next) {
    if (node->kind == kVisGSave || node->kind == kVisGRestore) continue;
    FPRect own = node->bbox;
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
  int32_t yOffset = static_cast<int32_t>(std::lround(scaled.bottom));
  if (yOffset < 0) --yOffset;
  std::free(slot->bitmap);
  std::free(slot->coverage);
  *slot = GlyphSlot{};
  slot->bitmap = glyphBitmapNew(width, rows, "charMap");
  if (!slot->bitmap) return trvGetError();
  slot->width = static_cast<int32_t>(width), slot->rows = static_cast<int32_t>(rows);
  slot->xOffset = static_cast<int32_t>(std::lround(scaled.left)), slot->yOffset = yOffset;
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
  ChainOwner owner(chain);
  // In the slot the glyph is drawn about its origin; in the band at its start.
  VisObj* list = type3ParseGlyph(context, node, font, entry, chain, slot != nullptr);
  if (!list) {
    if (slot) slot->empty = 1;
    return 0;
  }
  GlyphScope scope(context);
  if (!slot) return walkGlyph(context, list, node, font);
  context->xScale *= context->device.oversampling;
  context->yScale *= context->device.oversampling;
  SlotRedirect redirect(context);
  if (int rc = type3RenderIntoSlot(context, list, slot, &redirect)) return rc;
  if (!slot->bitmap) {
    slot->empty = 1;
    return 0;
  }
  return walkGlyph(context, list, node, font);
}

int type3ShowGlyph(RendStruct* context, VisObj* node, FPFont* font, const FPCharEntry* entry, int cached,
                   const FPColour* colour) {
  if (entry->code == kDeletedCharCode) return 0;
  if (!cached) {
    context->uncachedGlyph = 1;
    return type3RenderGlyph(context, node, font, entry, nullptr);
  }
  FontLookup* lookup = context->fontLookup;
  bool isNew = false;
  const int index = glyphCacheSlotFor(lookup, entry->code, &isNew);
  if (index < 0) return trvGetError();
  GlyphSlot* slot = &lookup->current->slots[index];
  if (isNew) {
    context->currentSlot = static_cast<int16_t>(index);
    if (int rc = type3RenderGlyph(context, node, font, entry, slot)) {
      glyphCacheForget(lookup, entry->code);
      return rc;
    }
    if (context->smoothingOn && context->device.bitsPerPixel != 1) {
      if (int rc = glyphReduce2x2(slot)) return rc;
      std::free(slot->bitmap);
      slot->bitmap = nullptr;
    }
  }
  if (slot->empty) return 0;
  return glyphBlit(context, slot, colour);
}
