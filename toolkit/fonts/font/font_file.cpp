// The embedded program of a font dictionary.
#include "fonts/font/font_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/filters/stream_record.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/font/font_raw.h"
#include "fonts/type1/type1_program.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

const char* nameValue(FPDict* dict, const char* key) {
  FPName* name = fpDictFindName(dict, key);
  return name ? name->text : nullptr;
}

// The only descendant of a Type 0 font, or null.
FPDict* descendant(FPDict* fontDict) {
  FPObj* value = fpDictFind(fontDict, "DescendantFonts", kObjArray);
  if (!value || fpArrayCount(value->v.array) != 1) return nullptr;
  FPObj* first = fpArrayGetObj(value->v.array, 0);
  return first && first->type == kObjDict ? first->v.dict : nullptr;
}

// A CFF program (bare or inside OpenType), read as the font's kind needs
// it: a simple font's by glyph names, a CID-keyed font's by CIDs.
RawFont* loadCFF(FPDoc* doc, FPStream* fontFile, FPDict* fontDict, uint8_t kind) {
  RawFont* raw = fpFontLoadType1C(doc, fontFile, nameValue(fontDict, "BaseFont"));
  if (raw) raw->kind = kind;
  return raw;
}

RawFont* loadByType(FPDoc* doc, FPFont* font, const char* type) {
  FPDict* fontDict = font->dict;
  if (std::strcmp(type, "Type3") == 0) return fpFontLoadType3(fontDict);
  FPDict* descriptor = fpDictFindDict(fontDict, "FontDescriptor");
  if (std::strcmp(type, "Type0") == 0 || std::strcmp(type, "CIDFontType2") == 0) {
    FPDict* cidFont = std::strcmp(type, "Type0") == 0 ? descendant(fontDict) : fontDict;
    const char* cidType = nameValue(cidFont, "Subtype");
    if (!cidType) return nullptr;
    if (std::strcmp(cidType, "CIDFontType0") == 0) {
      FPStream* cff = fpDictFindStream(fpDictFindDict(cidFont, "FontDescriptor"), "FontFile3");
      return cff ? loadCFF(doc, cff, cidFont, kRawFontCIDCFF) : nullptr;
    }
    FPDict* cidDescriptor = fpDictFindDict(cidFont, "FontDescriptor");
    if (!fpDictFindStream(cidDescriptor, "FontFile2") || std::strcmp(cidType, "CIDFontType2") != 0) return nullptr;
    // The TrueType reader of simple fonts, its program then keyed by CIDs.
    RawFont* raw = fpFontLoadTrueType(doc, font, cidDescriptor);
    if (raw) raw->kind = kRawFontCIDTrueType;
    return raw;
  }
  if (fpDictFindStream(descriptor, "FontFile2")) return fpFontLoadTrueType(doc, font, descriptor);
  if (std::strcmp(type, "Type1C") == 0 || std::strcmp(type, "CIDFontType0C") == 0 ||
      std::strcmp(type, "OpenType") == 0) {
    FPStream* cff = fpDictFindStream(descriptor, "FontFile3");
    const char* fontType = nameValue(fontDict, "Subtype");
    const bool cid = fontType && std::strcmp(fontType, "CIDFontType0") == 0;
    return cff ? loadCFF(doc, cff, fontDict, cid ? kRawFontCIDCFF : kRawFontCFF) : nullptr;
  }
  if (std::strcmp(type, "Type1") == 0 || std::strcmp(type, "MMType1") == 0) {
    FPStream* type1 = fpDictFindStream(descriptor, "FontFile");
    return type1 ? fpType1LoadProgram(doc, type1) : nullptr;
  }
  return nullptr;
}

// Failures that say nothing of the program: the user cancelled, or the kind
// of program is not read yet. A program too large for its limits stays too
// large, and one that ran out of memory would run out again.
bool passingFailure(int code) { return code == 0 || code == kErrUserCancel || code == kErrNotAvailable; }

bool isCIDKind(uint8_t kind) { return kind == kRawFontCIDCFF || kind == kRawFontCIDTrueType; }

bool isCIDType(const char* type) {
  return std::strcmp(type, "Type0") == 0 || std::strncmp(type, "CIDFontType", 11) == 0;
}

}  // namespace

FPStream* fpFontDictFindFontFile(FPDict* fontDict) {
  FPDict* descriptor = fpDictFindDict(fontDict, "FontDescriptor");
  if (descriptor) {
    for (const char* key : {"FontFile2", "FontFile3", "FontFile"})
      if (FPStream* stream = fpDictFindStream(descriptor, key)) return stream;
    return nullptr;
  }
  FPDict* cidDescriptor = fpDictFindDict(descendant(fontDict), "FontDescriptor");
  FPStream* stream = fpDictFindStream(cidDescriptor, "FontFile2");
  return stream ? stream : fpDictFindStream(cidDescriptor, "FontFile3");
}

void fpFontProgramName(const char* baseFont, char out[kProgramNameSize]) {
  std::size_t length = baseFont ? std::strlen(baseFont) : 0;
  while (length >= 2 && std::strncmp(baseFont + length - 2, ".1", 2) == 0) length -= 2;
  if (length > kProgramNameSize - 1) length = kProgramNameSize - 1;
  if (length) std::memcpy(out, baseFont, length);
  out[length] = '\0';
}

void loadCidToGidMap(FPFont* font, FPDict* cidFont) {
  FPStream* map = fpDictFindStream(cidFont, "CIDToGIDMap");
  uint32_t size = 0;
  // CIDs are 16-bit: no more than two bytes for each of 65,536 is decoded.
  constexpr uint32_t kMapBytes = 2 * 65536;
  uint8_t* bytes = map && !font->cidToGlyph ? fpFontStreamLoadUpTo(map, nullptr, kMapBytes, &size) : nullptr;
  trvClearError();
  if (!bytes) return;
  const uint32_t count = std::min<uint32_t>(size / 2, 65536);
  auto* glyphs = static_cast<uint16_t*>(trvMalloc(sizeof(uint16_t) * (count ? count : 1), "CIDToGIDMap"));
  if (glyphs) {
    for (uint32_t k = 0; k < count; ++k) glyphs[k] = static_cast<uint16_t>(bytes[2 * k] << 8 | bytes[2 * k + 1]);
    font->cidToGlyph = glyphs;
    font->cidToGlyphCount = static_cast<int32_t>(count);
  }
  std::free(bytes);
  trvClearError();
}

void fpFontFreeCidToGidMap(FPFont* font) {
  std::free(font->cidToGlyph);
  font->cidToGlyph = nullptr;
  font->cidToGlyphCount = 0;
}

RawFont* fpFontLoadType3(FPDict* fontDict) {
  FPDict* procedures = fpDictFindDict(fontDict, "CharProcs");
  if (!procedures) return nullptr;
  RawFont* raw = fpRawFontCreate(kRawFontType3, "Type3 RawFont");
  if (!raw) return nullptr;
  raw->programDict = fontDict;
  raw->charStrings = procedures;
  return raw;
}

RawFont* fpFontLoadEmbeddedProgram(FPDoc* doc, FPFont* font) {
  FPDict* fontDict = font->dict;
  FPStream* fontFile = fpFontDictFindFontFile(fontDict);
  FPDict* descriptor = fpDictFindDict(fontDict, "FontDescriptor");
  FPStream* fontFile3 = fpDictFindStream(descriptor, "FontFile3");
  const char* type = fontFile3 ? nameValue(fontFile3->dict, "Subtype") : nullptr;
  if (!type) type = nameValue(fontDict, "Subtype");
  trvClearError();
  if (!type) return nullptr;
  // One stream may serve a simple and a CID-keyed font: a program read for
  // one kind of font is not shared with the other.
  RawFont* stored = fontFile ? fpStreamGetRawFont(fontFile) : nullptr;
  const char* fontType = nameValue(fontDict, "Subtype");
  if (stored && isCIDKind(stored->kind) == isCIDType(fontType ? fontType : type)) return stored;
  // A program that failed once fails again at once: fonts sharing a
  // damaged program do not each decode it.
  if (int failed = fontFile ? fpStreamRawFontFailure(fontFile) : 0) {
    trvSetError(failed, "Font program could not be read");
    return nullptr;
  }
  RawFont* raw = loadByType(doc, font, type);
  if (!raw && fontFile && !passingFailure(trvGetError())) fpStreamMarkRawFontFailed(fontFile, trvGetError());
  if (raw && fontFile && !stored && !fpStreamGetRawFont(fontFile) && fpStreamStoreRawFont(fontFile, raw) != 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  return raw;
}
