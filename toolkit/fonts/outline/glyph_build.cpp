// The outline builder: a code's glyph program found and run, accented
// characters drawn from their two glyphs, hints stored.
#include "fonts/outline/glyph_build.h"

#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "fonts/encoding/encoding.h"
#include "fonts/font/dict_values.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/outline/glyph_hints.h"
#include "fonts/sfnt/tt_glyph.h"
#include "fonts/type1/charstring.h"

namespace {

constexpr const char* kNotdef = ".notdef";

// A glyph program's bytes ready to run; `owned` ones are freed after.
struct GlyphProgram {
  uint8_t* bytes;
  int32_t count;
};

bool isNotdef(const char* name) { return std::strcmp(name, kNotdef) == 0; }

// The program of a CharStrings value, decrypted for Type 1.
int programOf(CharStringContext* ctx, const FPObj* value, GlyphProgram* out) {
  *out = {};
  if (!value || value->type != kObjString) return 0;
  out->bytes = ctx->kind == kRawFontType1 ? charStringDecrypt(value->v.string, ctx->privateDict, &out->count)
                                          : charStringCopy(value->v.string, &out->count);
  return out->bytes || value->v.string->length == 0 ? 0 : trvGetError();
}

FPObj* glyphNamed(RawFont* raw, const char* name) {
  return name && raw->charStrings ? fpDictFindValue(raw->charStrings, name) : nullptr;
}

// The CharStrings value for `code`: its glyph name, then the numbered
// names, then .notdef; null when the program has none of them.
FPObj* findGlyph(FPFont* font, RawFont* raw, int code, int column) {
  const char* name = code <= 255 ? (font->names[code] ? font->names[code] : kNotdef) : nullptr;
  if (name && !isNotdef(name))
    if (FPObj* found = glyphNamed(raw, name)) return found;
  if (code <= 255 && (raw->numbering || font->nonStandardNames))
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

int runGlyph(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, FPObj* value) {
  CharStringContext ctx;
  charStringContextInit(&ctx, doc, font, raw, outline);
  if (!value) return 0;
  GlyphProgram program;
  if (int rc = programOf(&ctx, value, &program)) return rc;
  int rc = program.bytes ? run(&ctx, program) : 0;
  std::free(program.bytes);
  if (rc == 0 && ctx.hasSeac && !outline->first) rc = drawAccented(&ctx);
  if (rc == 0) rc = glyphHintsStore(&ctx);
  return rc;
}

}  // namespace

int fpGlyphOutlineNamed(FPDoc* doc, RawFont* raw, GlyphOutline* outline, const char* name) {
  return runGlyph(doc, nullptr, raw, outline, glyphNamed(raw, name));
}

int fpGlyphOutlineBuild(FPDoc* doc, FPFont* font, RawFont* raw, GlyphOutline* outline, int code, int column) {
  code &= 0xFFFF;
  switch (raw->kind) {
    case kRawFontTrueType:
    case kRawFontCIDTrueType:
      return fpTrueTypeGlyphPath(font, raw, outline, code);
    case kRawFontType1:
      return runGlyph(doc, font, raw, outline, findGlyph(font, raw, code, column));
    default:
      return trvSetError(kErrNotAvailable, "Glyphs of program kind %d are not drawn from outlines", raw->kind);
  }
}
