#include "fonts/encoding/glyph_codes.h"

#include <cstring>

#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/encoding/numbered_names.h"

namespace {

// The value of a name made only of decimal digits when below 256, else -1.
int smallDecimal(const char* name) {
  if (!*name) return -1;
  int value = 0;
  for (; *name; ++name) {
    if (*name < '0' || *name > '9') return -1;
    value = value * 10 + (*name - '0');
    if (value >= 256) return -1;
  }
  return value;
}

// The code of a variant glyph ("one.oldstyle", "a.sc"): that of the name
// before its first period; -1 for a name without one or starting with it.
int variantCode(const char* name, int kind, int style) {
  const char* period = std::strchr(name, '.');
  char base[64];
  auto length = static_cast<std::size_t>(period ? period - name : 0);
  if (length == 0 || length >= sizeof base) return -1;
  std::memcpy(base, name, length);
  base[length] = 0;
  return fpGlyphNameCode(base, kind, style);
}

// The first code of the Symbol or ZapfDingbats encoding whose glyph is `index`.
int symbolCode(int kind, int index) {
  const FPWidthEntry* entry = fpEncodingGetTable(kind == kEncodingSymbol ? "Symbol" : "ZapfDingbats");
  for (; entry && entry->code != 0; ++entry)
    if (entry->glyph == index && entry->code >= 0 && entry->code < 256) return entry->code;
  return -1;
}

}  // namespace

int fpGlyphNameCode(const char* name, int kind, int style) {
  if (!name || std::strcmp(name, ".notdef") == 0) return -1;
  int index = fpGlyphIndex(name);
  if (index < 0) {
    int numbered = fpGlyphNumberedValue(name, style);
    if (numbered >= 0) return numbered;
    int decimal = smallDecimal(name);
    return decimal >= 0 ? decimal : variantCode(name, kind, style);
  }
  if (kind == kEncodingSymbol || kind == kEncodingZapfDingbats) return symbolCode(kind, index);
  int code = fpEncodingCodeOfName(name, kEncodingPDFDoc);
  return code != 0 ? code : -1;
}

const char* fpUnicodeGlyphName(int unicode) {
  if (unicode < 0 || unicode > 0xFFFF) return nullptr;
  // PDFDocEncoding differs from Latin-1 at some codes (0xA0 is the Euro
  // sign there); those values are looked up like any other.
  const char* pdfDocName = unicode < 256 ? fpEncodingTableGlyphName(unicode) : nullptr;
  if (pdfDocName && fpGlyphUnicode(fpGlyphIndex(pdfDocName)) == unicode) return pdfDocName;
  int index = fpUnicodeGlyphIndex(unicode);
  return index >= 0 ? fpGlyphName(index) : nullptr;
}

int fpGlyphNamesCodeOfUnicode(const char* const names[256], int unicode) {
  const char* name = fpUnicodeGlyphName(unicode);
  if (!name) return -1;
  for (int code = 0; code < 256; ++code)
    if (names[code] && std::strcmp(names[code], name) == 0) return code;
  return -1;
}

namespace {

// The value of `digits` hexadecimal digits at `text` (upper case, as glyph
// names write them), or -1.
int hexValue(const char* text, std::size_t digits) {
  if (std::strlen(text) != digits) return -1;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') value = value * 16 + (c - '0');
    else if (c >= 'A' && c <= 'F') value = value * 16 + (c - 'A' + 10);
    else return -1;
  }
  return value;
}

}  // namespace

int fpGlyphNameUnicode(const char* name) {
  if (!name) return -1;
  const uint16_t listed = fpGlyphUnicode(fpGlyphIndex(name));
  if (listed != kNoUnicode) return listed;
  if (std::strncmp(name, "uni", 3) == 0) return hexValue(name + 3, 4);
  if (name[0] != 'u') return -1;
  for (std::size_t digits = 4; digits <= 6; ++digits)
    if (int value = hexValue(name + 1, digits); value >= 0) return value <= 0x10FFFF ? value : -1;
  return -1;
}
