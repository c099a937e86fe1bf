#include "doc/model/object_walk.h"

#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/filters/stream.h"
#include "core/parser/xref.h"

namespace {

bool isRendererFilter(const FPObj& filter) {
  static const char* const kNames[] = {"DCTDecode", "DCT", "JPXDecode", "JBIG2Decode", "CCITTFaxDecode", "CCF"};
  if (filter.type != kObjName) return false;
  for (const char* name : kNames)
    if (std::strcmp(filter.v.name->text, name) == 0) return true;
  return false;
}

}  // namespace

int fpDocForEachObject(FPDoc* doc, FPObjectVisit visit, void* user) {
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i) {
    FPObjKey key = fpXrefGetEntryKey(doc, i);
    if (!key) continue;
    FPObj* object = fpDocGetObj(doc, key);
    if (!object && fpObjReadFailedInFile(trvGetError())) {
      fpDocNoteRepair(doc, "Object %u %u cannot be read: passed over (%s)", fpObjKeyNumber(key),
                      fpObjKeyGeneration(key), trvGetErrorMsg());
      trvClearError();
      continue;
    }
    if (!object) return trvGetError() ? trvGetError() : kErrDoesNotExist;
    if (int rc = visit(key, object, user)) return rc;
  }
  return 0;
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
