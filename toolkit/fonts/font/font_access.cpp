// Small accessors of font records: names, style tests and space codes.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font.h"

namespace {

// The lower-cased name, cut to 255 characters.
struct LowerName {
  char text[256];
  // A null name leaves the text empty, so no word is found in it and the style tests need no null
  // check of their own.
  explicit LowerName(const char* name) {
    std::size_t i = 0;
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
    // undefined.
    for (; name && name[i] && i < sizeof text - 1; ++i)
      text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    text[i] = '\0';
  }
  bool has(const char* word) const { return std::strstr(text, word) != nullptr; }
};

bool forceBold(const FPDescriptorFlags* flags) { return flags && (flags->flags & kFontFlagForceBold); }

// Multiple-master instance names carry their weight as the first number:
// "MyriadMM_565_600_" is bold.
bool heavyMultipleMaster(const char* name) {
  if (!name || !std::strstr(name, "MM")) return false;
  // The number starts at the first digit anywhere in the name and ends at the first character that
  // is no digit: "MyriadMM_565_600_" gives 565, above 475, and the 600 is not read.
  const char* digit = std::strpbrk(name, "0123456789");
  return digit && std::strtol(digit, nullptr, 10) > 475;
}

}  // namespace

FPObj* fpFontDictGet(FPFont* font, const char* key, uint8_t type) {
  return font ? fpDictGetObj(font->dict, key, type) : nullptr;
}

const char* fpFontGetFontName(FPDoc*, FPDict* dict) {
  FPObj* value = fpDictFind(dict, "FontName");
  if (!value) return nullptr;
  if (value->type == kObjName) return value->v.name->text;
  if (value->type == kObjString) return reinterpret_cast<const char*>(value->v.string->bytes);
  return nullptr;
}

int fpFontGetName(FPFont* font, char* buffer, int size) {
  if (!font || size < 1) return 0;
  FPName* name = fpDictFindName(font->dict, "BaseFont");
  if (!name) name = fpDictFindName(font->dict, "Name");
  if (!name) return 0;
  // One byte stays free for the zero: with size 5, "Helvetica" gives "Helv" and 4. The returns of
  // 0 above leave the buffer untouched.
  int count = name->length < size - 1 ? name->length : size - 1;
  std::memcpy(buffer, name->text, static_cast<std::size_t>(count));
  buffer[count] = '\0';
  return count;
}

const FPDescriptorFlags* fpFontGetDescriptorFlags(FPFont* font) { return font ? &font->descriptor : nullptr; }

int fpFontIsBold(const FPDescriptorFlags* flags, const char* name) {
  if (forceBold(flags)) return 1;
  LowerName lower(name);
  if (lower.has("bold") || lower.has("demi") || lower.has("black")) return 1;
  // Takes the name as given, since the lower-cased copy no longer holds "MM".
  return heavyMultipleMaster(name);
}

// Narrower than fpFontIsBold: "Arial-Black" without ForceBold is bold there but not here.
int fpFontIsBoldByName(const FPDescriptorFlags* flags, const char* name) {
  return forceBold(flags) || LowerName(name).has("bold");
}

int fpFontIsItalic(const FPDescriptorFlags* flags, const char* name) {
  // An angle of either sign counts, so -12 is italic whatever the name says.
  if (flags && flags->italicAngle != 0) return 1;
  LowerName lower(name);
  return lower.has("italic") || lower.has("oblique");
}

// Gives the masked bit of the kind, so test it against zero, not against 1.
int fpFontIsControl(const FPFont* font) { return font ? font->kind & kFontControl : 0; }

int fpFontIsSystemFont(const FPFont* font) { return font ? font->systemFont : 0; }

int fpFontIsEditable(const FPFont* font) {
  if (!font || !font->dict) return 0;
  // Only the presence of an integer counts, not its value.
  if (fpDictFind(font->dict, "OffDisc", kObjInt)) return 1;
  // Without the unembedded mark the descriptor is not looked at, so a font that merely came with a
  // FontFile2 gives 0.
  FPDict* descriptor = font->saved.unembedded ? fpDictFindDict(font->dict, "FontDescriptor") : nullptr;
  // An unembedded font's descriptor keeps the key, its value null.
  const FPObj* program = descriptor ? fpDictFindStored(descriptor, "FontFile2") : nullptr;
  return program && program->type != kObjNull ? 1 : 0;
}

int fpFontIsSpaceCode(const FPFont* font, int code) {
  if (!font) return 0;
  // Answered without the list, which also keeps fpFontAddSpaceCode from spending an entry on it.
  if (code == 0xFFFE) return 1;
  for (int i = 0; i < font->spaceCodeCount; ++i)
    if (font->spaceCodes[i] == code) return 1;
  return 0;
}

void fpFontAddSpaceCode(FPFont* font, int code) {
  // Once the list is full a new code is dropped without notice, and fpFontIsSpaceCode goes on
  // giving 0 for it.
  if (fpFontIsSpaceCode(font, code) || font->spaceCodeCount >= kFontMaxSpaceCodes) return;
  font->spaceCodes[font->spaceCodeCount++] = static_cast<uint16_t>(code);
}

void fpDocClearFontMarks(FPDoc* doc) {
  for (FPFont* font = doc->fonts; font; font = font->next) {
    font->exportMark = 0;
    font->exportNumber = 0;
  }
}
