// The embedded program of a font dictionary.
#include "fonts/font_file.h"

#include <cstring>
#include <initializer_list>

#include "core/array.h"
#include "core/dict.h"
#include "core/error_status.h"
#include "core/object_access.h"
#include "core/stream_record.h"
#include "fonts/type1_program.h"
#include "fonts/tt_reader.h"

namespace {

// A missing key, a value of another type and a null dictionary all give null, which lets lookups
// be nested without a check at each step.
FPDict* dictValue(FPDict* dict, const char* key) {
  FPObj* value = dict ? fpDictFindValue(dict, key) : nullptr;
  return value && value->type == kObjDict ? value->v.dict : nullptr;
}

FPStream* streamValue(FPDict* dict, const char* key) {
  FPObj* value = dict ? fpDictFindValue(dict, key) : nullptr;
  return value && value->type == kObjFile ? value->v.stream : nullptr;
}

const char* nameValue(FPDict* dict, const char* key) {
  FPObj* value = dict ? fpDictFindValue(dict, key) : nullptr;
  return value && value->type == kObjName ? value->v.name->text : nullptr;
}

// The only descendant of a Type 0 font, or null.
FPDict* descendant(FPDict* fontDict) {
  FPObj* value = fpDictFindValue(fontDict, "DescendantFonts");
  if (!value || value->type != kObjArray || fpArrayCount(value->v.array) != 1) return nullptr;
  FPObj* first = fpArrayGetObj(value->v.array, 0);
  return first && first->type == kObjDict ? first->v.dict : nullptr;
}

// The name passed on is the cleaned BaseFont, or null when that is missing or empty. `kind`
// records whether the program serves a simple font or a CID font, which the loader is not told.
RawFont* loadTrueType(FPDoc* doc, FPStream* fontFile, FPDict* fontDict, uint8_t kind) {
  char name[kProgramNameSize];
  fpFontProgramName(nameValue(fontDict, "BaseFont"), name);
  RawFont* raw = fpTTLoadProgram(doc, fontFile, name[0] ? name : nullptr);
  if (raw) raw->kind = kind;
  return raw;
}

// Null has two meanings here: with an error set for formats recognised but not read, and without
// one set here when the dictionary simply holds no program that matches its type.
RawFont* loadByType(FPDoc* doc, FPDict* fontDict, const char* type) {
  FPDict* descriptor = dictValue(fontDict, "FontDescriptor");
  if (std::strcmp(type, "Type0") == 0 || std::strcmp(type, "CIDFontType2") == 0) {
    // A Type0 font keeps its program under its descendant, while a CIDFontType2 dictionary passed
    // in directly is itself the CID font.
    FPDict* cidFont = std::strcmp(type, "Type0") == 0 ? descendant(fontDict) : fontDict;
    const char* cidType = nameValue(cidFont, "Subtype");
    if (!cidType) return nullptr;
    if (std::strcmp(cidType, "CIDFontType0") == 0) {
      trvSetError(kErrNotAvailable, "%s programs are not read yet", cidType);
      return nullptr;
    }
    FPStream* fontFile = streamValue(dictValue(cidFont, "FontDescriptor"), "FontFile2");
    return fontFile && std::strcmp(cidType, "CIDFontType2") == 0
               ? loadTrueType(doc, fontFile, cidFont, kRawFontCIDTrueType)
               : nullptr;
  }
  // FontFile2 is tested before the remaining type names, so a simple font labelled Type1 that
  // carries a FontFile2 still loads as TrueType.
  if (FPStream* trueType = streamValue(descriptor, "FontFile2"))
    return loadTrueType(doc, trueType, fontDict, kRawFontTrueType);
  if (std::strcmp(type, "Type1C") == 0 || std::strcmp(type, "OpenType") == 0) {
    trvSetError(kErrNotAvailable, "%s programs are not read yet", type);
    return nullptr;
  }
  if (std::strcmp(type, "Type1") == 0 || std::strcmp(type, "MMType1") == 0) {
    FPStream* type1 = streamValue(descriptor, "FontFile");
    return type1 ? fpType1LoadProgram(doc, type1) : nullptr;
  }
  return nullptr;
}

}  // namespace

FPStream* fpFontDictFindFontFile(FPDict* fontDict) {
  FPDict* descriptor = dictValue(fontDict, "FontDescriptor");
  if (descriptor) {
    // The order decides which stream wins when a descriptor holds several. A font with its own
    // descriptor never falls through to its descendant, even if that descriptor has no program.
    for (const char* key : {"FontFile2", "FontFile3", "FontFile"})
      if (FPStream* stream = streamValue(descriptor, key)) return stream;
    return nullptr;
  }
  FPDict* cidDescriptor = dictValue(descendant(fontDict), "FontDescriptor");
  FPStream* stream = streamValue(cidDescriptor, "FontFile2");
  return stream ? stream : streamValue(cidDescriptor, "FontFile3");
}

void fpFontProgramName(const char* baseFont, char out[kProgramNameSize]) {
  // Strips every trailing ".1", not just one: "Arial.1.1" shrinks from 9 characters to 7 and then
  // to 5, giving "Arial". Cutting to the buffer size comes afterwards, so the suffix is judged on
  // the full name.
  std::size_t length = baseFont ? std::strlen(baseFont) : 0;
  while (length >= 2 && std::strncmp(baseFont + length - 2, ".1", 2) == 0) length -= 2;
  if (length > kProgramNameSize - 1) length = kProgramNameSize - 1;
  if (length) std::memcpy(out, baseFont, length);
  out[length] = '\0';
}

// The font-file stream acts as the cache: a program already stored on it is returned at once, so
// fonts naming the same stream share one RawFont. Otherwise the type is worked out, the program
// loaded and then stored on the stream.
RawFont* fpFontLoadEmbeddedProgram(FPDoc* doc, FPDict* fontDict) {
  FPStream* fontFile = fpFontDictFindFontFile(fontDict);
  trvClearError();
  if (RawFont* shared = fontFile ? fpStreamGetRawFont(fontFile) : nullptr) return shared;
  FPDict* descriptor = dictValue(fontDict, "FontDescriptor");
  FPStream* fontFile3 = streamValue(descriptor, "FontFile3");
  // The subtype of a FontFile3 stream names the program's format, such as Type1C, and so takes
  // precedence over the font dictionary's own Subtype.
  const char* type = fontFile3 ? nameValue(fontFile3->dict, "Subtype") : nullptr;
  if (!type) type = nameValue(fontDict, "Subtype");
  // Errors left by the lookups are cleared, so one seen after a null return comes from loading or
  // storing the program.
  trvClearError();
  if (!type) return nullptr;
  RawFont* raw = loadByType(doc, fontDict, type);
  // The stream is asked again because loading may have stored the program already. If storing
  // fails, the program is freed and null returned, since no stream would hold it.
  if (raw && fontFile && !fpStreamGetRawFont(fontFile) && fpStreamStoreRawFont(fontFile, raw) != 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  return raw;
}
