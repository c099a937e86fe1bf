#pragma once
// The glyph cache: glyph bitmaps kept per document across bands and
// renders, so that a glyph at one size and shape is rasterised once. A
// FontLookup hangs on the document; it holds stored fonts (one font at one
// glyph matrix), each with up to 400 glyph slots found through a tree of
// codes; the slots are made a chunk at a time as the font first uses them.
// A stored font that fills up is flushed and refilled; a document with more
// than 4,999 cached glyphs gives up its least recently used stored font.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/outline/glyph_outline.h"
#include "render/context/rend_struct.h"

constexpr int kGlyphSlotCount = 400;
// Slots are made this many at a time; a chunk, once made, stays where it is
// until its stored font goes, so that a slot may be held while other glyphs
// are cached.
constexpr int kGlyphSlotChunk = 16;
static_assert(kGlyphSlotCount % kGlyphSlotChunk == 0);
// A document holding more cached glyphs than this evicts after a text node.
constexpr int kGlyphCacheMaxGlyphs = 4999;
constexpr int kStoredFontNameSize = 64;

// What drew a stored font's bitmaps: the toolkit's own outlines (keyed by
// character code) or the font's FreeType face.
enum GlyphSource : uint8_t {
  kGlyphFromOutlines = 0,
  kGlyphFromFace = 1,
};

// One cached glyph. Bitmaps hold a byte a pixel, rows from the bottom up,
// 0xFF background and smaller values ink (0 full ink); offsets place the
// first pixel relative to the glyph origin in device units (of the size the
// bitmap was drawn at).
struct GlyphSlot {
  uint8_t* bitmap;           // full bitmap (tag "charMap"), or null
  int32_t width, rows;
  int32_t xOffset, yOffset;
  uint8_t* coverage;         // the 2 x 2-reduced bitmap (tag "charMap2"), or null
  int32_t coverageWidth, coverageRows;
  int32_t coverageXOffset, coverageYOffset;
  float lowestY, highestY;   // the outline's vertical extent
  float advance;             // the program's own horizontal advance in device pixels, 0 when unknown
  uint8_t empty;             // the glyph has no outline (a space)
  uint8_t tooLarge;          // no bitmap: the glyph is larger than the cache takes and drawn straight into the band
};

struct GlyphTreeNode;

// One font at one size and shape (tag "addNewStoredFont").
struct NewStoredFont {
  FPFont* font;
  int32_t number;                  // the stored-font number of the font's program
  char name[kStoredFontNameSize];  // the font's name
  FPMatrix matrix;                 // the text matrix turned by the font matrix, no translation
  float italicAngle;
  uint8_t source;                  // GlyphSource
  GlyphTreeNode* tree;             // codes to slots
  int32_t count;                   // slots in use
  uint32_t lastUse;                // the lookup's use counter when last used
  int32_t pins;                    // glyph draws using it now (StoredFontPin): never evicted while above 0
  GlyphSlot* slotChunks[kGlyphSlotCount / kGlyphSlotChunk];  // null until a slot in it is taken
  NewStoredFont* next;
};

// The cache of one document (tag "font lookup").
struct FontLookup {
  NewStoredFont* first;
  NewStoredFont* last;
  NewStoredFont* current;  // the stored font of the text being drawn
  float xScale;            // the render scale the glyphs were made for
  uint32_t useCounter;     // +1 for every newly cached glyph
  int32_t glyphTotal;      // glyphs cached in all stored fonts
  uint8_t components;      // of the colour device that made the lookup
};

// The renderer's records kept on a document across renders (FPDoc::renderCache).
struct RenderCache {
  FontLookup* fontLookup;
};

// The context's lookup, made when it has none (its scale and the device's
// components; the document keeps it too). Null with error 4.
FontLookup* glyphCacheLookup(FPDoc* doc, RendStruct* context);

// Makes the lookup when the context has none (glyphCacheLookup), allocates a zeroed glyph outline
// (tag " FontPath") on the context's page with the context's chain, resets
// the glyph origin and switches glyph-outline mode on. The outline is the
// caller's (free with free after fpGlyphPathReset). Null with error 4.
GlyphOutline* glyphCacheStart(FPDoc* doc, RendStruct* context);

// The glyph matrix of text drawn with `textMatrix`: the program dictionary's
// FontMatrix when it has one, else the font record's, times the text
// matrix, translation dropped.
void glyphCacheMatrix(FPFont* font, const RawFont* program, const FPMatrix* textMatrix, FPMatrix* out);

// The stored font of the list with `number`, `source`, a matrix within
// 0.0001 of `matrix` and `italicAngle`, and, when `name` is given, that name
// and font. Null when none.
NewStoredFont* glyphCacheFindFont(FPFont* font, FontLookup* lookup, const char* name, int32_t number,
                                  const FPMatrix* matrix, float italicAngle, uint8_t source);

// Makes the stored font of the text node (addNewStoredFont): linked last,
// made current (and first when the list was empty), stamped with the
// lookup's use counter. Null with error 4 "for adding a NewStoredFont".
NewStoredFont* glyphCacheAddFont(FPFont* font, const VisObj* textNode, const RawFont* program, RendStruct* context,
                                 int32_t number, float italicAngle, uint8_t source);

// The stored-font number of the program for the text node. A program without
// one looks for a stored font of its font with the glyph matrix; the match
// becomes current and gives its number; without a match `*counter` (the
// process-wide counter) hands out a new one and nothing is current.
int32_t glyphCacheFontNumber(FPFont* font, const VisObj* textNode, const RawFont* program, RendStruct* context,
                             int32_t* counter, uint8_t source);

// The stored font the text node draws with, found or made and made current:
// the number of glyphCacheFontNumber (kept on the program), then the list,
// then a new stored font. Null with error 4.
NewStoredFont* glyphCacheSelectFont(RendStruct* context, FPFont* font, const VisObj* textNode, RawFont* program,
                                    uint8_t source);

// The slot of `code` in the current stored font: found, or taken anew
// (`*isNew` set) after flushing a full stored font. -1 with error 4
// "cache tree node" or "glyph slots".
int glyphCacheSlotFor(FontLookup* lookup, int code, bool* isNew);

// Takes the code out of the current stored font again (a glyph that could
// not be made): its slot is the last one taken.
void glyphCacheForget(FontLookup* lookup, int code);

// The slot at `index` of the stored font; null when no slot there was ever
// taken.
GlyphSlot* glyphCacheSlot(const NewStoredFont* stored, int index);

// Frees the tree and every slot's bitmaps and clears the slots (their
// chunks stay).
void glyphCacheFlush(NewStoredFont* font);

// When the lookup holds more than kGlyphCacheMaxGlyphs glyphs: with one
// stored font the whole lookup is freed (null returned), else the least
// recently used stored font goes and nothing is current. Pinned stored
// fonts never go (nor the lookup that holds them): with nothing else to
// evict, nothing goes.
FontLookup* glyphCacheEvict(FontLookup* lookup);

// glyphCacheEvict on the context's lookup after a text node, the context's
// and the document's references cleared when it goes. Not while a glyph
// procedure draws into a slot of the lookup.
void glyphCacheTrim(RendStruct* context);

// Keeps a stored font (null: nothing) from eviction while glyphs of it are
// drawn: a glyph procedure drawn among them may show text that fills the
// cache.
class StoredFontPin {
 public:
  explicit StoredFontPin(NewStoredFont* font) : font_(font) {
    if (font_) ++font_->pins;
  }
  ~StoredFontPin() {
    if (font_) --font_->pins;
  }
  StoredFontPin(const StoredFontPin&) = delete;
  StoredFontPin& operator=(const StoredFontPin&) = delete;

 private:
  NewStoredFont* font_;
};

// Frees every stored font and the lookup; null is ignored.
void glyphCacheFree(FontLookup* lookup);

// Frees the context's lookup and clears the document's reference.
void glyphCacheDrop(RendStruct* context);

// The check at band 1: the lookup goes when it was made at another scale
// (by 0.0001 or more) or for a one-component device.
void glyphCacheCheckScale(RendStruct* context);

// The document's lookup, or null.
FontLookup* renderDocFontLookup(FPDoc* doc);
// Makes `lookup` the document's (and the context's); 0 or error 4.
int renderSetFontLookup(FPDoc* doc, RendStruct* context, FontLookup* lookup);
// Frees the renderer's records of the document (its close).
void renderFreeDocCache(FPDoc* doc);
