#include "fonts/type1/font_program.h"


#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/kept_error_status.h"
#include "fonts/sfnt/tt_lookup_internal.h"

namespace {

// The CharStrings of a Type 1 program, or the post names of a TrueType one,
// have a glyph called `name`.
int programHasGlyph(const void* program, const char* name) {
  const auto* raw = static_cast<const RawFont*>(program);
  if (raw->charStrings) {
    FPName* key = fpNameFind(name);
    FPDictEntry** slot = key ? fpDictFindSlot(raw->charStrings, key) : nullptr;
    return slot && *slot ? 1 : 0;
  }
  return ttPostNameIndex(&raw->tt, name) >= 0;
}

// The program's Encoding as 256 names (null where it holds no name), made
// once in the document's chain.
const char* const* encodingNames(FPDoc* doc, RawFont* raw) {
  if (!raw->encoding || fpArrayCount(raw->encoding) < 256) return nullptr;
  if (raw->encodingNames) return raw->encodingNames;
  auto* names = static_cast<const char**>(trvChainAllocr(doc->mainChain, 256 * sizeof(const char*)));
  if (!names) return nullptr;
  for (int code = 0; code < 256; ++code) {
    const FPObj& element = raw->encoding->elements[code];
    names[code] = element.type == kObjName ? element.v.name->text : nullptr;
  }
  raw->encodingNames = names;
  return names;
}

int mapsLowCodes(const TTTables* tt) {
  for (int code = 0; code < 24; ++code)
    if (tt->codeTable && code < tt->codeTableSize && tt->codeTable[code] != 0) return 1;
  return 0;
}

}  // namespace

int fpFontProgramGlyphs(FPFont* font, FPProgramGlyphs* glyphs) {
  // The caller's error status is kept: a font without a loadable program is
  // an answer here, not a failure.
  RawFont* raw = fpKeepingErrorStatus([font] { return fpFontLoadProgram(font); });
  if (!raw) raw = font->rawFont;
  if (!raw || raw->kind == kRawFontUniFont) return 1;
  *glyphs = FPProgramGlyphs{};
  glyphs->numbering = raw->numbering;
  glyphs->rangeEncoding = raw->rangeEncoding;
  glyphs->encoding = encodingNames(font->dict->owner, raw);
  glyphs->trueType = raw->kind == kRawFontTrueType || raw->kind == kRawFontCIDTrueType;
  glyphs->codeTableSize = raw->tt.codeTableSize;
  glyphs->mapsLowCodes = glyphs->trueType && mapsLowCodes(&raw->tt);
  glyphs->hasGlyph = programHasGlyph;
  glyphs->program = raw;
  return 0;
}
