// What the repairs share: the font's descriptor, its Subtype, the checks
// that a font may be repaired, and the saving of its Widths.
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "edit/fonts/font_program_internal.h"

FPDict* frDescriptor(FPFont* font) { return fpDictFindDict(font->dict, "FontDescriptor"); }

// The embedded program's own Subtype wins over the font's. A Type1 font whose FontFile3 says
// Type1C yields "Type1C", and frProgramKey then leads to FontFile3 instead of FontFile. The result
// is the text of the name object, not a copy.
const char* frSubtype(FPFont* font, FPDict* descriptor) {
  FPStream* program3 = descriptor ? fpDictFindStream(descriptor, "FontFile3") : nullptr;
  FPName* name = program3 && program3->dict ? fpDictFindName(program3->dict, "Subtype") : nullptr;
  if (!name) name = fpDictFindName(font->dict, "Subtype");
  return name ? name->text : nullptr;
}

// Both repairs take a null result to mean that there is no program entry to save or remove.
const char* frProgramKey(const char* subtype) {
  if (!subtype) return nullptr;
  if (!std::strcmp(subtype, "Type1") || !std::strcmp(subtype, "MMType1")) return "FontFile";
  if (!std::strcmp(subtype, "TrueType")) return "FontFile2";
  if (!std::strcmp(subtype, "Type1C")) return "FontFile3";
  return nullptr;
}

int frCheckRepairable(FPFont* font, const char* subtype, const char* cidMessage) {
  if (!subtype) return trvSetError(kErrNoSuchObject, "/Subtype missing from font dictionary");
  // A Type 3 font has no BaseFont but does have CharProcs, which tells it apart from a font
  // dictionary that is merely incomplete.
  if (!fpDictFind(font->dict, "BaseFont")) {
    if (fpDictFind(font->dict, "CharProcs")) return trvSetError(kErrUnexpectedFormat, "Cannot unembed type 3 fonts");
    return trvSetError(kErrNoSuchObject, "/BaseFont missing from font dictionary");
  }
  if (!std::strcmp(subtype, "Type0") || !std::strcmp(subtype, "CIDFontType2"))
    return trvSetError(kErrUnexpectedFormat, "%s", cidMessage);
  return 0;
}

namespace {

// A null object stands for "no such entry", also when the dictionary itself is missing. restoreKey
// reads it the same way: if a font had no FirstChar, frPutWidths adds one of 0 and the restore
// takes it out again.
FPObj storedOrNull(FPDict* dict, const char* key) {
  const FPObj* stored = dict ? fpDictFindStored(dict, key) : nullptr;
  return stored ? *stored : *fpObjNull();
}

// Puts a saved value back, or takes the key out when there was none.
int restoreKey(FPDict* dict, const char* key, const FPObj& value) {
  if (!dict) return 0;
  if (value.type != kObjNull) return fpDictPutKey(dict, key, &value);
  // When the name is not found there is no key to remove, and that counts as success.
  if (FPName* name = fpNameFind(key)) fpDictRemoveKey(dict, name);
  return 0;
}

}  // namespace

// Has to run before frPutWidths, which overwrites all of these. The old widths table is kept by
// pointer, not copied, so it must stay allocated while the font is repaired.
void frSaveWidths(FPFont* font) {
  FPFontSaved& saved = font->saved;
  saved.widthsArray = storedOrNull(font->dict, "Widths");
  saved.firstCharObj = storedOrNull(font->dict, "FirstChar");
  saved.lastCharObj = storedOrNull(font->dict, "LastChar");
  saved.widths = font->widths;
  saved.widthCount = font->widthCount;
  saved.firstChar = font->firstChar;
  saved.lastChar = font->lastChar;
}

int frRestoreWidths(FPFont* font) {
  const FPFontSaved& saved = font->saved;
  // The font record is put back before the dictionary entries. An error from one of those leaves
  // the record restored and the remaining entries as they were.
  font->widths = saved.widths;
  font->widthCount = saved.widthCount;
  font->firstChar = saved.firstChar;
  font->lastChar = saved.lastChar;
  if (int rc = restoreKey(font->dict, "Widths", saved.widthsArray)) return rc;
  if (int rc = restoreKey(font->dict, "FirstChar", saved.firstCharObj)) return rc;
  return restoreKey(font->dict, "LastChar", saved.lastCharObj);
}

void frSaveFlags(FPFont* font, FPDict* descriptor) { font->saved.flags = storedOrNull(descriptor, "Flags"); }

int frRestoreFlags(FPFont* font, FPDict* descriptor) { return restoreKey(descriptor, "Flags", font->saved.flags); }

// The font keeps the pointer to the table, so the table must live as long as the font uses it; the
// callers allocate it on the document's main chain. The array is filled completely before the font
// is touched, so a failed append leaves the old widths in use.
int frPutWidths(FPDoc* doc, FPFont* font, FPWidthEntry* table) {
  FPArray* array = fpArrayCreate(doc, 0);
  if (!array) return trvGetError();
  for (int code = 0; code < kFontCodes; ++code) {
    const int32_t width = fpTruncateToInt(table[code].width);
    // The replacement goes into the array alone. A width of 0.4 truncates to 0 and is written as
    // 250, while the table still holds 0.4.
    if (int rc = fpArrayAppend(array, fpObjInt(width ? width : kFontMissingWidth))) return rc;
  }
  font->widths = table;
  font->widthCount = kFontCodes;
  font->firstChar = 0;
  font->lastChar = kFontCodes - 1;
  const FPObj value = fpObjMakeArray(array);
  if (int rc = fpDictPutKey(font->dict, "Widths", &value)) return rc;
  if (int rc = fpDictPutKey(font->dict, "FirstChar", fpObjInt(0))) return rc;
  return fpDictPutKey(font->dict, "LastChar", fpObjInt(kFontCodes - 1));
}

// Values worked out under the former encoding and widths would otherwise still be returned after
// these have changed.
void frClearCaches(FPFont* font) {
  std::memset(font->unicodeByCode, 0, sizeof font->unicodeByCode);
  std::memset(font->codeByUnicode, 0, sizeof font->codeByUnicode);
  std::memset(font->cidWidthCache, 0, sizeof font->cidWidthCache);
  std::memset(font->widthCache, 0, sizeof font->widthCache);
}
