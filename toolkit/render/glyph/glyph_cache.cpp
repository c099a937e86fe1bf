// Stored fonts: found by font, number, glyph matrix and italic angle, made,
// flushed and evicted; the lookup's life on the document.
#include "render/glyph/glyph_cache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/content/vis_obj.h"
#include "fonts/font/font.h"
#include "render/glyph/glyph_tree.h"

namespace {

// The stored-font numbers of every document come from one counter.
int32_t gStoredFontCounter = 0;

bool near(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

// Only the four linear terms are compared; glyphCacheMatrix sets the translation to 0.
bool sameMatrix(const FPMatrix& a, const FPMatrix& b) {
  return near(a.a, b.a) && near(a.b, b.b) && near(a.c, b.c) && near(a.d, b.d);
}

float italicAngleOf(FPFont* font) { return fpFontGetDescriptorFlags(font)->italicAngle; }

// A font without a name gets the empty string, so that strcmp has a terminated string to read.
void nameOf(FPFont* font, char out[kStoredFontNameSize]) {
  if (fpFontGetName(font, out, kStoredFontNameSize) == 0) out[0] = '\0';
}

// Without a name the font pointer is not compared either. The matrix has a tolerance, but the
// italic angle must be exactly equal.
bool matches(const NewStoredFont* stored, FPFont* font, const char* name, int32_t number, const FPMatrix* matrix,
             float italicAngle, uint8_t source) {
  return stored->number == number && stored->source == source && sameMatrix(stored->matrix, *matrix) &&
         stored->italicAngle == italicAngle &&
         (!name || (stored->font == font && std::strcmp(stored->name, name) == 0));
}

// Clearing the slot nulls both pointers, so freeing it a second time does nothing.
void freeSlot(GlyphSlot* slot) {
  std::free(slot->bitmap);
  std::free(slot->coverage);
  *slot = GlyphSlot{};
}

// The flush must come first: the bitmaps are reached only through the slots in the chunks.
void freeStoredFont(NewStoredFont* stored) {
  glyphCacheFlush(stored);
  for (GlyphSlot* chunk : stored->slotChunks) std::free(chunk);
  std::free(stored);
}

// Makes the chunk that holds slot `index` when it is not made yet.
bool ensureSlotChunk(NewStoredFont* stored, int index) {
  // A reference to the array entry, so that the allocation below is stored in the font. Slot 37
  // lies in chunk 2, at place 5.
  GlyphSlot*& chunk = stored->slotChunks[index / kGlyphSlotChunk];
  if (chunk) return true;
  chunk = static_cast<GlyphSlot*>(trvMalloc(sizeof(GlyphSlot) * kGlyphSlotChunk, "glyph slots"));
  if (!chunk) {
    trvSetError(kErrOutOfMemory, "glyph slots");
    return false;
  }
  // glyphCacheFlush frees the bitmaps of a whole chunk, slots not yet taken included, so their
  // pointers must start as null.
  for (int i = 0; i < kGlyphSlotChunk; ++i) chunk[i] = GlyphSlot{};
  return true;
}

}  // namespace

void glyphCacheMatrix(FPFont* font, const RawFont* program, const FPMatrix* textMatrix, FPMatrix* out) {
  FPMatrix fontMatrix = font->fontMatrix;
  FPArray* array = program ? fpDictFindArray(program->programDict, "FontMatrix") : nullptr;
  // An array with fewer than six entries is passed over and the font record's matrix stays.
  if (array && fpArrayCount(array) >= 6) {
    float m[6];
    for (int i = 0; i < 6; ++i) m[i] = fpObjToFloat(fpArrayGetObj(array, i));
    fontMatrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
  }
  // The FontMatrix is optional, so an error from looking for it must not outlast this step. An
  // error already pending before the call is dropped too.
  trvClearError();
  fpMatrixConcat(out, &fontMatrix, textMatrix);
  // Without the translation, text of one size and shape shares a stored font wherever it stands on
  // the page.
  out->e = out->f = 0;
}

NewStoredFont* glyphCacheFindFont(FPFont* font, FontLookup* lookup, const char* name, int32_t number,
                                  const FPMatrix* matrix, float italicAngle, uint8_t source) {
  // The first match in list order wins. The lookup's current font is not changed here; that is
  // left to the caller.
  for (NewStoredFont* stored = lookup->first; stored; stored = stored->next)
    if (matches(stored, font, name, number, matrix, italicAngle, source)) return stored;
  return nullptr;
}

NewStoredFont* glyphCacheAddFont(FPFont* font, const VisObj* textNode, const RawFont* program, RendStruct* context,
                                 int32_t number, float italicAngle, uint8_t source) {
  FontLookup* lookup = context->fontLookup;
  auto* stored = static_cast<NewStoredFont*>(trvMalloc(sizeof(NewStoredFont), "addNewStoredFont"));
  if (!stored) {
    trvSetError(kErrOutOfMemory, "for adding a NewStoredFont");
    return nullptr;
  }
  // Gives an empty tree, no chunks, no pins, a count of 0 and a null next, which the list walks
  // rely on.
  std::memset(static_cast<void*>(stored), 0, sizeof *stored);
  stored->font = font;
  stored->number = number;
  nameOf(font, stored->name);
  glyphCacheMatrix(font, program, &fpVisText(textNode)->textMatrix, &stored->matrix);
  stored->italicAngle = italicAngle;
  stored->source = source;
  stored->lastUse = lookup->useCounter;
  // The old tail is linked before `last` moves on; an empty list has no tail and also needs
  // `first` set.
  if (lookup->last) lookup->last->next = stored;
  lookup->last = stored;
  if (!lookup->first) lookup->first = stored;
  lookup->current = stored;
  return stored;
}

int32_t glyphCacheFontNumber(FPFont* font, const VisObj* textNode, const RawFont* program, RendStruct* context,
                             int32_t* counter, uint8_t source) {
  FontLookup* lookup = context->fontLookup;
  FPMatrix matrix;
  glyphCacheMatrix(font, program, &fpVisText(textNode)->textMatrix, &matrix);
  char name[kStoredFontNameSize];
  nameOf(font, name);
  const float italicAngle = italicAngleOf(font);
  auto fits = [&](const NewStoredFont* stored) {
    return stored->font == font && stored->source == source && std::strcmp(stored->name, name) == 0 &&
           sameMatrix(stored->matrix, matrix) && stored->italicAngle == italicAngle;
  };
  // The current font is tried first, which spares the walk when successive text nodes use the same
  // font and matrix.
  if (lookup->current && fits(lookup->current)) return lookup->current->number;
  for (NewStoredFont* stored = lookup->first; stored; stored = stored->next) {
    if (fits(stored)) {
      lookup->current = stored;
      return stored->number;
    }
  }
  // Tells glyphCacheSelectFont that no stored font fits, so that it adds one under the new number.
  lookup->current = nullptr;
  // Counted up before use, so a counter starting at 0 hands out 1 first and stays clear of -1, the
  // mark of a program without a number.
  return ++*counter;
}

NewStoredFont* glyphCacheSelectFont(RendStruct* context, FPFont* font, const VisObj* textNode, RawFont* program,
                                    uint8_t source) {
  FontLookup* lookup = context->fontLookup;
  // The number stays on the program after the first call. Several stored fonts may share it, one
  // for each matrix the program is drawn with.
  if (program->storedFont == -1) {
    program->storedFont = glyphCacheFontNumber(font, textNode, program, context, &gStoredFontCounter, source);
  } else {
    FPMatrix matrix;
    glyphCacheMatrix(font, program, &fpVisText(textNode)->textMatrix, &matrix);
    char name[kStoredFontNameSize];
    nameOf(font, name);
    // May set current to null, when the program has a number but its font at this matrix was not
    // stored yet or has been evicted; the add below then makes it.
    lookup->current = glyphCacheFindFont(font, lookup, name, program->storedFont, &matrix, italicAngleOf(font), source);
  }
  if (lookup->current) return lookup->current;
  return glyphCacheAddFont(font, textNode, program, context, program->storedFont, italicAngleOf(font), source);
}

int glyphCacheSlotFor(FontLookup* lookup, int code, bool* isNew) {
  NewStoredFont* stored = lookup->current;
  *isNew = false;
  int slot = glyphTreeFind(stored->tree, code);
  if (slot < 0) {
    if (stored->count >= kGlyphSlotCount) {
      // The total is lowered before the flush, because the flush sets the count to 0. Bitmaps of
      // this font's earlier glyphs are gone after it.
      lookup->glyphTotal -= stored->count;
      glyphCacheFlush(stored);
    }
    // Slots are taken in order, so the count is also the next free index.
    slot = stored->count;
    // The counts go up only after both steps succeed. A chunk made before the tree failed stays
    // and serves the next attempt.
    if (!ensureSlotChunk(stored, slot)) return -1;
    if (glyphTreeAdd(&stored->tree, code, slot) != 0) return -1;
    ++stored->count;
    ++lookup->glyphTotal;
    ++lookup->useCounter;
    *isNew = true;
  }
  // Stamped on hits as well as on new glyphs. The counter moves only for new ones, so fonts used
  // between two additions share the same stamp.
  stored->lastUse = lookup->useCounter;
  return slot;
}

void glyphCacheForget(FontLookup* lookup, int code) {
  NewStoredFont* stored = lookup->current;
  int slot = glyphTreeFind(stored->tree, code);
  // Only the last slot can be given back: lowering the count after removing a middle one would
  // hand a slot still in use to the next new code.
  if (slot < 0 || slot != stored->count - 1) return;
  glyphTreeRemove(&stored->tree, code);
  freeSlot(glyphCacheSlot(stored, slot));
  --stored->count;
  --lookup->glyphTotal;
}

GlyphSlot* glyphCacheSlot(const NewStoredFont* stored, int index) {
  if (index < 0 || index >= kGlyphSlotCount) return nullptr;
  GlyphSlot* chunk = stored->slotChunks[index / kGlyphSlotChunk];
  return chunk ? &chunk[index % kGlyphSlotChunk] : nullptr;
}

// The lookup's glyphTotal is not adjusted here, since the font does not know its lookup; callers
// subtract the count themselves beforehand or free the lookup too.
void glyphCacheFlush(NewStoredFont* stored) {
  glyphTreeFree(&stored->tree);
  for (GlyphSlot* chunk : stored->slotChunks)
    for (int i = 0; chunk && i < kGlyphSlotChunk; ++i) freeSlot(&chunk[i]);
  stored->count = 0;
}

FontLookup* glyphCacheEvict(FontLookup* lookup) {
  if (!lookup || lookup->glyphTotal <= kGlyphCacheMaxGlyphs) return lookup;
  NewStoredFont* oldest = nullptr;
  NewStoredFont* beforeOldest = nullptr;
  for (NewStoredFont *stored = lookup->first, *before = nullptr; stored; before = stored, stored = stored->next) {
    // The strict comparison keeps the font nearer the front of the list when two have the same
    // stamp.
    if (stored->pins == 0 && (!oldest || stored->lastUse < oldest->lastUse)) {
      oldest = stored;
      beforeOldest = before;
    }
  }
  if (!oldest) return lookup;
  // The only stored font is unpinned here, so the lookup can go with it. The caller must then drop
  // its own pointers to the lookup.
  if (lookup->first == lookup->last) {
    glyphCacheFree(lookup);
    return nullptr;
  }
  if (beforeOldest)
    beforeOldest->next = oldest->next;
  else
    lookup->first = oldest->next;
  // When the tail goes, its predecessor becomes the tail, so that later additions are linked to a
  // live font.
  if (lookup->last == oldest) lookup->last = beforeOldest;
  lookup->glyphTotal -= oldest->count;
  freeStoredFont(oldest);
  // Current may have been the font just freed; it has to be selected again before slots are taken.
  lookup->current = nullptr;
  return lookup;
}

void glyphCacheTrim(RendStruct* context) {
  if (!context->fontLookup || context->slotTarget) return;
  if (!glyphCacheEvict(context->fontLookup)) {
    // The eviction has already freed the lookup. The pointer must be null before glyphCacheDrop,
    // which would otherwise free it again; the drop is then left with clearing the document's
    // reference.
    context->fontLookup = nullptr;
    glyphCacheDrop(context);
  }
}

void glyphCacheFree(FontLookup* lookup) {
  if (!lookup) return;
  for (NewStoredFont* stored = lookup->first; stored;) {
    // Read before the font is freed, as the link lies inside it.
    NewStoredFont* next = stored->next;
    freeStoredFont(stored);
    stored = next;
  }
  std::free(lookup);
}

void glyphCacheDrop(RendStruct* context) {
  glyphCacheFree(context->fontLookup);
  context->fontLookup = nullptr;
  if (context->page && context->page->doc && context->page->doc->renderCache)
    context->page->doc->renderCache->fontLookup = nullptr;
}

void glyphCacheCheckScale(RendStruct* context) {
  const FontLookup* lookup = context->fontLookup;
  if (lookup && (std::fabs(lookup->xScale - context->xScale) >= 0.0001f || lookup->components == 1))
    glyphCacheDrop(context);
}

FontLookup* glyphCacheLookup(FPDoc* doc, RendStruct* context) {
  if (context->fontLookup) return context->fontLookup;
  auto* lookup = static_cast<FontLookup*>(trvMalloc(sizeof(FontLookup), "font lookup"));
  if (!lookup) return nullptr;
  *lookup = FontLookup{};
  lookup->components = static_cast<uint8_t>(context->device.components);
  lookup->xScale = context->xScale;
  // On failure the lookup is still owned here, so it is freed before returning.
  if (renderSetFontLookup(doc, context, lookup) != 0) {
    std::free(lookup);
    return nullptr;
  }
  return lookup;
}

GlyphOutline* glyphCacheStart(FPDoc* doc, RendStruct* context) {
  // The lookup comes first: if the outline then fails to allocate, the lookup stays with the
  // context for later use.
  if (!glyphCacheLookup(doc, context)) return nullptr;
  auto* outline = static_cast<GlyphOutline*>(trvMalloc(sizeof(GlyphOutline), " FontPath"));
  if (!outline) return nullptr;
  std::memset(static_cast<void*>(outline), 0, sizeof *outline);
  outline->page = context->page;
  outline->chain = context->chain;
  outline->owner = context;
  context->glyphOriginX = context->glyphOriginY = 0;
  context->glyphOutlineMode = 1;
  return outline;
}
