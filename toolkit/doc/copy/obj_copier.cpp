/*
 * Copies values from a source document into a target, rebuilding dictionaries, arrays, strings and
 * streams so that they belong to the target. Direct values are copied by recursion through
 * copyValue and copyEntries. A reference instead gets a target key with a null object behind it,
 * and its source and target keys are queued. finish() then fills those objects, which may queue
 * more, until the queue is empty; before that, copied references can still lead to null objects.
 */
#include "core/objects/object_make.h"
#include "doc/copy/obj_copier_internal.h"

#include <cstring>

#include "core/base/chain.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/filters/stream_record.h"
#include "core/text/pdf_string.h"
#include "core/parser/xref.h"
#include "doc/copy/obj_copy.h"
#include "doc/write/content_writer.h"
#include "core/objects/dict_find.h"

namespace {

bool isPageDict(const FPObj* object) {
  if (!object || object->type != kObjDict) return false;
  const FPObj* type = fpDictFind(object->v.dict, "Type", kObjName);
  return type && std::strcmp(type->v.name->text, "Page") == 0;
}

bool listed(const char* key, const char* const* names) {
  for (; names && *names; ++names)
    if (std::strcmp(key, *names) == 0) return true;
  return false;
}

// The source holds the object: loaded, or where its cross-reference says.
bool holds(FPDoc* doc, FPObjKey key) { return fpDocFindLoadedObj(doc, key) >= 0 || fpDocHasObj(doc, key); }

int tooDeep() { return trvSetError(kErrLimitCheck, "Object nested too deeply"); }

// What the visitor in copyEntries needs, passed through its user pointer because a lambda without
// captures cannot hold it.
struct EntryCopy {
  ObjCopier* copier;
  FPDict* copy;
  const char* const* skip;
  bool page;
  int depth;
};

}  // namespace

// The key is registered as an import before the object's content is read. When A refers to B and B
// back to A, the second meeting with A finds its key and the copy ends.
int ObjCopier::importKey(FPObjKey key, FPObjKey* out) {
  *out = fpXrefFindImport(target_, source_, key);
  if (*out || !holds(source_, key)) return 0;
  FPObj placeholder{};
  if (!fpDocAddObj(target_, &placeholder, out)) return trvGetError();
  if (int rc = fpXrefAddImport(target_, *out, source_, key)) return rc;
  pending_.emplace_back(key, *out);
  return 0;
}

// Unlike importKey, this fills the object at once, because the queue has no room for a skip list
// and finish() passes over page dictionaries.
int ObjCopier::importPage(FPObjKey key, const char* const* skip, FPObjKey* out) {
  *out = fpXrefFindImport(target_, source_, key);
  if (source_ == target_) return 0;
  if (*out) {
    // A page a reference met first stands as a null object until now.
    const FPObj* copied = fpDocGetObj(target_, *out);
    // Once filled, the object is no longer null, so a second call for the same page just returns
    // its key.
    return copied && copied->type == kObjNull ? fill(key, *out, skip, true) : 0;
  }
  FPObj placeholder{};
  if (!fpDocAddObj(target_, &placeholder, out)) return trvGetError();
  if (int rc = fpXrefAddImport(target_, *out, source_, key)) return rc;
  return fill(key, *out, skip, true);
}

int ObjCopier::finish() {
  while (!pending_.empty()) {
    // The pair is copied out and removed before fill() runs, since fill() may append to the queue
    // and move its storage.
    const auto [sourceKey, targetKey] = pending_.back();
    pending_.pop_back();
    if (int rc = fill(sourceKey, targetKey, nullptr, false)) return rc;
  }
  return 0;
}

int ObjCopier::fill(FPObjKey sourceKey, FPObjKey targetKey, const char* const* skip, bool asPage) {
  const FPObj* object = fpDocGetObj(source_, sourceKey);
  if (!object) return trvGetError();
  // Success without storing anything: the reserved object stays null, and a later importPage can
  // still fill it.
  if (isPageDict(object) && !asPage) return 0;
  FPObj value{};
  // A dictionary at the top goes straight to copyEntries, as copyValue has no way to pass the skip
  // list on. Nested dictionaries are therefore copied with no names skipped.
  if (object->type == kObjDict) {
    value = fpObjMakeDict(copyEntries(object->v.dict, skip, 0));
    if (!value.v.dict) return trvGetError();
  } else if (int rc = copyValue(*object, &value, 0)) {
    return rc;
  }
  return fpDocStoreObj(target_, static_cast<int32_t>(fpObjKeyNumber(targetKey)),
                       static_cast<int32_t>(fpObjKeyGeneration(targetKey)), &value);
}

// Starts from a plain copy of the value, which is enough for numbers, names and marks. The cases
// below replace what still points into the source. Depth grows by one for each array level and by
// two for each dictionary level, once here and once in copyEntries; a referenced object starts
// again at 0 from the queue.
int ObjCopier::copyValue(const FPObj& value, FPObj* out, int depth) {
  if (depth > kCopyMaxDepth) return tooDeep();
  *out = value;
  switch (value.type) {
    case kObjDict:
      out->v.dict = copyEntries(value.v.dict, nullptr, depth + 1);
      return out->v.dict ? 0 : trvGetError();
    case kObjString:
      out->v.string = fpStringCreate(target_->mainChain, value.v.string->bytes, value.v.string->length);
      if (!out->v.string) return trvGetError();
      out->v.string->isHex = value.v.string->isHex;
      return 0;
    case kObjArray:
    case kObjProc: {
      const int32_t count = value.v.array->count;
      out->v.array = fpArrayCreate(target_, count);
      if (!out->v.array) return trvGetError();
      for (int32_t i = 0; i < count; ++i)
        if (int rc = copyValue(value.v.array->elements[i], &out->v.array->elements[i], depth + 1)) return rc;
      return 0;
    }
    case kObjRef: {
      FPObjKey key = 0;
      if (int rc = importKey(value.v.key, &key)) return rc;
      // A key of 0 means the source has no such object. The reference becomes null, which is how
      // PDF reads a reference to a missing object.
      if (key) out->v.key = key;
      else *out = FPObj{};
      return 0;
    }
    case kObjFile: return copyStream(value.v.stream, out, depth);
    case kObjNull:
    case kObjName:
    case kObjBool:
    case kObjInt:
    case kObjReal:
    case kObjArrayMark:
    case kObjDictMark:
    case kObjMark:
    case kObjOperator:
    case kObjStop:
    case kObjLoopMark: return 0;
    // A kind not listed above becomes null, so that no pointer of unknown ownership is carried
    // into the target.
    default: *out = FPObj{}; return 0;
  }
}

int ObjCopier::copyStream(FPStream* stream, FPObj* out, int depth) {
  // The document's own file stands for no stream of its objects.
  if (!stream || stream == &source_->head) {
    *out = FPObj{};
    return 0;
  }
  // The copy shares the source's feeds: the data is compressed first, once.
  if (int rc = fpStreamDeflateHeld(stream)) return rc;
  // The record is duplicated byte for byte, so its dictionary pointer still leads to the source
  // until the next step replaces it. A stream without a dictionary keeps the null it was copied
  // with.
  auto* copy = static_cast<FPStream*>(trvChainAllocCopy(target_->mainChain, stream, sizeof(FPStream)));
  if (!copy) return trvGetError();
  if (stream->dict && !(copy->dict = copyEntries(stream->dict, nullptr, depth + 1))) return trvGetError();
  out->v.stream = copy;
  return 0;
}

// Returns null only with a failure; a null `dict` gives a new empty dictionary.
FPDict* ObjCopier::copyEntries(FPDict* dict, const char* const* skip, int depth) {
  if (depth > kCopyMaxDepth) {
    tooDeep();
    return nullptr;
  }
  FPDict* copy = fpDictCreate(target_);
  if (!copy || !dict) return copy;
  FPObj self = fpObjMakeDict(dict);
  // For a page dictionary /Parent is left out whatever the skip list says. Following it would copy
  // the source's page tree nodes into the target.
  EntryCopy context{this, copy, skip, isPageDict(&self), depth};
  auto visit = [](const char* key, FPObj* value, void* user) {
    auto* c = static_cast<EntryCopy*>(user);
    // Operator values tie loaded records (a font program) to the object in
    // memory: they belong to the source document alone.
    if (value->type == kObjOperator || listed(key, c->skip) || (c->page && std::strcmp(key, "Parent") == 0)) return 0;
    FPObj entry{};
    if (int rc = c->copier->copyValue(*value, &entry, c->depth + 1)) return rc;
    FPName* name = fpNameFind(key);
    return name ? fpDictPut(c->copy, name, &entry) : trvGetError();
  };
  // An entry that fails makes the whole copy fail, so a partly filled dictionary is not returned.
  return fpDictForEach(dict, visit, &context) == 0 ? copy : nullptr;
}
