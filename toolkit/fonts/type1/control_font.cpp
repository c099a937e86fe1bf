// The control font: the font new text starts in before the user picks one.
// Its codes are Unicode values and its glyphs come from the UniFont file.
#include <cstring>

#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/base/error_status.h"
#include "fonts/encoding/encoding.h"
#include "fonts/font/font.h"

namespace {

int putName(FPDict* dict, const char* key, const char* value) {
  FPObj* name = fpObjName(value);
  return name ? fpDictPutKey(dict, key, name) : trvGetError();
}

}  // namespace

FPFont* fpFontCreateControlFont(FPDoc* doc) {
  auto* font = static_cast<FPFont*>(trvChainAllocr(doc->mainChain, sizeof(FPFont)));
  FPDict* dict = fpDictCreate(doc);
  if (!font || !dict) return nullptr;
  if (putName(dict, "Subtype", "Type1") || putName(dict, "BaseFont", "EditControl") ||
      putName(dict, "FontName", "Tarvel-Unifont"))
    return nullptr;
  std::memset(font, 0, sizeof(FPFont));
  font->kind = kFontControl | kFontType1;
  font->encodingKind = kEncodingOwnNames;
  font->nonStandardNames = 1;
  font->missingWidth = 250;
  font->defaultWidth = 500.0f;
  font->fontMatrix = {0.001f, 0, 0, 0.001f, 0, 0};
  font->box = {850.0f, -150.0f, -250.0f, 1000.0f};
  font->descent = -250;
  font->dict = dict;
  return font;
}
