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

FPCharString* fpFontStringToCodes(TRVChain* chain, FPFont* font, const FPSTRING* string) {
  if (!font || !string || string->length == 0) return nullptr;
  if (!(font->kind & kFontCIDKeyed)) return fpStringToCharString(chain, string, 1);
  // The Encoding CMap knows the code lengths, which may mix one and two
  // bytes (90ms-RKSJ-H, say).
  if (!font->encodingCMap) return fpStringToCharString(chain, string, fpFontTwoByteCodesWithoutCMap(font) ? 2 : 1);
  FPCharString* codes = fpCharStringAlloc(chain, fpStringCountCodes(nullptr, string, font->encodingCMap));
  if (codes) fpStringCountCodes(codes->entries, string, font->encodingCMap);
  return codes;
}
