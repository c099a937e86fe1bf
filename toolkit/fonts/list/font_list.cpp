// Font list records and the name helpers the lists match fonts by.
#include "fonts/list/font_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/text/char_class.h"
#include "core/text/text_utils.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/raw_font.h"

namespace {

constexpr int kSubsetTagLength = 6;

char* copyText(const char* text, const char* tag) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(trvMalloc(size, tag));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

bool endsWith(const char* text, std::size_t length, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return length >= n && std::strncmp(text + length - n, suffix, n) == 0;
}

// Consults only a program that is already loaded and never loads one. Glyph 0, the missing-glyph
// shape in TrueType, counts as no glyph.
bool hasGlyph(FPFont* font, int code) {
  RawFont* raw = font->rawFont;
  return raw && (raw->kind == kRawFontTrueType || raw->kind == kRawFontCIDTrueType) &&
         fpFontCodeToGlyphId(font, raw, code) != 0;
}

}  // namespace

FontList* fpFontListCreate(int32_t n) {
  if (n < 1) return nullptr;
  auto* list = static_cast<FontList*>(trvMalloc(sizeof(FontList) * static_cast<std::size_t>(n), "fpFontListCreate"));
  // The entries must start out null because fpFontListFree reads each path to decide what to free,
  // even in a list that was only partly filled.
  if (list) std::fill(list, list + n, FontList{});
  return list;
}

void fpFontListFree(FontList* list, int32_t count) {
  if (!list) return;
  for (int32_t k = 0; k < count; ++k) {
    // A path marks an entry whose name is also a heap copy. Names in entries without a path belong
    // to someone else and must not be freed.
    if (!list[k].path) continue;
    std::free(list[k].path);
    std::free(const_cast<char*>(list[k].name));
  }
  std::free(list);
}

const char* fpFontListGetName(const FontList* list, int32_t index) { return list[index].name; }

int fpFontListSetFile(FontList* list, const char* name, const char* path, int32_t index) {
  char* pathCopy = copyText(path, "System FontList file name");
  char* nameCopy = pathCopy ? copyText(name, "System FontList font name") : nullptr;
  // Reached when either copy failed; pathCopy is null if it was the first, and freeing null does
  // nothing. The entry is written only once both copies exist.
  if (!nameCopy) {
    std::free(pathCopy);
    return kErrOutOfMemory;
  }
  list[index].path = pathCopy;
  list[index].name = nameCopy;
  return 0;
}

void fpFontListSort(FontList* list, int32_t count) {
  if (!list || count < 2) return;
  std::stable_sort(list, list + count,
                   [](const FontList& a, const FontList& b) { return trvStricmp(a.name, b.name) < 0; });
}

// Only the pointers are reset; nothing they refer to is freed. Name, path and format stay, so the
// list of installed fonts remains usable.
void fpFontListForgetFonts(FontList* list, int32_t count) {
  for (int32_t k = 0; list && k < count; ++k) {
    list[k].fontDict = nullptr;
    list[k].font = nullptr;
    list[k].usedCodes = nullptr;
  }
}

void fpDocFreeFontList(FPDoc* doc) {
  fpFontListFree(doc->fontList, doc->fontListCount);
  doc->fontList = nullptr;
  doc->fontListCount = 0;
}

FPFont* fpDocFindFontByName(FPDoc* doc, const char* name) {
  if (!doc || !doc->fontList || !name) return nullptr;
  // The first entry with the name decides, even when its font record is still null, so null does
  // not prove that the name is absent.
  for (int32_t k = 0; k < doc->fontListCount; ++k)
    if (doc->fontList[k].name && std::strcmp(doc->fontList[k].name, name) == 0) return doc->fontList[k].font;
  return nullptr;
}

const char* fpFontSkipSubsetPrefix(const char* name) {
  // The terminating zero is below 'A', so a name shorter than six characters returns here and is
  // never read past its end.
  for (int k = 0; k < kSubsetTagLength; ++k)
    if (name[k] < 'A' || name[k] > 'Z') return name;
  return name[kSubsetTagLength] == '+' ? name + kSubsetTagLength + 1 : name;
}

const char* fpFontFamilyKey(const char* name, char* out) {
  const char* base = fpFontSkipSubsetPrefix(name);
  std::size_t length = std::strlen(base);
  // PSMT has to be tested first because it also ends in MT: "TimesNewRomanPSMT" becomes
  // "TimesNewRoman", where the MT rule alone would leave "TimesNewRomanPS". The length limits keep
  // a key from becoming empty: a bare "PSMT" falls to the second rule and gives "PS", and a bare
  // "MT" stays whole.
  if (length >= 5 && endsWith(base, length, "PSMT"))
    length -= 4;
  else if (length > 2 && endsWith(base, length, "MT"))
    length -= 2;
  int used = 0;
  // The limit counts kept characters, not those read, and leaves one byte for the terminator, so a
  // key has at most 127 characters.
  for (std::size_t k = 0; k < length && used < kFontFamilyKeySize - 1; ++k)
    if (isAlnumChar(static_cast<unsigned char>(base[k]))) out[used++] = base[k];
  out[used] = '\0';
  return out;
}

int fpFontFirstMappedCode(FPFont* font) {
  for (int code = 0; code < 256; ++code)
    if (hasGlyph(font, code)) return code;
  // The fallbacks of this function and the next, 32 and 255, still form a valid range when no
  // glyph is found. A result of 32 can therefore also mean that nothing is mapped.
  return 32;
}

int fpFontLastMappedCode(FPFont* font) {
  for (int code = 255; code >= 0; --code)
    if (hasGlyph(font, code)) return code;
  return 255;
}

int fpIntFoundCallback(int32_t value, void*, int32_t* pair) {
  // pair[1] is never set back to 0, so a match survives the later values of the walk; the caller
  // has to clear it beforehand.
  if (value == pair[0]) pair[1] = 1;
  return 0;
}
