// The raw font record, its release and its key in the font-file stream.
#include "fonts/font/raw_font.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/objects/dict_find.h"
#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/filters/stream_record.h"
#include "fonts/cff/cff_program.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_glyph.h"

namespace {
constexpr const char* kRawFontKey = "RawFont";

// A program that failed to load is marked on its stream by a pointer into
// this table, at its error code: no record to own, and like a raw font's
// pointer the value has no PDF form, so it is never written.
const uint8_t kFailureMarks[256] = {};

const void* storedValue(FPStream* fontFile) {
  FPObj* value = fontFile ? fpDictFindStored(fontFile->dict, kRawFontKey) : nullptr;
  return value && value->type == kObjOperator ? value->v.ptr : nullptr;
}

bool isFailureMark(const void* value) {
  auto* mark = static_cast<const uint8_t*>(value);
  return mark >= kFailureMarks && mark < kFailureMarks + sizeof kFailureMarks;
}

int storeValue(FPStream* fontFile, const void* stored) {
  // Held as an operator object, a type no file can give the key.
  const FPObj value = {.type = kObjOperator, .v = {.ptr = const_cast<void*>(stored)}};
  return fpDictPutKey(fontFile->dict, kRawFontKey, &value);
}
}  // namespace

RawFont* fpRawFontCreate(uint8_t kind, const char* tag) {
  auto* raw = static_cast<RawFont*>(trvMalloc(sizeof(RawFont), tag));
  if (!raw) return nullptr;
  std::memset(raw, 0, sizeof(RawFont));
  raw->kind = kind;
  raw->uniqueId = -1;
  raw->storedFont = -1;
  raw->filled = 1;
  return raw;
}

void ttTablesFree(TTTables* tt) {
  for (int32_t k = 0; tt->glyphCache && k < tt->glyphCacheCount; ++k) ttGlyphDataFree(&tt->glyphCache[k]);
  std::free(tt->glyphCache);
  std::free(tt->tables);
  std::free(tt->glyphNames);
  std::free(tt->metrics);
  std::free(tt->glyphOffsets);
  std::free(tt->locations);
  std::free(tt->fileLocations);
  std::free(tt->codeTable);
  std::free(tt->endCodes);
  std::free(tt->endCodeReach);
  std::free(tt->deltas);
  std::free(tt->startCodes);
  std::free(tt->rangeOffsets);
  std::free(tt->coveredCodes);
  std::free(tt->mappable);
  std::memset(tt, 0, sizeof(TTTables));
}

void fpRawFontFree(RawFont* raw) {
  if (!raw) return;
  fpFTCloseFace(static_cast<FT_Face>(raw->checkedFace));
  ttTablesFree(&raw->tt);
  cffProgramFree(raw->cff);
  std::free(raw->unicodeByGlyph);
  std::free(raw);
}

RawFont* fpStreamGetRawFont(FPStream* fontFile) {
  const void* value = storedValue(fontFile);
  return value && !isFailureMark(value) ? static_cast<RawFont*>(const_cast<void*>(value)) : nullptr;
}

int fpStreamStoreRawFont(FPStream* fontFile, RawFont* raw) { return storeValue(fontFile, raw); }

int fpStreamRawFontFailure(FPStream* fontFile) {
  const void* value = storedValue(fontFile);
  return isFailureMark(value) ? static_cast<int>(static_cast<const uint8_t*>(value) - kFailureMarks) : 0;
}

void fpStreamMarkRawFontFailed(FPStream* fontFile, int code) {
  if (!fontFile || code <= 0 || code > 255 || storedValue(fontFile)) return;
  const int kept = trvGetError();
  std::string message = trvGetErrorMsg();
  storeValue(fontFile, kFailureMarks + code);
  trvSetError(kept, "%s", message.c_str());
}

void fpStreamForgetRawFont(FPStream* fontFile) {
  if (FPName* key = fpNameFind(kRawFontKey)) fpDictRemoveKey(fontFile->dict, key);
}
