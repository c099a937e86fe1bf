#include "fuzz_objects.h"

#include "core/base/chain.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/filters/stream_record.h"
#include "fuzz_input.h"

namespace folvo::fuzz {

namespace {

bool put(FPDict* dict, const char* key, const FPObj& value) {
  FPName* name = dict ? fpNameIntern(key) : nullptr;
  return name && fpDictPut(dict, name, &value) == 0;
}

}  // namespace

folvo::DocPtr runDocument() {
  if (!engineReady()) return nullptr;
  return folvo::DocPtr(fpDocAllocate());
}

FPDict* newDict(FPDoc* doc) { return fpDictCreate(doc); }

bool putName(FPDict* dict, const char* key, const char* name) {
  FPObj value = {};
  value.type = kObjName;
  value.v.name = fpNameIntern(name);
  return value.v.name && put(dict, key, value);
}

bool putInt(FPDict* dict, const char* key, int32_t integer) {
  FPObj value = {};
  value.type = kObjInt;
  value.v.integer = integer;
  return put(dict, key, value);
}

bool putDict(FPDict* dict, const char* key, FPDict* entry) {
  FPObj value = {};
  value.type = kObjDict;
  value.v.dict = entry;
  return entry && put(dict, key, value);
}

bool putStream(FPDict* dict, const char* key, FPStream* stream) {
  FPObj value = {};
  value.type = kObjFile;
  value.v.stream = stream;
  return stream && put(dict, key, value);
}

bool putDictArray(FPDict* dict, const char* key, FPDict* element) {
  FPArray* array = dict && element ? fpArrayCreate(dict->owner, 0) : nullptr;
  FPObj item = {};
  item.type = kObjDict;
  item.v.dict = element;
  if (!array || fpArrayAppend(array, &item) != 0) return false;
  FPObj value = {};
  value.type = kObjArray;
  value.v.array = array;
  return put(dict, key, value);
}

FPStream* newStream(FPDoc* doc, const uint8_t* data, size_t size) {
  auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
  if (!stream) return nullptr;
  *stream = FPStream{};
  stream->owner = doc;
  stream->length = static_cast<long>(size);
  stream->dict = fpDictCreate(doc);
  stream->topFeed = stream->dict ? memFeedOver(data, size) : nullptr;
  return stream->topFeed ? stream : nullptr;
}

void freeStreamFeeds(FPStream* stream) {
  if (stream) fpStreamFreeFeeds(stream);
}

}  // namespace folvo::fuzz
