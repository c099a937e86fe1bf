// TrueType fonts, simple and CID-keyed, as Type 42 fonts: the program's
// tables as the sfnts array, and a glyph of CharStrings for each code the
// page shows, the glyph the renderer draws for it, named after its Unicode
// value (so that the text can be read back from the PostScript) and shown
// with glyphshow. Subset programs whose codes have no glyph names draw so
// as they draw on screen.
#include <cstdio>
#include <cstdlib>
#include <set>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "doc/fonts/ps_font_text.h"
#include "doc/fonts/type42_write.h"
#include "doc/page/page_display.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/encoding/glyph_codes.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "render/eps/eps_internal.h"

namespace {

int glyphOf(FPFont* font, RawFont* raw, uint32_t code) {
  if (raw->kind == kRawFontTrueType) return fpFontCodeToGlyphId(font, raw, static_cast<int>(code));
  const int cid = fpFontCodeToCID(font, static_cast<int>(code));
  if (!font->cidToGlyph) return cid;
  return cid >= 0 && cid < font->cidToGlyphCount ? font->cidToGlyph[cid] : 0;
}

// The glyph-list name of one Unicode value.
std::string unicodeName(int unicode) {
  const char* standard = fpUnicodeGlyphName(unicode);
  if (standard && standard[0]) return standard;
  char text[16];
  std::snprintf(text, sizeof text, unicode > 0xFFFF ? "u%06X" : "uni%04X", unicode);
  return text;
}

// The name of a glyph: its Unicode text's (a ligature's letters joined by
// underscores), made unique with its glyph number where two glyphs share
// a text.
std::string nameFor(FPFont* font, uint32_t code, int glyph, std::set<std::string>* used) {
  std::string name;
  char16_t* text = fpFontCodeToUnicodeString(font, static_cast<int>(code));
  trvClearError();
  for (const char16_t* unit = text; unit && *unit; ++unit) {
    int unicode = *unit;
    if (unicode >= 0xD800 && unicode < 0xDC00 && unit[1] >= 0xDC00 && unit[1] < 0xE000)
      unicode = 0x10000 + ((unicode - 0xD800) << 10) + (*++unit - 0xDC00);
    if (unicode <= 0) continue;
    if (!name.empty()) name += '_';
    name += unicodeName(unicode);
  }
  std::free(text);
  if (name.empty()) name = "g" + std::to_string(glyph);
  if (!used->insert(name).second) {
    name += ".g" + std::to_string(glyph);
    used->insert(name);
  }
  return name;
}

}  // namespace

bool epsWriteTrueTypeGlyphs(EpsContext* eps, FPFont* font, EpsFont* info) {
  RawFont* raw = fpFontLoadRawFont(font, nullptr);
  trvClearError();
  if (!raw || raw->substitute || !raw->tt.data) return false;
  if (raw->kind != kRawFontTrueType && raw->kind != kRawFontCIDTrueType) return false;
  std::string sfnts;
  if (t42WriteTables(raw, &sfnts) != 0) {
    trvClearError();
    return false;
  }
  // Every code of the font that the page shows.
  std::map<uint32_t, int> glyphs;
  for (VisObj* node = fpPageGetVisList(eps->page, nullptr); node; node = node->next) {
    if (node->kind != kVisText || fpVisText(node)->font != font || !fpVisText(node)->glyphs) continue;
    const FPCharString* chars = fpVisText(node)->glyphs;
    for (int32_t i = 0; i < chars->count; ++i) glyphs.emplace(chars->entries[i].code, glyphOf(font, raw, chars->entries[i].code));
  }
  std::set<std::string> used;
  std::string charStrings;
  for (const auto& [code, glyph] : glyphs) {
    std::string name;
    psAppendName(&name, nameFor(font, code, glyph, &used).c_str());
    info->glyphNames[code] = name;
    charStrings += name + " " + std::to_string(glyph) + " def\n";
  }
  FPName* base = fpDictFindName(font->dict, "BaseFont");
  trvClearError();
  info->name = epsNumberedName(base ? base->text : "TrueTypeFont");
  const double units = raw->tt.unitsScale * 1000;
  std::string text = "%!PS-TrueTypeFont\n11 dict begin\n/FontType 42 def\n/FontMatrix [1 0 0 1 0 0] def\n/FontName " +
                     info->name + " def\n/PaintType 0 def\n/FontBBox [";
  for (double v : {raw->tt.xMin / units, raw->tt.yMin / units, raw->tt.xMax / units, raw->tt.yMax / units}) {
    epsAppendNumber(&text, v, 4);
    text += ' ';
  }
  text += "] def\n/Encoding 256 array def\n0 1 255 {Encoding exch /.notdef put} for\n/CharStrings " +
          std::to_string(glyphs.size() + 1) + " dict dup begin\n/.notdef 0 def\n" + charStrings + "end def\n/sfnts [\n";
  epsPut(eps, text);
  epsPut(eps, sfnts);
  epsPut(eps, "] def\nFontName currentdict end definefont pop\n");
  return true;
}
