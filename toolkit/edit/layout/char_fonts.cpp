/*
 * Decides whether, and under which code, a font shows a character, and ends a line with a hyphen
 * on that basis. fpTLMapUnicode just looks codes up and leaves an error when it finds none. The
 * text check and the hyphen both ask tlFontShows and go by its return value; where the font at
 * hand fails, the text check looks for another font and the hyphen turns to the callback.
 */
#include "edit/layout/char_fonts.h"

#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "doc/fonts/font_find_char.h"
#include "doc/page/page_record.h"
#include "edit/layout/char_fonts_internal.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/font/font_record.h"
#include "fonts/font/text_widths.h"

namespace {

int noSuchChar() {
  trvSetError(kErrNotAvailable, "No such character in font");
  return -1;
}

// The first code of the font's own encoding whose glyph the standard
// Symbol or ZapfDingbats encoding gives `u`; -1 when none.
int symbolicCode(const FPFont* font, int u) {
  // Any kind but Symbol is taken for ZapfDingbats here, so isSymbolic must hold before the call.
  const char* table = font->encodingKind == kEncodingSymbol ? "Symbol" : "ZapfDingbats";
  for (const FPWidthEntry* entry = fpEncodingGetTable(table); entry && entry->code != 0; ++entry) {
    if (fpGlyphUnicode(entry->glyph) != u) continue;
    const char* name = fpGlyphName(entry->glyph);
    // The table's own code is not used: the font may place the glyph elsewhere, so its names
    // decide.
    for (int code = 0; code < 256; ++code)
      if (font->names[code] && std::strcmp(font->names[code], name) == 0) return code;
    return -1;
  }
  return -1;
}

bool isSymbolic(const FPFont* font) {
  return font->encodingKind == kEncodingSymbol || font->encodingKind == kEncodingZapfDingbats;
}

// A Type 3 font, which no program stands behind to edit, shows a letter
// whose code has a width and a glyph procedure of its own.
bool type3Shows(FPFont* font, int unicode) {
  const int code = fpFontUnicodeToCode(font, unicode);
  // The range test comes first because the code indexes names.
  if (code < 0 || code > 255 || !font->names[code] || fpFontCharWidth(font, code) == 0) return false;
  return fpDictFind(fpDictFindDict(font->dict, "CharProcs"), font->names[code]) != nullptr;
}

}  // namespace

bool tlFontShows(FPFont* font, int unicode) {
  if (font && (font->kind & kFontType3)) return type3Shows(font, unicode);
  int direct = 0;
  const bool shows = font && fpFontEditAddChar(font, unicode, 0, &direct) == 0;
  // Cleared on success too, so an error pending from before the call is lost.
  trvClearError();
  return shows;
}

int fpTLMapUnicode(FPFont* font, int u) {
  if (!font) return noSuchChar();
  const int code = fpFontUnicodeToCode(font, u);
  if (code >= 0) return code;
  if (isSymbolic(font)) {
    const int found = symbolicCode(font, u);
    return found >= 0 ? found : noSuchChar();
  }
  return u == 32 ? kTLSoftSpace : noSuchChar();
}

int fpTLFontCanShowText(TLine* line, int32_t index, const char16_t* text, FPFont* font) {
  if (!line || !text) return 1;
  FPFont* at = font ? font : fpTLGetTypingFontAtPos(line, index, nullptr);
  for (const char16_t* c = text; *c; ++c) {
    if (*c <= 32 || *c == kTLSoftSpace || tlFontShows(at, *c)) continue;
    // With no font to start from there is no search, and the first character that needs showing
    // gives 0.
    FPFont* other = at ? fpFontFindForChar(line->page->doc, at, *c) : nullptr;
    trvClearError();
    if (!other) return 0;
  }
  return 1;
}

int fpTLAppendHyphen(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  int code = 0;
  for (int asked = 0; !code; ++asked) {
    // The font is read again on each pass, so a change made by the callback is seen. If neither
    // hyphen shows after that one request, asked is 1 and the error is set.
    FPFont* font = fpTLGetFontAtPos(line, line->count, nullptr, nullptr);
    if (tlFontShows(font, '-')) code = '-';
    else if (tlFontShows(font, 0xAD)) code = 0xAD;
    else if (!callback || asked > 0 || !callback(font, 0, userData))
      return trvSetError(kErrDoesNotExist, "No Hyphen character in font");
  }
  if (int rc = fpTLSetLineEnd(line, code)) return rc;
  return fpTLMarkSoftHyphen(line);
}
