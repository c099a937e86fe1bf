// The character check of the editor.
#include "fonts/edit/font_edit_char.h"

#include <cstring>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "fonts/font/text_widths.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/cmap/cmap.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/font_unicode.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/outline/glyph_build.h"

namespace {

constexpr int kSpace = 32;

// Hands back the result of trvSetError, so callers can return it directly as their own answer.
int cannot() { return trvSetError(kErrNotAvailable, "No such character in font"); }

// A TrueType glyph with outline data: a location of its own among the
// non-empty glyphs.
bool hasOutline(const TTTables* tt, int glyph) {
  // Glyph 0 is refused as well, so a code that maps to no glyph does not pass as a character.
  if (glyph <= 0 || glyph >= tt->glyphCount || !tt->locations) return false;
  const int32_t location = tt->locations[glyph];
  return location != -1 && location != 0 && location <= tt->glyphCacheCount;
}

// The .notdef entry does not count, or a code without a character would seem to have a glyph.
bool inCharStrings(const RawFont* raw, const char* name) {
  if (!raw->charStrings || !name || std::strcmp(name, ".notdef") == 0) return false;
  FPName* key = fpNameFind(name);
  FPDictEntry** slot = key ? fpDictFindSlot(raw->charStrings, key) : nullptr;
  return slot && *slot;
}

// Programs that number their glyphs (G41, g41, C65) have them under such
// names whatever the font calls them.
bool numberedGlyph(FPFont* font, RawFont* raw, int code) {
  if (!raw->numbering && !font->nonStandardNames) return false;
  // An encoding kind beyond kEncodingPDFDoc is not used as a lookup column; the standard encoding
  // takes its place.
  const int column = font->encodingKind <= kEncodingPDFDoc ? int{font->encodingKind} : int{kEncodingStandard};
  return charGlyphLookup(raw->charStrings, font->names[code], code, raw->numbering, column) != nullptr;
}

bool encodingIsIdentity(FPFont* font) {
  FPName* encoding = fpDictFindName(font->dict, "Encoding");
  // The substring test accepts both Identity-H and Identity-V, and a font without an encoding name
  // is treated the same way.
  return !encoding || std::strstr(encoding->text, "Identity");
}

// Whether the program has a glyph of its own for the code.
bool programShows(FPFont* font, RawFont* raw, int code, int unicode, bool valueIsCode) {
  switch (raw->kind) {
    case kRawFontCIDTrueType:
      // A space has no outline to find, so it is accepted before the glyph is looked at.
      return unicode == kSpace || hasOutline(&raw->tt, ttCodeToGlyphId(&raw->tt, font, code));
    case kRawFontTrueType: {
      if (unicode == kSpace) return true;
      const int glyph = valueIsCode ? ttUnicodeToGlyphId(font, raw, unicode) : fpFontCodeToGlyphId(font, raw, code);
      return hasOutline(&raw->tt, glyph);
    }
    case kRawFontType1:
    case kRawFontCFF:
      // The range test comes first because it guards the index into names.
      return code >= 0 && code < 256 && (inCharStrings(raw, font->names[code]) || numberedGlyph(font, raw, code));
    case kRawFontCIDCFF:
      // Under another encoding the CMap decides whether the code is mapped, and without a CMap the
      // answer is no. Under Identity the code itself is the CID to look for.
      if (!encodingIsIdentity(font)) return font->encodingCMap && fpCMapIsMapped(font->encodingCMap, code);
      return raw->cff && cffGlyphOfCID(raw->cff, code) >= 0;
    case kRawFontUniFont:
      return true;
    default:
      return false;
  }
}

bool isTrueType(const RawFont* raw) { return raw->kind == kRawFontTrueType || raw->kind == kRawFontCIDTrueType; }

}  // namespace

// Settles on a code first, then asks for its width, then for its glyph; the first step that fails
// decides the error.
int fpFontEditAddChar(FPFont* font, int unicode, int flag, int* direct) {
  *direct = 1;
  if (!font || unicode == kFontUndrawableSpace) return 0;
  if (font->kind & kFontType3) return trvSetError(kErrNotAvailable, "Unable to edit type3 font");
  RawFont* raw = font->rawFont ? font->rawFont : fpFontLoadRawFont(font, fpGetBuiltInFontDir());
  if (!raw) raw = font->rawFont;  // loaded, though FreeType would not open it
  if (!raw) return trvSetError(kErrNotAvailable, "Font has no raw Font");
  int code = unicode;
  if (flag == 0) {
    code = fpFontUnicodeToCode(font, unicode);
    if (code < 0) {
      *direct = 0;
      return cannot();
    }
  } else if (isTrueType(raw) && font->toUnicode) {
    // A negative result means the map has no code for the value, and the value itself stays the
    // code.
    const int reversed = fpCMapReverse(font->toUnicode, unicode);
    if (reversed >= 0) code = reversed;
  }
  // Tested again because the translation above may have produced this code from another value.
  if (code == kFontUndrawableSpace) return 0;
  // A simple font reads one byte per code: a larger code would show as two.
  if (!(font->kind & kFontCIDKeyed) && code > 255) return cannot();
  if (fpFontCharWidth(font, code) == 0) return cannot();
  // The value counts as the code only if no translation changed it: with a non-zero flag and value
  // 65 reversed to code 36, a TrueType glyph is looked up by code 36, not by Unicode 65.
  return programShows(font, raw, code, unicode, flag != 0 && code == unicode) ? 0 : cannot();
}
