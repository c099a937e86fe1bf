// The codes a code-named Type 1 program shows a document's characters
// under. Such a program is written with its own Encoding (its glyph names
// are numbers, so the document's names cannot re-encode it): each code
// becomes the position its glyph has in that Encoding. An accented glyph
// the Encoding lacks is drawn from its base letter and its accent where the
// standard font of the same family describes it that way.
#include <cstring>

#include "core/objects/dict_find.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/font/std_composites.h"
#include "fonts/outline/glyph_build.h"
#include "fonts/type1/font_program.h"
#include "render/eps/eps_internal.h"

namespace {

bool isNotdef(const char* name) { return !name || !name[0] || std::strcmp(name, ".notdef") == 0; }

int positionIn(const char* const* encoding, const char* name) {
  if (isNotdef(name)) return -1;
  for (int code = 0; code < 256; ++code)
    if (encoding[code] && std::strcmp(encoding[code], name) == 0) return code;
  return -1;
}

// The standard font of the font's family (fixed pitch: Courier, serif:
// Times, else Helvetica) and slant.
const char* standardSubstitute(const FPFont* font) {
  const int32_t flags = font->descriptor.flags;
  const bool italic = (flags & kFontFlagItalic) != 0;
  if (flags & kFontFlagFixedPitch) return italic ? "Courier-Oblique" : "Courier";
  if (flags & kFontFlagSerif) return italic ? "Times-Italic" : "Times-Roman";
  return italic ? "Helvetica-Oblique" : "Helvetica";
}

// The program's glyph for `code`: the name the document's encoding gives
// it when the program has that glyph, else the numbered glyph the program
// has for it; empty without either.
std::string programGlyphName(FPFont* font, RawFont* raw, int code) {
  const char* name = font->names[code];
  if (!isNotdef(name) && raw->charStrings && fpDictFind(raw->charStrings, name)) return name;
  const int column = font->encodingKind <= kEncodingPDFDoc ? int{font->encodingKind} : int{kEncodingStandard};
  char found[kNumberedNameSize] = "";
  if (!charGlyphLookup(raw->charStrings, name, code, raw->numbering, column, found)) return "";
  return found;
}

float matrixScale(float value) { return value != 0 ? value : 0.001f; }

}  // namespace

void epsMapGlyphCodes(FPFont* font, RawFont* raw, EpsFont* info) {
  FPProgramGlyphs program{};
  if (!raw || raw->kind != kRawFontType1 || !raw->numbering || fpFontProgramGlyphs(font, &program) != 0) return;
  info->fontMatrixA = matrixScale(font->fontMatrix.a);
  info->fontMatrixD = matrixScale(font->fontMatrix.d);
  info->shownCodes.resize(256);
  const char* substitute = standardSubstitute(font);
  for (int code = 0; code < 256; ++code) {
    info->shownCodes[code] = static_cast<uint8_t>(code);
    const std::string name = programGlyphName(font, raw, code);
    if (name.empty() || !program.encoding) continue;
    const int position = positionIn(program.encoding, name.c_str());
    if (position >= 0) {
      info->shownCodes[code] = static_cast<uint8_t>(position);
      continue;
    }
    if (!fpCompositeGlyph(substitute, name.c_str())) continue;
    const GlyphComposite* entry = fpCompositeGlyph(substitute, font->names[code]);
    if (!entry) continue;
    const int base = positionIn(program.encoding, fpGlyphName(entry->base));
    const int accent = positionIn(program.encoding, fpGlyphName(entry->accent));
    info->composites[code] = EpsComposite{base >= 0 ? uint32_t(base) : uint32_t(code),
                                          accent >= 0 ? uint32_t(accent) : uint32_t(code),
                                          float(entry->accentX), float(entry->accentY)};
  }
}
