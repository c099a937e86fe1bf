/*
 * Fills in the dictionary entries that do not depend on the kind of font program. The descriptor
 * gets fixed metrics, whatever the font's real ones are, and a reference to a program stream that
 * must exist already. The simple font's widths run in code order from its first code. Both paths
 * write their number arrays through fpDictPutIntArray.
 */
#include "doc/fonts/installed_font_parts_internal.h"

#include <cctype>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"

namespace {

// The standard metrics every such descriptor gets.
constexpr int32_t kDescriptorFlags = 32;  // nonsymbolic
constexpr int32_t kAscent = 845, kDescent = -250, kCapHeight = 623, kStemV = 156;
constexpr int32_t kFontBox[4] = {-124, -250, 1247, 845};

// Only the name is lowered, so part must be given in lower case: "italic" is found in
// "Family-BoldItalic".
bool nameHas(const char* name, const char* part) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(part) != std::string::npos;
}

}  // namespace

int fpDictPutIntArray(FPDoc* doc, FPDict* dict, const char* key, const int32_t* values, int32_t count) {
  FPArray* array = fpArrayCreate(doc, 0);
  if (!array) return trvGetError();
  for (int32_t k = 0; k < count; ++k)
    if (int rc = fpArrayAppend(array, fpObjInt(values[k]))) return rc;
  FPObj value = fpObjMakeArray(array);
  return fpDictPutKey(dict, key, &value);
}

int fpInstalledFontDescriptor(FPDict* descriptor, const char* name, const char* programKey, FPStream* program) {
  // A stream can only be an indirect object, so the descriptor refers to the program by its key
  // instead of holding it.
  FPObj ref = fpObjMakeRef(program->dict->ownKey);
  if (fpDictPutKey(descriptor, "Type", fpObjName("FontDescriptor")) != 0 ||
      fpDictPutKey(descriptor, "FontName", fpObjName(name)) != 0 ||
      fpDictPutKey(descriptor, "Flags", fpObjInt(kDescriptorFlags)) != 0 ||
      fpDictPutKey(descriptor, "ItalicAngle", fpObjReal(nameHas(name, "italic") ? 1.0f : 0.0f)) != 0 ||
      fpDictPutKey(descriptor, "Ascent", fpObjInt(kAscent)) != 0 ||
      fpDictPutKey(descriptor, "Descent", fpObjInt(kDescent)) != 0 ||
      fpDictPutKey(descriptor, "CapHeight", fpObjInt(kCapHeight)) != 0 ||
      fpDictPutKey(descriptor, "StemV", fpObjInt(kStemV)) != 0 ||
      fpDictPutIntArray(descriptor->owner, descriptor, "FontBBox", kFontBox, 4) != 0)
    return trvGetError();
  return fpDictPutKey(descriptor, programKey, &ref);
}

int fpInstalledFontWinAnsiWidths(FPDoc* doc, FPDict* fontDict, int first, const int32_t* widths, int32_t count) {
  int32_t given[256];
  // A zero marks a code without a glyph: widths 500, 0, 600 become 500, 250, 600.
  for (int32_t k = 0; k < count && k < 256; ++k) given[k] = widths[k] ? widths[k] : kInstalledMissingWidth;
  if (fpDictPutKey(fontDict, "Encoding", fpObjName("WinAnsiEncoding")) != 0 ||
      fpDictPutKey(fontDict, "FirstChar", fpObjInt(first)) != 0 ||
      fpDictPutKey(fontDict, "LastChar", fpObjInt(first + count - 1)) != 0)
    return trvGetError();
  return fpDictPutIntArray(doc, fontDict, "Widths", given, count < 256 ? count : 256);
}
