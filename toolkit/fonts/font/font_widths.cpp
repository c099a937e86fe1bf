// Widths of simple fonts: the Widths array, the built-in metrics of standard
// fonts, and the repair of Widths arrays that some producers fill with one
// width for every code.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font_setup_internal.h"
#include "fonts/encoding/glyph_names.h"

namespace {

// A simple font has one-byte codes: a table never needs more entries.
constexpr int32_t kMaxWidthEntries = 256;

// The codes that the font's Encoding Differences name.
void codesNamedByDifferences(FPDict* fontDict, bool named[256]) {
  std::memset(named, 0, 256);
  FPArray* array = fpDictFindArray(fpDictFindDict(fontDict, "Encoding"), "Differences");
  if (!array) return;
  int32_t code = 0;
  for (int32_t i = 0; i < array->count; ++i) {
    const FPObj& element = array->elements[i];
    if (element.type == kObjInt) {
      code = element.v.integer;
    } else if (element.type == kObjName) {
      if (code >= 0 && code < 256) named[code] = true;
      if (code < 256) ++code;
    }
  }
}

// Some producers write one width for every code: when all the codes that
// Differences does not name share a width, the built-in widths of the
// standard font of that name replace them in the array.
void repairBogusWidths(FPFont* font, const StdFontMetrics* metrics, FPArray* widths) {
  bool named[256];
  codesNamedByDifferences(font->dict, named);
  int32_t codes = widths->count < 256 ? widths->count : 256;
  bool first = true;
  int32_t shared = 0;
  for (int32_t code = 0; code < codes; ++code) {
    if (named[code]) continue;
    int32_t width = fpObjToInt(&widths->elements[code]);
    if (!first && width != shared) return;
    shared = width;
    first = false;
  }
  for (int32_t code = 0; code < codes; ++code) {
    if (named[code]) continue;
    for (const FPWidthEntry* entry = metrics->entries; entry->code != 0; ++entry) {
      if (entry->code != code) continue;
      auto width = static_cast<int32_t>(entry->width);
      if (width != 0) fpArrayPutObj(widths, code, fpObjInt(width));
      break;
    }
  }
}

// FirstChar and LastChar as stored: 16-bit.
uint16_t charBound(int32_t value) { return static_cast<uint16_t>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value); }

// The code of entry `i` from `firstChar`; one past the largest code
// stays the largest (no code asks for it).
int32_t entryCode(int32_t firstChar, int32_t i) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{firstChar} + i, INT32_MAX));
}

int widthsFromArray(FPDoc* doc, FPFont* font, const char* name, FPArray* widths, int32_t* reached) {
  FPObj* firstObject = fpDictGetObj(font->dict, "FirstChar", kObjInt);
  if (!firstObject) return trvGetError();
  int32_t firstChar = firstObject->v.integer;
  FPObj* lastObject = fpDictGetObj(font->dict, "LastChar", kObjInt);
  if (!lastObject) return trvGetError();
  int32_t lastChar = lastObject->v.integer;
  int64_t span = static_cast<int64_t>(lastChar) - firstChar + 1;
  int32_t count = static_cast<int32_t>(std::llabs(span) < kMaxWidthEntries ? std::llabs(span) : kMaxWidthEntries);
  font->firstChar = charBound(firstChar);
  font->lastChar = charBound(lastChar);
  const StdFontMetrics* metrics = fpStdMetricsFind(name);
  if (firstChar == 0 && lastChar >= 255 && metrics) repairBogusWidths(font, metrics, widths);
  auto* table = static_cast<FPWidthEntry*>(trvChainAllocr(doc->mainChain, sizeof(FPWidthEntry) * (count + 1)));
  if (!table) return trvGetError();
  int32_t given = widths->count < count ? widths->count : count;
  for (int32_t i = 0; i < count; ++i) {
    float width = i < given ? fpObjToFloat(fpArrayGetObj(widths, i)) : 0.0f;
    table[i] = {entryCode(firstChar, i), width, 0};
  }
  font->widths = table;
  font->widthCount = count;
  *reached = given;
  return 0;
}

// The standard Latin font that the words of `name` suggest: Times,
// Courier or Helvetica, bold for "Bold" or "Demi", italic for "Italic".
const StdFontMetrics* metricsByWords(const char* name) {
  const char* family = std::strstr(name, "Times") ? "Times" : std::strstr(name, "Courier") ? "Courier" : "Helvetica";
  bool bold = std::strstr(name, "Bold") || std::strstr(name, "Demi");
  bool italic = std::strstr(name, "Italic") != nullptr;
  bool times = family[0] == 'T';
  const char* style = bold && italic ? (times ? "BoldItalic" : "BoldOblique")
                      : bold         ? "Bold"
                      : italic       ? (times ? "Italic" : "Oblique")
                                     : (times ? "Roman" : "");
  char standard[40];
  std::snprintf(standard, sizeof standard, "%s%s%s", family, *style ? "-" : "", style);
  return fpStdMetricsFind(standard);
}

void widthsFromMetrics(FPFont* font, const char* name) {
  const StdFontMetrics* metrics = fpStdMetricsFind(name);
  if (!metrics) {
    trvSetError(kErrDoesNotExist, "Font '%s' description not found", name);
    metrics = metricsByWords(name);
    font->substitutedMetrics = 1;
  }
  font->widths = metrics->entries;
  font->widthCount = metrics->count;
  font->firstChar = charBound(metrics->firstChar);
  font->lastChar = charBound(metrics->lastChar);
  font->kind |= kFontBuiltInMetrics;
  font->defaultWidth = 250.0f;
}

}  // namespace

const char* fontName(FPDoc* doc, FPFont* font) {
  for (const char* key : {"BaseFont", "Name"}) {
    if (FPName* value = fpDictFindName(font->dict, key)) return value->text;
  }
  char text[32];
  std::snprintf(text, sizeof text, "UnnamedFont_%d", doc->unnamedFontCount++);
  FPName* name = fpNameIntern(text);
  if (!name) return nullptr;
  const FPObj value = fpObjMakeName(name);
  if (fpDictPutKey(font->dict, "Name", &value) != 0) return nullptr;
  return name->text;
}

int fontSetUpWidths(FPDoc* doc, FPFont* font, const char* name, int32_t* reached) {
  *reached = 0;
  if (FPArray* widths = fpDictFindArray(font->dict, "Widths")) return widthsFromArray(doc, font, name, widths, reached);
  widthsFromMetrics(font, name);
  return 0;
}

void fontFillMissingWidths(FPFont* font, int32_t reached) {
  if (font->kind & kFontBuiltInMetrics) return;  // constant tables are complete
  auto* table = const_cast<FPWidthEntry*>(font->widths);
  for (int32_t i = reached; i < font->widthCount; ++i) table[i].width = font->missingWidth;
}

float fontTableWidth(const FPFont* font, int code) {
  if (!font->widths) return 0.0f;
  if (font->kind & kFontBuiltInMetrics) {
    if (code < 0 || code > 255) return 0.0f;
    int glyph = fpGlyphIndex(font->names[code]);
    if (glyph < 0 || glyph == kGlyphNotdef) return 0.0f;
    return fpStdMetricsWidth(font->widths, glyph, code);
  }
  // Entries run from the dictionary's FirstChar, which the stored one
  // (16-bit) may have clamped.
  if (font->widthCount == 0) return 0.0f;
  const int64_t index = int64_t{code} - font->widths[0].code;
  if (code > font->lastChar || index < 0 || index >= font->widthCount) return 0.0f;
  return font->widths[index].width;
}
