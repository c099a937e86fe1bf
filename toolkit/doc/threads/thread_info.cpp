/*
 * Reads and writes the texts in a thread's information dictionary. Both setters go through infoOf,
 * which creates /I when it is missing, while the getter looks it up directly, so that reading does
 * not add an entry to the document. Failures of the setters come back as the pending error status,
 * and the getter answers -1.
 */
#include <algorithm>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/text/istr_convert.h"
#include "core/text/pdf_string.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/model/text_entry.h"
#include "doc/threads/bead_ring_internal.h"
#include "doc/threads/thread.h"

namespace {

// The thread's /I, made (direct) when missing; null with error 35 for a
// thread that is no dictionary.
FPDict* infoOf(const FPObj* thread) {
  FPDict* dict = beadDict(thread);
  if (!dict) {
    trvSetError(kErrTypeCheck, "Thread not a dictionary");
    return nullptr;
  }
  if (FPDict* info = fpDictFindDict(dict, "I")) return info;
  FPDict* info = fpDictCreate(dict->owner);
  const FPObj value = fpObjMakeDict(info);
  // The null test comes first, so a failed creation never reaches the put.
  return info && fpDictPutKey(dict, "I", &value) == 0 ? info : nullptr;
}

}  // namespace

int fpThreadSetInfo(const FPObj* thread, const char* key, const char* text) {
  FPDict* info = infoOf(thread);
  if (!info) return trvGetError();
  // A null text counts as length 0 and is not refused.
  const uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
  // The string is allocated from the main chain of the document that owns /I.
  FPSTRING* string = fpStringCreate(info->owner->mainChain, text, length);
  if (!string) return trvGetError();
  const FPObj value = fpObjMakeString(string);
  return fpDictPutKey(info, key, &value);
}

int fpThreadSetInfoW(const FPObj* thread, const char* key, const char16_t* text) {
  FPDict* info = infoOf(thread);
  return info ? fpDictPutText(info, key, text, nullptr) : trvGetError();
}

int32_t fpThreadGetInfo(const FPObj* thread, const char* key, char16_t* buffer, int32_t size) {
  FPDict* info = fpDictFindDict(beadDict(thread), "I");
  const FPObj* value = fpDictFind(info, key);
  // A size below 1 is refused here, since the subtraction below would wrap around for 0.
  if (!value || value->type != kObjString || size < 1) return -1;
  // The limit counts bytes of the string, not converted units: with size 16 and a 40-byte string,
  // 15 bytes are taken. Text held as two bytes per character therefore fills less of the buffer.
  const std::size_t taken = std::min<std::size_t>(value->v.string->length, static_cast<std::size_t>(size) - 1);
  return static_cast<int32_t>(bytestoistr(buffer, reinterpret_cast<const char*>(value->v.string->bytes), taken));
}
