#include "doc/model/object_walk.h"

#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/filters/stream.h"
#include "core/parser/xref.h"
#include "core/parser/xref_walk_order.h"

namespace {

// Blocks of the chain one object is read into.
constexpr std::size_t kObjectWalkBlockSize = 64 * 1024;

bool isRendererFilter(const FPObj& filter) {
  static const char* const kNames[] = {"DCTDecode", "DCT", "JPXDecode", "JBIG2Decode", "CCITTFaxDecode", "CCF"};
  if (filter.type != kObjName) return false;
  for (const char* name : kNames)
    if (std::strcmp(filter.v.name->text, name) == 0) return true;
  return false;
}

}  // namespace

namespace {

// Visits object `key`, read into `scratch` and forgotten after the visit
// unless the document held it already: a walk over a large document holds
// one object at a time.
int visitObject(FPDoc* doc, FPObjKey key, TRVChain* scratch, FPObjectVisit visit, void* user) {
  const int index = fpDocFindLoadedObj(doc, key);
  FPObj* object = index >= 0 ? doc->objects->entries[index].object : fpDocGetObjInto(doc, key, scratch);
  int rc = 0;
  if (!object && fpObjReadFailedInFile(trvGetError())) {
    fpDocNoteRepair(doc, "Object %u %u cannot be read: passed over (%s)", fpObjKeyNumber(key),
                    fpObjKeyGeneration(key), trvGetErrorMsg());
    trvClearError();
  } else if (!object) {
    rc = trvGetError() ? trvGetError() : kErrDoesNotExist;
  } else {
    rc = visit(key, object, user);
  }
  if (index < 0 && object) fpDocUnloadObj(doc, key);
  trvChainReset(scratch);
  return rc;
}

}  // namespace

int fpDocForEachObject(FPDoc* doc, FPObjectVisit visit, void* user) {
  TRVChain* scratch = trvChainCreate(kObjectWalkBlockSize);
  if (!scratch) return trvGetError();
  int rc = 0;
  for (const int32_t i : fpXrefWalkOrder(doc)) {
    const FPObjKey key = fpXrefGetEntryKey(doc, i);
    if (key && (rc = visitObject(doc, key, scratch, visit, user)) != 0) break;
  }
  trvChainFree(scratch);
  return rc;
}

int fpStreamNeedsRenderer(FPStream* stream) {
  const FPObj* filter = fpStreamGetFilter(stream->dict ? stream->dict->owner : stream->owner, stream);
  if (!filter) return 0;
  if (filter->type != kObjArray) return isRendererFilter(*filter);
  for (int32_t i = 0; i < filter->v.array->count; ++i)
    if (isRendererFilter(filter->v.array->elements[i])) return 1;
  return 0;
}

long fpStreamDrain(const FPObj* streamObject, FPStreamSink sink, void* user) {
  FPStream* stream = fpObjGetStream(streamObject);
  if (!stream) return -1;
  // A filter that meets damaged data ends its output and says why in the
  // error status.
  trvClearError();
  char block[16384];
  long total = 0;
  for (;;) {
    long got = fpStreamRead(stream, block, sizeof block);
    if (got <= 0) {
      // The decoders' buffers go until the next read; a walk over many
      // streams would otherwise hold them all.
      fpStreamClose(stream);
      return trvGetError() ? -1 : total;
    }
    if (sink) sink(block, got, user);
    total += got;
  }
}
