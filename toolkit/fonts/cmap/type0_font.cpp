// Type 0 fonts: the descendant CIDFont, the Encoding CMap and the UCS2 CMap.
#include <cstdio>
#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cid_vertical.h"
#include "fonts/cmap/cmap.h"
#include "fonts/cmap/cmap_shelf_internal.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font.h"
#include "fonts/font/font_raw.h"

namespace {

constexpr int kSystemInfoTextSize = 100;

// The UCS2 CMap of the character collection that the CIDSystemInfo of
// `holder` names ("Adobe-Japan1-UCS2"); null when there is none.
CMap* loadUCS2(FPDoc* doc, FPDict* holder) {
  FPDict* info = fpDictFindDict(holder, "CIDSystemInfo");
  if (!info) {
    trvSetError(kErrNoSuchObject, "CIDSystemInfo missing from CMAP");
    return nullptr;
  }
  char registry[kSystemInfoTextSize], ordering[kSystemInfoTextSize];
  if (fpDictGetStringBuf(info, "Registry", registry, sizeof registry) < 0) {
    trvSetError(kErrSyntax, "Registry missing from CIDSystemInfo");
    return nullptr;
  }
  if (fpDictGetStringBuf(info, "Ordering", ordering, sizeof ordering) < 0) {
    trvSetError(kErrSyntax, "Ordering missing from CIDSystemInfo");
    return nullptr;
  }
  char name[2 * kSystemInfoTextSize + 8];
  std::snprintf(name, sizeof name, "%s-%s-UCS2", registry, ordering);
  return fpCMapShelfFile(doc, name);
}

// The Encoding CMap: a CMap file named by the entry, or an embedded CMap stream.
CMap* loadEncoding(FPDoc* doc, const FPObj* encoding) {
  if (encoding->type == kObjName) return fpCMapShelfFile(doc, encoding->v.name->text);
  if (encoding->type == kObjFile) return fpCMapShelfStream(doc, encoding->v.stream);
  return nullptr;
}

// The first descendant: a CIDFont dictionary, never another Type 0 font
// (which would load this one again).
FPDict* firstDescendant(FPArray* descendants) {
  FPObj* first = fpArrayGetObj(descendants, 0);
  FPName* subtype = first && first->type == kObjDict ? fpDictFindName(first->v.dict, "Subtype") : nullptr;
  if (!subtype || std::strcmp(subtype->text, "Type0") == 0) {
    trvSetError(kErrTypeCheck, "Descendant font must be a CIDFont dictionary");
    return nullptr;
  }
  return first->v.dict;
}

}  // namespace

FPFont* fpFontLoadType0(FPDoc* doc, FPDict* type0Dict) {
  if (!fpDictFindName(type0Dict, "BaseFont")) {
    trvSetError(kErrMissingKey, "BaseFont missing from type 0 font\n");
    return nullptr;
  }
  FPObj* descendants = fpDictGetObj(type0Dict, "DescendantFonts", kObjArray);
  if (!descendants) return nullptr;
  FPObj* encoding = fpDictFind(type0Dict, "Encoding");
  if (!encoding) {
    trvSetError(kErrMissingKey, "/Encoding missing from CID font");
    return nullptr;
  }
  FPDict* cidDict = firstDescendant(descendants->v.array);
  FPFont* font = cidDict ? fpFontLoad(doc, cidDict) : nullptr;
  if (!font) return nullptr;
  font->dict = type0Dict;
  // The program comes with the font; one that cannot be read leaves the
  // font to be drawn without it, as other fonts are.
  if (!font->rawFont && !fpFontLoadRawFont(font, fpGetFontPath())) trvClearError();
  font->encodingCMap = loadEncoding(doc, encoding);
  font->vertical = static_cast<uint8_t>(fpFontEncodingIsVertical(encoding, font->encodingCMap));
  if (font->encodingCMap) {
    font->ucs2 = loadUCS2(doc, fpCMapGetDict(font->encodingCMap));
    if (!font->ucs2) font->ucs2 = loadUCS2(doc, cidDict);
  }
  return font;
}
