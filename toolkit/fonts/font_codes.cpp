// Shown strings split into the codes of their font.
#include "core/char_string_alloc.h"
#include "fonts/cid_font.h"
#include "fonts/cmap.h"

FPCharString* fpFontStringToCodes(TRVChain* chain, FPFont* font, const FPSTRING* string) {
  if (!font || !string || string->length == 0) return nullptr;
  if (!(font->kind & kFontCIDKeyed)) return fpStringToCharString(chain, string, 1);
  // The Encoding CMap knows the code lengths, which may mix one and two
  // bytes (90ms-RKSJ-H, say); only without it are codes taken as two bytes.
  if (!font->encodingCMap) return fpStringToCharString(chain, string, font->toUnicode ? 2 : 1);
  FPCharString* codes = fpCharStringAlloc(chain, fpStringCountCodes(nullptr, string, font->encodingCMap));
  if (codes) fpStringCountCodes(codes->entries, string, font->encodingCMap);
  return codes;
}
