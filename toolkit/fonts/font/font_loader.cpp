// The font loader: one record per font dictionary of a document.
#include <cstring>

#include "core/base/chain.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cid_vertical.h"
#include "fonts/cmap/cmap.h"
#include "fonts/cmap/cmap_load_internal.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font.h"
#include "fonts/encoding/font_encoding.h"
#include "fonts/font/font_setup_internal.h"

namespace {

// The newest record of the dictionary: the memo's, while it still holds it.
FPFont* findLoaded(FPDoc* doc, FPDict* fontDict) {
  // Dictionaries can share a slot, so a hit counts only if its dict matches; otherwise the list is
  // walked and a match takes over the slot. fpDocAddFont prepends and clears the memo, so the
  // first match is the newest record.
  FPFont*& memo = doc->fontMemo[fpFontMemoSlot(fontDict)];
  if (memo && memo->dict == fontDict) return memo;
  for (FPFont* font = doc->fonts; font; font = font->next)
    if (font->dict == fontDict) return memo = font;
  return nullptr;
}

uint8_t kindOfSubtype(const char* subtype) {
  if (std::strcmp(subtype, "Type1") == 0) return kFontType1;
  if (std::strcmp(subtype, "Type3") == 0) return kFontType3;
  if (std::strcmp(subtype, "CIDFontType2") == 0) return kFontCIDType2;
  if (std::strcmp(subtype, "CIDFontType0") == 0) return kFontCIDType0;
  // TrueType and MMType1 are among the subtypes that land here.
  return kFontOtherKind;
}

// Codes outside FirstChar..LastChar have no glyph names (a font without
// either keeps only the name of code 0).
void clearNamesOutsideRange(FPFont* font) {
  // FirstChar 40 and LastChar 126 clear codes 32 to 39 and 127 to 255. The cap at 256 keeps a
  // larger FirstChar inside the name table.
  int upTo = font->firstChar < 256 ? font->firstChar : 256;
  for (int code = 32; code < upTo; ++code) font->names[code] = nullptr;
  for (int code = font->lastChar + 1; code < 256; ++code) font->names[code] = nullptr;
}

// Widths, descriptor values, names, box and matrix of a new record: 0 or
// the widths' error.
int setUp(FPDoc* doc, FPFont* font) {
  // Carries the result of the width step to fontFillMissingWidths; it stays 0 for a CID-keyed
  // font.
  int32_t reached = 0;
  if (font->kind & kFontCIDKeyed) {
    if (int rc = fpFontReadCIDWidths(doc, font)) return rc;
    if (int rc = fpFontReadCIDVerticalMetrics(doc, font)) return rc;
  } else {
    const char* name = fontName(doc, font);
    if (!name) return trvGetError();
    if (int rc = fontSetUpWidths(doc, font, name, &reached)) return rc;
  }
  fontSetUpDescriptor(font);
  fontFillMissingWidths(font, reached);
  fpFontSetEncoding(font);
  // Must follow fpFontSetEncoding: the record starts zeroed, so there are no names to trim before
  // that.
  clearNamesOutsideRange(font);
  fontSetUpBoxAndMatrix(font);
  return 0;
}

}  // namespace

FPFont* fpFontLoad(FPDoc* doc, FPDict* fontDict) {
  if (FPFont* loaded = findLoaded(doc, fontDict)) return loaded;
  FPName* subtype = fpDictFindName(fontDict, "Subtype");
  if (!subtype) {
    trvSetError(kErrMissingKey, "/Subtype missing from font dict");
    return nullptr;
  }
  // Read before the split because both branches use it. From here each exit either frees the map
  // or leaves it with a font record.
  CMap* toUnicode = fpFontReadToUnicode(fontDict, doc);
  if (std::strcmp(subtype->text, "Type0") == 0) {
    FPFont* font = fpFontLoadType0(doc, fontDict);
    if (!font) {
      fpCMapFree(toUnicode);
      return nullptr;
    }
    // The map from the Type 0 dictionary itself wins over whatever fpFontLoadType0 set; without
    // one, that stays.
    if (toUnicode) {
      fpCMapFree(font->toUnicode);
      font->toUnicode = toUnicode;
    }
    return font;
  }
  auto* font = static_cast<FPFont*>(trvChainAllocr(doc->mainChain, sizeof(FPFont)));
  if (!font) {
    fpCMapFree(toUnicode);
    return nullptr;
  }
  // Zero is a meaningful state: a null rawFont and face mean nothing is loaded yet, and a zero
  // programError that no read has failed.
  std::memset(font, 0, sizeof(FPFont));
  font->kind = kindOfSubtype(subtype->text);
  font->dict = fontDict;
  font->toUnicode = toUnicode;
  if (setUp(doc, font) != 0) {
    fpCMapFree(toUnicode);
    return nullptr;
  }
  // Listed only once set up, so findLoaded never returns a half-filled record, and a dictionary
  // that failed is tried afresh on the next call.
  fpDocAddFont(doc, font);
  return font;
}
