// The outline builder: a code's glyph program found and run, accented
// characters drawn from their two glyphs, hints stored.
#include "fonts/outline/glyph_build.h"

#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/base/alloc.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/cmap/cmap.h"
#include "fonts/encoding/encoding.h"
#include "fonts/font/font_glyphs.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/outline/glyph_hints_internal.h"
#include "fonts/sfnt/tt_glyph.h"
#include "fonts/type1/charstring_internal.h"

namespace {

constexpr const char* kNotdef = ".notdef";

// A glyph program's bytes ready to run; `owned` ones are freed after.
struct GlyphProgram {
  uint8_t* bytes;
  int32_t count;
};

bool isNotdef(const char* name) { return std::strcmp(name, kNotdef) == 0; }

// A copy of glyph `glyph`'s program of a CFF program; nothing for a glyph
// outside it.
int cffGlyphProgram(const CFFProgram* cff, int32_t glyph, GlyphProgram* out) {
  if (glyph < 0 || glyph >= cff->charStrings.count) return 0;
  const CFFSubrLocation& at = cff->charStrings.items[glyph];
  if (at.length == 0) return 0;
  out->bytes = static_cast<uint8_t*>(trvMalloc(at.length, "unencrypted charstring proc"));
  if (!out->bytes) return trvGetError();
  std::memcpy(out->bytes, cff->data + at.offset, at.length);
  out->count = static_cast<int32_t>(at.length);
  return 0;
}

// The program of a CharStrings value: a Type 1 string decrypted, a CFF
// glyph index's bytes copied.
int programOf(CharStringContext* ctx, const FPObj* value, GlyphProgram* out) {
  *out = {};
  if (value && value->type == kObjInt && ctx->raw->cff) return cffGlyphProgram(ctx->raw->cff, value->v.integer, out);
  if (!value || value->type != kObjString) return 0;
  out->bytes = ctx->kind == kRawFontType1 ? charStringDecrypt(value->v.string, ctx->privateDict, &out->count)
                                          : charStringCopy(value->v.string, &out->count);
  return out->bytes || value->v.string->length == 0 ? 0 : trvGetError();
}

FPObj* glyphNamed(RawFont* raw, const char* name) {
  return name && raw->charStrings ? fpDictFind(raw->charStrings, name) : nullptr;
}

// The CharStrings value for `code`: its glyph name, then the numbered
// names, then .notdef; null when the program has none of them.
FPObj* findGlyph(FPFont* font, RawFont* raw, int code, int column) {
  // Four-byte codes past the int range arrive negative: they have no name.
  const bool named = code >= 0 && code <= 255;
  const char* name = named ? (font->names[code] ? font->names[code] : kNotdef) : nullptr;
  if (name && !isNotdef(name))
    if (FPObj* found = glyphNamed(raw, name)) return found;
  if (named && (raw->numbering || font->nonStandardNames))
    if (FPObj* found = charGlyphLookup(raw->charStrings, font->names[code], code, raw->numbering, column))
      return found;
  return glyphNamed(raw, kNotdef);
}

int run(CharStringContext* ctx, const GlyphProgram& program) {
  int32_t firstOperator = 1;
  return charStringRun(ctx, program.bytes, program.count, &firstOperator);
}

// The point an element list ends at, from its start.
FPPoint listEnd(const PathOp* first) {
  FPPoint at = {0, 0};
  for (const PathOp* op = first; op; op = op->next) {
    const uint32_t count = pathOpCount(op) & ~1u;
    for (uint32_t k = 0; k < count; k += 2) at.x += op->values[k], at.y += op->values[k + 1];
  }
  return at;
}

// Runs the glyph of StandardEncoding code `code` into a list of its own,
// starting at `offset`, and links it after the outline's elements. The
// component's metrics are not the composite's: they are put back.
int drawComponent(CharStringContext* parent, int code, FPPoint offset) {
  GlyphOutline* outline = parent->outline;
  const char* name = fpEncodingGlyphName(code & 0xFF, kEncodingStandard);
  FPObj* value = name ? glyphNamed(parent->raw, name) : nullptr;
  if (!value) return 0;
  CharStringContext ctx;
  charStringContextInit(&ctx, parent->doc, parent->font, parent->raw, outline);
  ctx.privateDict = parent->privateDict;
  ctx.localSubrs = parent->localSubrs;
  GlyphProgram program;
  if (int rc = programOf(&ctx, value, &program)) return rc;
  const GlyphOutline saved = *outline;
  outline->first = outline->last = nullptr;
  int rc = program.bytes ? run(&ctx, program) : 0;
  std::free(program.bytes);
  PathOp* first = outline->first;
  PathOp* last = outline->last;
  *outline = saved;
  if (rc != 0 || !first) return rc;
  const FPPoint end = listEnd(outline->first);
  first->values[0] += offset.x - end.x;
  first->values[1] += offset.y - end.y;
  if (outline->last) outline->last->next = first;
  else outline->first = first;
  outline->last = last;
  return 0;
}

// The accented character of a seac (Type 1) or of endchar's four operands
// (Type 2): the base glyph at the origin, the accent at its offset.
int drawAccented(CharStringContext* ctx) {
  const float adx = static_cast<float>(ctx->seac[0]), ady = static_cast<float>(ctx->seac[1]);
  const float accentX = ctx->kind == kRawFontType1 ? adx + ctx->outline->sideBearingX - ctx->seacSideBearing : adx;
  if (int rc = drawComponent(ctx, ctx->seac[2], {0, 0})) return rc;
  return drawComponent(ctx, ctx->seac[3], {accentX, ady});
}

int runProgram(CharStringContext* ctx, const GlyphProgram& program) {
  GlyphOutline* outline = ctx->outline;
  int rc = program.bytes ? run(ctx, program) : 0;
  std::free(program.bytes);
  if (rc == 0 && ctx->hasSeac && !outline->first) rc = drawAccented(ctx);
  if (rc == 0) rc = glyphHintsStore(ctx);
  return rc;
}

// A glyph found nowhere: a CFF glyph still advances by defaultWidthX.
int notFound(CharStringContext* ctx) {
  if (ctx->kind != kRawFontCFF) return 0;
  const float width = fpDictNumberOr(ctx->privateDict, "defaultWidthX", 0);
  ctx->outline->advanceX = width;
  ctx->outline->advanceY = 0;
  ctx->outline->penX += width;
  return 0;
}

int runGlyph(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, FPObj* value) {
  CharStringContext ctx;
  charStringContextInit(&ctx, doc, font, raw, outline);
  if (!value) return notFound(&ctx);
  GlyphProgram program;
  if (int rc = programOf(&ctx, value, &program)) return rc;
  return runProgram(&ctx, program);
}

int runCFFGlyph(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, int32_t glyph);

// A CID-keyed CFF glyph: the CID (the code, or what the font's CMap gives
// it), its glyph through the charset, and its font dictionary's Private
// dictionary and local subroutines.
int runCID(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, int code) {
  const int cid = fpFontCodeToCID(font, code);
  const CFFProgram* cff = raw->cff;
  const int32_t glyph = cff->cidKeyed ? cffGlyphOfCID(cff, cid) : cid;
  return runCFFGlyph(doc, font, raw, outline, glyph < 0 || glyph >= cff->charStrings.count ? 0 : glyph);
}

// Glyph `glyph` of a CFF program; a CID-keyed one runs with its font
// dictionary's Private dictionary and local subroutines.
int runCFFGlyph(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, int32_t glyph) {
  const CFFProgram* cff = raw->cff;
  CharStringContext ctx;
  charStringContextInit(&ctx, doc, font, raw, outline);
  if (cff->cidKeyed) {
    const int32_t fd = cff->fdSelect[glyph];
    if (int rc = cffFontDictLoad(doc, raw, fd)) return rc;
    ctx.privateDict = cff->fdArray[fd].privateDict;
    ctx.localSubrs = &cff->fdArray[fd].localSubrs;
  }
  GlyphProgram program = {};
  if (int rc = cffGlyphProgram(cff, glyph, &program)) return rc;
  return runProgram(&ctx, program);
}

}  // namespace

int fpGlyphOutlineNamed(FPDoc* doc, RawFont* raw, GlyphOutline* outline, const char* name) {
  return runGlyph(doc, nullptr, raw, outline, glyphNamed(raw, name));
}

int fpGlyphOutlineOfCFFGlyph(FPDoc* doc, RawFont* raw, GlyphOutline* outline, int32_t glyph) {
  if (!raw->cff || glyph < 0 || glyph >= raw->cff->charStrings.count)
    return trvSetError(kErrOutOfRange, "No glyph %d in the CFF program", glyph);
  return runCFFGlyph(doc, nullptr, raw, outline, glyph);
}

int fpGlyphOutlineBuild(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, int code, int column) {
  code &= 0xFFFF;
  switch (raw->kind) {
    case kRawFontTrueType:
    case kRawFontCIDTrueType:
      return fpTrueTypeGlyphPath(font, raw, outline, code);
    case kRawFontType1:
    case kRawFontCFF:
      return runGlyph(doc, font, raw, outline, findGlyph(font, raw, code, column));
    case kRawFontCIDCFF:
      return raw->cff ? runCID(doc, font, raw, outline, code) : 0;
    default:
      return trvSetError(kErrNotAvailable, "Glyphs of program kind %d are not drawn from outlines", raw->kind);
  }
}
