/*
 * Computes the set of objects that can be reached by references from chosen starting points.
 * addTrailer and addRoot seed a work list and run empties it, visiting each key and queueing the
 * keys found inside that object. value stops at anything stored as an object of its own, while
 * contents opens up what is nested directly, so recursion stays within one object and the work
 * list handles the links between objects.
 */
#include "doc/model/object_reach_internal.h"

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"

namespace {

// Direct values nest inside one object; a hostile file may nest them deeply.
constexpr int kMaxDirectDepth = 64;
constexpr std::size_t kScratchBlockSize = 16 * 1024;

}  // namespace

FPObjKey fpObjOwnKey(const FPObj& value) {
  switch (value.type) {
    case kObjRef: return value.v.key;
    case kObjDict: return value.v.dict ? value.v.dict->ownKey : 0;
    case kObjArray:
    case kObjProc: return value.v.array ? value.v.array->ownKey : 0;
    // A stream has no key field of its own here; the key of its dictionary stands for it.
    case kObjFile: return value.v.stream && value.v.stream->dict ? value.v.stream->dict->ownKey : 0;
    default: return 0;
  }
}

ObjectReach::ObjectReach(FPDoc* doc) : doc_(doc), scratch_(trvChainCreate(kScratchBlockSize)) {}

ObjectReach::~ObjectReach() { trvChainFree(scratch_); }

void ObjectReach::addTrailer() {
  if (FPDict* trailer = fpXrefGetTrailer(doc_)) entries(trailer, 1);
  enqueue(fpXrefGetRoot(doc_));
  enqueue(fpXrefGetInfo(doc_));
  enqueue(fpXrefGetEncrypt(doc_));
}

void ObjectReach::addRoot(FPObjKey key) { enqueue(key); }

int ObjectReach::run() {
  if (!scratch_) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "Object reach");
  while (!queue_.empty() && !failed_) {
    // The key is copied and popped before the visit, because the visit may push onto the same
    // vector.
    const FPObjKey key = queue_.back();
    queue_.pop_back();
    visit(key);
  }
  return failed_;
}

void ObjectReach::enqueue(FPObjKey key) {
  // Only the first insertion queues a key, so reference cycles end; key 0 means no object and is
  // dropped.
  if (key && reached_.insert(key).second) queue_.push_back(key);
}

void ObjectReach::value(const FPObj& value, int depth) {
  // Depth 64 is still opened; a value at depth 65 is skipped and recorded in cutShort_.
  if (depth > kMaxDirectDepth) {
    cutShort_ = true;
    return;
  }
  if (FPObjKey key = fpObjOwnKey(value)) {
    enqueue(key);
    return;
  }
  contents(value, depth);
}

void ObjectReach::contents(const FPObj& value, int depth) {
  switch (value.type) {
    case kObjDict: entries(value.v.dict, depth + 1); break;
    case kObjArray:
    case kObjProc:
      for (int32_t i = 0; value.v.array && i < value.v.array->count; ++i)
        this->value(value.v.array->elements[i], depth + 1);
      break;
    case kObjFile:
      if (value.v.stream) entries(value.v.stream->dict, depth + 1);
      break;
    default: break;
  }
}

void ObjectReach::entries(FPDict* dict, int depth) {
  if (!dict) return;
  auto visit = [&](FPName* name, const FPObj& entry) {
    if (follows(name)) value(entry, depth);
  };
  fpDictEachEntry(dict->entries, visit);
}

void ObjectReach::walkObject(FPObjKey key) {
  if (!fpDocHasObj(doc_, key)) return;
  const int index = fpDocFindLoadedObj(doc_, key);
  if (FPObj* loaded = index >= 0 ? doc_->objects->entries[index].object : nullptr) {
    // This calls contents, not value: the object carries its own key, so value would just enqueue
    // it again and never look inside.
    contents(*loaded, 0);
    return;
  }
  if (FPObj* read = fpDocGetObjInto(doc_, key, scratch_)) {
    contents(*read, 0);
    // The document must forget the object before the reset below recycles the memory it was read
    // into.
    fpDocUnloadObj(doc_, key);
  } else if (trvGetError() == kErrOutOfMemory) {
    failed_ = kErrOutOfMemory;
  }
  trvChainReset(scratch_);
}
