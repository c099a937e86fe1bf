// Installed substitutes, chosen by name, for non-embedded CID-keyed fonts.
#include "fonts/match/named_cid_substitute.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/text/text_case.h"
#include "fonts/list/font_list.h"
#include "fonts/list/named_fonts.h"
#include "fonts/match/cid_substitute.h"
#include "fonts/match/cjk_substitute.h"

namespace {

// Weights from this FontWeight up are drawn bold.
constexpr float kBoldFontWeight = 600;

bool hasAny(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// The family part of the name: up to the style that follows "-" or ",",
// without the "PS" that PostScript names of TrueType families end it with
// ("TimesNewRomanPS-BoldMT").
void familyOf(const char* name, char* out) {
  std::string family(name, std::strcspn(name, "-,"));
  fpFontFamilyKey(family.c_str(), out);
  const std::size_t length = std::strlen(out);
  if (length > 2 && std::strcmp(out + length - 2, "PS") == 0) out[length - 2] = '\0';
}

// Whether the widths that are not zero are all the same.
bool widthsAllEqual(FPArray* widths) {
  float first = 0;
  for (int32_t k = 0; k < fpArrayCount(widths); ++k) {
    const float width = fpObjToFloat(fpArrayGetObj(widths, k));
    if (width == 0) continue;
    if (first == 0) first = width;
    if (width != first) return false;
  }
  return true;
}

// The descendant CIDFont's FontDescriptor.
FPDict* descriptorOf(FPFont* font) {
  FPDict* descendant = fpCIDFontDescendant(font);
  return descendant ? fpDictFindDict(descendant, "FontDescriptor") : nullptr;
}

// Whether the font's CIDs have characters to be drawn by: through its
// ToUnicode CMap, or, for a font without a ToUnicode stream, when its
// ordering is Identity, whose CIDs stand for the characters of their own
// values. (The program is first asked for before the font is given its
// ToUnicode CMap: a font with the stream waits for it.) Never for a
// collection with a language font of its own, which draws it alone.
bool hasCharacters(FPFont* font) {
  CIDCollection collection = {};
  const bool known = fpCIDFontCollection(font, &collection);
  if (known && fpCJKOrderingLanguage(collection.ordering) != nullptr) return false;
  if (font->toUnicode) return true;
  return known && std::strcmp(collection.ordering, "Identity") == 0 && !fpDictFindStream(font->dict, "ToUnicode");
}

}  // namespace

NamedFontWish fpNamedFontWish(const char* baseFont, FPDict* descriptor, FPArray* widths) {
  NamedFontWish wish = {};
  const char* name = fpFontSkipSubsetPrefix(baseFont);
  familyOf(name, wish.family);
  std::string lowered(name);
  strLower(lowered.data());
  const int32_t flags = fpDictIntOr(descriptor, "Flags", 0);
  wish.bold = hasAny(lowered, {"bold", "black", "heavy", "demi"}) ||
              fpDictNumberOr(descriptor, "FontWeight", 0) >= kBoldFontWeight || (flags & kFontFlagForceBold) != 0;
  wish.italic = hasAny(lowered, {"italic", "oblique"}) || (flags & kFontFlagItalic) != 0 ||
                fpDictNumberOr(descriptor, "ItalicAngle", 0) != 0;
  wish.monospaced = widths && widthsAllEqual(widths);
  return wish;
}

RawFont* fpFontLoadNamedCIDSubstitute(FPDoc* doc, FPFont* font) {
  if (!(font->kind & kFontCIDKeyed) || !hasCharacters(font)) return nullptr;
  FPName* baseFont = fpDictFindName(font->dict, "BaseFont");
  if (!baseFont) return nullptr;
  const NamedFontWish wish = fpNamedFontWish(baseFont->text, descriptorOf(font), nullptr);
  const char* path = fpInstalledFontForFamily(wish.family, wish.bold, wish.italic, wish.monospaced);
  return path ? fpFontLoadCIDSubstitute(doc, font, path, font->toUnicode, true) : nullptr;
}
