// Shown strings split into the codes of their font.
#include <cstring>

#include "core/objects/char_string_alloc.h"
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cmap.h"
#include "core/objects/dict_find.h"

int fpFontTwoByteCodesWithoutCMap(const FPFont* font) {
  if (!font || !(font->kind & kFontCIDKeyed) || font->encodingCMap) return 0;
  if (font->toUnicode) return 1;
  FPName* encoding = fpDictFindName(font->dict, "Encoding");
  return encoding && std::strstr(encoding->text, "Identity") ? 1 : 0;
}

namespace {

// Bytes per code where every code of the font has one length; 0 where its
// Encoding CMap decides each code's length (which may mix one and two
// bytes: 90ms-RKSJ-H, say).
int fixedCodeWidth(const FPFont* font) {
  if (!(font->kind & kFontCIDKeyed)) return 1;
  if (!font->encodingCMap) return fpFontTwoByteCodesWithoutCMap(font) ? 2 : 1;
  return 0;
}

}  // namespace

int32_t fpFontStringFillCodes(FPFont* font, const FPSTRING* string, FPCharEntry* out) {
  const int width = fixedCodeWidth(font);
  return width ? fpStringFillCharEntries(out, string, width) : fpStringCountCodes(out, string, font->encodingCMap);
}

FPCharString* fpFontStringToCodes(TRVChain* chain, FPFont* font, const FPSTRING* string) {
  if (!font || !string || string->length == 0) return nullptr;
  if (const int width = fixedCodeWidth(font)) return fpStringToCharString(chain, string, width);
  FPCharString* codes = fpCharStringAlloc(chain, fpStringCountCodes(nullptr, string, font->encodingCMap));
  if (codes) fpStringCountCodes(codes->entries, string, font->encodingCMap);
  return codes;
}
