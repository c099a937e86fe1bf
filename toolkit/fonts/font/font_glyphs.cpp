// Codes of font records to glyphs: TrueType lookups and FreeType drawing.
#include "fonts/font/font_glyphs.h"

#include <cstring>

#include "core/objects/array.h"
#include "fonts/cmap/cmap.h"
#include "core/objects/dict_find.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_codes.h"
#include "fonts/font/font.h"
#include "fonts/font/font_kind_text.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/sfnt/tt_lookup_internal.h"

namespace {

constexpr int kNoCode = 0xFFFE;

// The code's name in the font's base-encoding column (kinds 0 to 3), else
// among the font's own names.
const char* glyphNameOf(const FPFont* font, int code) {
  if (code < 0 || code > 255) return nullptr;
  if (font->encodingKind <= kEncodingPDFDoc) return fpEncodingGlyphName(code, font->encodingKind);
  return font->names[code];
}

// The position of `name` in the program's Encoding, or -1.
int encodingPosition(const RawFont* raw, const char* name) {
  for (int32_t at = 0; at < fpArrayCount(raw->encoding) && at < 256; ++at) {
    const FPObj& element = raw->encoding->elements[at];
    if (element.type == kObjName && std::strcmp(element.v.name->text, name) == 0) return at;
  }
  return -1;
}

FT_UInt charIndex(FT_Face face, long value) { return FT_Get_Char_Index(face, static_cast<FT_ULong>(value)); }

// A Type 1 or CFF program's glyph: by the code's glyph name where the
// program has it (a Unicode character map would take the code for a
// Unicode value), else through the character map.
int programGlyph(const FPFont* font, const RawFont* raw, FT_Face face, int code) {
  const char* name = code >= 0 && code < 256 ? font->names[code] : nullptr;
  if (int glyph = name ? fpCFFGlyphIndexByName(face, name) : 0; glyph > 0) return glyph;
  if (fpFTFaceIsAdobe(face)) code = fpFontEncodingIndex(font, raw, code);
  return static_cast<int>(charIndex(face, code));
}

// A simple TrueType font: the character FreeType looks up for the code, or
// -1 when the code is to be found by its post name.
long trueTypeMappedValue(const FPFont* font, const RawFont* raw, FT_Face face, int code) {
  if (code > 256) return code;
  const TTTables& tt = raw->tt;
  int kind = font->encodingKind;
  // A Unicode map takes a named encoding's codes as their characters: in
  // WinAnsi 0x92 is quoteright, U+2019, not the control U+0092.
  const bool unicode = fpFTFaceIsUnicode(face);
  if (kind == kEncodingMacRoman || kind == kEncodingWinAnsi) {
    if (unicode || (tt.platform == 3 && tt.encoding == 1) || tt.platform == 0)
      return fpGlyphUnicode(fpEncodingGlyphIndex(code, kind));
    if (tt.platform == 1 && tt.encoding == 0) {
      int macCode = fpEncodingConvertCode(code, kind, kEncodingMacRoman);
      return macCode > 0 ? macCode : -1;
    }
    return code;
  }
  if (unicode) return code;
  return tt.glyphNames ? -1 : code;
}

// A code whose glyph an /Encoding dictionary names, in a font drawn through
// a Unicode character map: the glyph of the name's character when the map
// has one ("uni10D0" through Differences), else 0.
FT_UInt namedCharacterGlyph(const FPFont* font, FT_Face face, int code) {
  if (code < 0 || code > 255 || !fpFTFaceIsUnicode(face) || !fpDictFindDict(font->dict, "Encoding")) return 0;
  const int unicode = fpGlyphNameUnicode(font->names[code]);
  return unicode > 0 ? charIndex(face, unicode) : 0;
}

// An installed program standing in for a missing one knows nothing of the
// document's codes: through a Unicode character map, a code takes the
// glyph of its glyph name's character.
FT_UInt installedProgramGlyph(const FPFont* font, FT_Face face, int code) {
  if (!font->substitutePath || !fpFTFaceIsUnicode(face)) return 0;
  const int unicode = fpGlyphNameUnicode(glyphNameOf(font, code));
  return unicode > 0 ? charIndex(face, unicode) : 0;
}

bool isUnicodeMap(const FT_CharMap map) {
  return map->platform_id == 0 || (map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 10));
}

bool isMacRomanMap(const FT_CharMap map) { return map->platform_id == 1 && map->encoding_id == 0; }

bool isSymbolMap(const FT_CharMap map) { return map && map->platform_id == 3 && map->encoding_id == 0; }

// `value` through the face's map `map`; the face keeps the map it had.
FT_UInt charIndexIn(FT_Face face, FT_CharMap map, long value) {
  if (value <= 0) return 0;
  const FT_CharMap chosen = face->charmap;
  if (map != chosen && FT_Set_Charmap(face, map) != 0) return 0;
  const FT_UInt glyph = charIndex(face, value);
  if (map != chosen) FT_Set_Charmap(face, chosen);
  return glyph;
}

// A non-symbolic font whose codes name their glyphs by a Latin encoding
// (WinAnsi, MacRoman, or Differences on them): its glyphs are found by
// those names, whatever map the program holds them in.
bool namesLatinGlyphs(const FPFont* font) {
  return !(font->descriptor.flags & kFontFlagSymbolic) && fpDictFind(font->dict, "Encoding");
}

// The glyph of `code`'s glyph name through each of the program's maps, in
// the order its kind asks for: a Unicode map by the name's character, the
// Macintosh Roman map by the name's code there; then by the program's post
// name. 0 when none has it (a program with one Macintosh Roman map draws
// WinAnsi's bullet, 0x95, at its own 0xA5).
FT_UInt latinNameGlyph(const FPFont* font, const RawFont* raw, FT_Face face, int code) {
  const char* name = glyphNameOf(font, code);
  if (!name) return 0;
  for (int k = 0; face && k < face->num_charmaps; ++k)
    if (isUnicodeMap(face->charmaps[k]))
      if (FT_UInt glyph = charIndexIn(face, face->charmaps[k], fpGlyphNameUnicode(name))) return glyph;
  for (int k = 0; face && k < face->num_charmaps; ++k)
    if (isMacRomanMap(face->charmaps[k]))
      if (FT_UInt glyph = charIndexIn(face, face->charmaps[k], fpEncodingCodeOfName(name, kEncodingMacRoman)))
        return glyph;
  const int glyph = ttPostNameIndex(&raw->tt, name);
  return glyph > 0 ? static_cast<FT_UInt>(glyph) : 0;
}

// A code of a non-symbolic font named by a Latin encoding.
bool latinNamedCode(const FPFont* font, int code) { return code >= 0 && code < 256 && namesLatinGlyphs(font); }

// The program's maps for a lookup by glyph name outside the renderer: the
// font's face when it is open over `raw`, else one opened over the raw
// font's bytes for as long as this lives. No face (no bytes, or FreeType
// refuses them) leaves the post names alone.
class ProgramMaps {
 public:
  ProgramMaps(const FPFont* font, const RawFont* raw) {
    if (font->face && font->rawFont == raw) {
      face_ = static_cast<FT_Face>(font->face);
      return;
    }
    FT_Library library = raw->programBytes ? fpFTLibrary() : nullptr;
    if (library && FT_New_Memory_Face(library, raw->programBytes, static_cast<FT_Long>(raw->programLength), 0,
                                      &face_) == 0)
      owned_ = true;
    else
      face_ = nullptr;
  }
  ~ProgramMaps() {
    if (owned_) FT_Done_Face(face_);
  }
  ProgramMaps(const ProgramMaps&) = delete;
  ProgramMaps& operator=(const ProgramMaps&) = delete;
  // Null when the program has no face; a face of another program (a glyph
  // count of its own) is not used.
  FT_Face face(const RawFont* raw) const {
    return face_ && face_->num_glyphs == raw->tt.glyphCount ? face_ : nullptr;
  }

 private:
  FT_Face face_ = nullptr;
  bool owned_ = false;
};

// 1 when the program's only usable map is Macintosh Roman (1,0): FreeType
// may give such a face a Unicode map of its own, made from its glyph names.
bool onlyMacRomanMap(const RawFont* raw) { return raw->tt.platform == 1 && raw->tt.encoding == 0; }

// The glyph of `code` as it stands in the program's Macintosh Roman map.
FT_UInt macRomanCodeGlyph(FT_Face face, int code) {
  for (int k = 0; k < face->num_charmaps; ++k)
    if (isMacRomanMap(face->charmaps[k])) return charIndexIn(face, face->charmaps[k], code);
  return 0;
}

int trueTypeGlyph(const FPFont* font, const RawFont* raw, FT_Face face, int code) {
  if (FT_UInt installed = installedProgramGlyph(font, face, code)) return static_cast<int>(installed);
  if (FT_UInt named = namedCharacterGlyph(font, face, code)) return static_cast<int>(named);
  const bool latin = latinNamedCode(font, code);
  // A symbol map holds a non-symbolic font's glyphs at codes of its own:
  // the names come first.
  if (latin && isSymbolMap(face->charmap))
    if (FT_UInt glyph = latinNameGlyph(font, raw, face, code)) return static_cast<int>(glyph);
  long mapped = trueTypeMappedValue(font, raw, face, code);
  if (mapped < 0) {
    int glyph = ttPostNameIndex(&raw->tt, glyphNameOf(font, code));
    return glyph >= 0 ? glyph : code;
  }
  FT_UInt glyph = charIndex(face, mapped);
  if (!glyph && latin) glyph = latinNameGlyph(font, raw, face, code);
  // Some producers put the codes themselves into a map of another kind.
  if (!glyph && mapped != code) glyph = charIndex(face, code);
  // A subset whose only map is Macintosh Roman often holds the content's
  // codes there as they stand (a WinAnsi 0xA5 drawing the program's bullet).
  if (!glyph && onlyMacRomanMap(raw)) glyph = macRomanCodeGlyph(face, code);
  return static_cast<int>(glyph ? glyph : charIndex(face, 0xF000 | code));
}

// A CID-keyed CFF program's glyph of a CID: FreeType takes the glyph
// index of a bare program as the CID; one inside OpenType is indexed by
// glyph, found through the charset.
int cidCFFGlyph(const RawFont* raw, FT_Face face, int cid) {
  if (FT_IS_CID_KEYED(face) || !raw->cff || !raw->cff->cidKeyed) return cid;
  return cffGlyphOfCID(raw->cff, cid);
}

// 1 when a CIDToGIDMap stream itself sends `cid` to glyph 0: subsets put
// real glyphs there, and the map is followed as it stands. CID 0 is left
// out: it is the undefined character.
bool mapAsksGlyphZero(const FPFont* font, int cid) {
  return font->cidToGlyph && cid > 0 && cid < font->cidToGlyphCount && font->cidToGlyph[cid] == 0;
}

// 1 when a symbol map (3,0) itself sends a one-byte code to glyph 0.
bool symbolMapAsksGlyphZero(const TTTables* tt, int code) {
  return tt->platform == 3 && tt->encoding == 0 && code > 0 && code < 256 && ttCmapMapsToGlyphZero(tt, code);
}

// 1 when the font's program is the document's own: a code it has no glyph
// for shows its .notdef (glyph 0), which may be a box. An installed
// program standing in for a missing one draws nothing for codes it lacks.
bool programDrawsNotdef(const FPFont* font) {
  return !font->substitutePath && fpFontIsEmbedded(font->dict);
}

// A TrueType program's codes go to its .notdef when its character maps
// have no glyph for them, unless the font names WinAnsi or MacRoman as its
// whole Encoding: a code without a name there is left blank.
bool trueTypeDrawsNotdef(FPFont* font) {
  const FPName* encoding = fpDictFindName(font->dict, "Encoding");
  const bool latin = encoding && (std::strcmp(encoding->text, "WinAnsiEncoding") == 0 ||
                                   std::strcmp(encoding->text, "MacRomanEncoding") == 0);
  return !latin && programDrawsNotdef(font);
}

// The glyph an embedded CIDFontType2 program draws for `cid`: its
// CIDToGIDMap's entry, the CID itself past the map's end or without a map;
// glyph 0 (the CID 0, or a map's 0) is drawn too. -1 past the program's
// glyphs.
int embeddedCIDTrueTypeGlyph(const FPFont* font, FT_Face face, int cid) {
  const int glyph = font->cidToGlyph && cid < font->cidToGlyphCount ? font->cidToGlyph[cid] : cid;
  return glyph < face->num_glyphs ? glyph : -1;
}

}  // namespace

int fpFontCodeToCID(FPFont* font, int code) {
  char16_t cid[4] = {};
  if (!fpFontHasIdentityEncoding(font) && font->encodingCMap && fpCMapLookup(font->encodingCMap, cid, 4, code) > 0)
    return cid[0];
  return code;
}

int fpFontHasIdentityEncoding(FPFont* font) {
  // An embedded CMap stream maps codes to CIDs of its own.
  FPObj* encoding = fpDictFind(font->dict, "Encoding");
  if (!encoding) return 1;
  return encoding->type == kObjName && std::strstr(encoding->v.name->text, "Identity") != nullptr;
}

int fpFontCodeToGlyphId(FPFont* font, RawFont* raw, int code) {
  const TTTables* tt = &raw->tt;
  const char* name = glyphNameOf(font, code);
  if (!latinNamedCode(font, code)) return ttSimpleCodeToGlyphId(tt, font->encodingKind, code, name);
  // As the renderer draws it: a symbol map's codes are the program's own,
  // so the glyph's name comes first; another map's miss is looked up by
  // the name through the program's other maps and post names.
  const bool symbolMap = tt->platform == 3 && tt->encoding == 0;
  int glyph = symbolMap ? 0 : ttSimpleCodeToGlyphId(tt, font->encodingKind, code, name);
  if (glyph == 0) {
    const ProgramMaps maps(font, raw);
    glyph = static_cast<int>(latinNameGlyph(font, raw, maps.face(raw), code));
  }
  if (glyph == 0 && symbolMap) glyph = ttSimpleCodeToGlyphId(tt, font->encodingKind, code, name);
  return glyph > 0 && glyph < tt->glyphCount ? glyph : 0;
}

int ttCodeToGlyphId(const TTTables* tt, FPFont* font, int code) {
  int glyph = 0;
  if (!fpFontHasIdentityEncoding(font)) {
    char16_t cid[4] = {};
    glyph = font->encodingCMap && fpCMapLookup(font->encodingCMap, cid, 4, code) > 0 ? cid[0]
                                                                                    : fpFontCodeToGlyphId(font, font->rawFont, code);
    return glyph >= 0 && glyph < tt->glyphCount ? glyph : 0;
  }
  return ttCIDToGlyphId(tt, font, code);
}

int ttUnicodeToGlyphId(FPFont* font, RawFont* raw, int unicode) {
  return ttUnicodeToGlyphIdIn(&raw->tt, fpFTFaceIsUnicode(static_cast<FT_Face>(font->face)), unicode);
}

int fpFontEncodingIndex(const FPFont* font, const RawFont* raw, int code) {
  // Names some programs hold in place of the font's.
  static const char* const kAlternates[][2] = {{"quoteright", "apostrophemod"}, {"quoteleft", "commaturnedmod"},
                                               {"f_l", "fl"}};
  const char* name = code >= 0 && code < 256 ? font->names[code] : nullptr;
  if (!name || !raw->encoding) return code;
  int at = encodingPosition(raw, name);
  for (const auto& alternate : kAlternates)
    if (at < 0 && std::strcmp(name, alternate[0]) == 0) at = encodingPosition(raw, alternate[1]);
  return at >= 0 ? at : code;
}

uint8_t* fpFTGlyphByCode(FPDoc* doc, FPFont* font, FT_Face face, int code, int* width, int* rows,
                         FTStroke stroke) {
  *width = *rows = 0;
  const RawFont* raw = font->rawFont;
  if (code == kNoCode || !raw || !face) return nullptr;
  int glyph = 0;
  bool glyphZeroAsked = false;
  if (raw->kind == kRawFontCIDTrueType) {
    // A CIDFontType2 program's glyphs are found through its CIDToGIDMap, never its cmap.
    const int cid = fpFontCodeToCID(font, code);
    if (programDrawsNotdef(font)) {
      glyph = embeddedCIDTrueTypeGlyph(font, face, cid);
      glyphZeroAsked = true;
    } else {
      glyph = ttCIDToGlyphId(&raw->tt, font, cid);
      glyphZeroAsked = mapAsksGlyphZero(font, cid);
    }
  } else if (raw->kind == kRawFontCIDCFF) {
    const int cid = fpFontCodeToCID(font, code);
    glyph = cidCFFGlyph(raw, face, cid);
    // CID 0 is the program's .notdef; CIDs its charset lacks draw nothing.
    glyphZeroAsked = cid == 0 && programDrawsNotdef(font);
  } else if (!face->charmap) {
    glyph = code;
  } else {
    switch (raw->kind) {
      case kRawFontType1:
      case kRawFontCFF:
        glyph = programGlyph(font, raw, face, code);
        glyphZeroAsked = glyph == 0 && programDrawsNotdef(font);
        break;
      case kRawFontTrueType:
        glyph = trueTypeGlyph(font, raw, face, code);
        // A code that a Macintosh Roman map alone lacks is left blank.
        glyphZeroAsked = glyph == 0 && (symbolMapAsksGlyphZero(&raw->tt, code) ||
                                        (trueTypeDrawsNotdef(font) && !onlyMacRomanMap(raw)));
        break;
      default:
        return nullptr;
    }
  }
  if (glyph < 0 || (glyph == 0 && !glyphZeroAsked)) return nullptr;
  return fpFTRenderGlyph(glyph, face, doc, code, font, width, rows, stroke);
}

uint8_t* fpFTRenderGlyph(int glyph, FT_Face face, FPDoc*, int code, FPFont* font, int* width, int* rows,
                         FTStroke stroke) {
  int blank = 0;
  uint8_t* pixels = fpFTRenderGlyphIndex(face, glyph, width, rows, stroke, &blank);
  if (blank) fpFontAddSpaceCode(font, code);
  return pixels;
}
