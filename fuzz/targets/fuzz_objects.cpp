/*
 * Builds the small PDF objects a target needs inside a fresh document. The put functions return
 * false on failure, so a caller can chain them and stop at the first one. Stream feeds are
 * released separately, through freeStreamFeeds, while the document still exists.
 */
#include "fuzz_objects.h"

#include "core/base/chain.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/objects/name.h"
#include "core/filters/stream_record.h"
#include "fuzz_input.h"

namespace folvo::fuzz {

folvo::DocPtr runDocument() {
  if (!engineReady()) return nullptr;
  return folvo::DocPtr(fpDocAllocate());
}

FPDict* newDict(FPDoc* doc) { return fpDictCreate(doc); }

bool putName(FPDict* dict, const char* key, const char* name) {
  FPName* interned = fpNameIntern(name);
  const FPObj value = fpObjMakeName(interned);
  // A null name is caught here, before the value made from it can enter the dictionary.
  return interned && fpDictPutKey(dict, key, &value) == 0;
}

bool putInt(FPDict* dict, const char* key, int32_t integer) {
  const FPObj value = fpObjMakeInt(integer);
  return fpDictPutKey(dict, key, &value) == 0;
}

bool putDict(FPDict* dict, const char* key, FPDict* entry) {
  const FPObj value = fpObjMakeDict(entry);
  return entry && fpDictPutKey(dict, key, &value) == 0;
}

bool putStream(FPDict* dict, const char* key, FPStream* stream) {
  const FPObj value = fpObjMakeFile(stream);
  return stream && fpDictPutKey(dict, key, &value) == 0;
}

bool putDictArray(FPDict* dict, const char* key, FPDict* element) {
  // dict is tested before its owner is read; the array then belongs to the same document as the
  // dictionary.
  FPArray* array = dict && element ? fpArrayCreate(dict->owner, 0) : nullptr;
  const FPObj item = fpObjMakeDict(element);
  if (!array || fpArrayAppend(array, &item) != 0) return false;
  const FPObj value = fpObjMakeArray(array);
  return fpDictPutKey(dict, key, &value) == 0;
}

FPStream* newStream(FPDoc* doc, const uint8_t* data, size_t size) {
  auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
  if (!stream) return nullptr;
  *stream = FPStream{};
  stream->owner = doc;
  stream->length = static_cast<long>(size);
  stream->dict = fpDictCreate(doc);
  // Without a dictionary no feed is made, so the one test of topFeed below covers both failures.
  stream->topFeed = stream->dict ? memFeedOver(data, size) : nullptr;
  return stream->topFeed ? stream : nullptr;
}

void freeStreamFeeds(FPStream* stream) {
  // Accepts null, so a caller can pass on the result of a failed newStream.
  if (stream) fpStreamFreeFeeds(stream);
}

}  // namespace folvo::fuzz
