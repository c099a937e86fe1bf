// Opening a stream: its source feed and the filters its dictionary names.
#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/filters.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/filters/stream.h"
#include "core/filters/undecodable_feed_internal.h"
#include "core/security/rc4.h"

namespace {

// The value of `key`, or for an inline image of `inlineKey` when `key` is absent.
FPObj* streamEntry(FPStream* stream, const char* key, const char* inlineKey) {
  FPObj* value = fpDictFindStored(stream->dict, key);
  return value || !stream->isInline ? value : fpDictFindStored(stream->dict, inlineKey);
}

// The stream's filter object into `*filter` (null when there is none): 0, or
// the loader's error for a reference that cannot be loaded.
int findFilter(FPDoc* doc, FPStream* stream, FPObj** filter) {
  *filter = streamEntry(stream, "Filter", "F");
  if (*filter && (*filter)->type == kObjRef) {
    *filter = fpDocGetObj(doc, (*filter)->v.key);
    if (!*filter) return trvGetError() ? trvGetError() : trvSetError(kErrDoesNotExist, "Stream filter not found");
  }
  if (*filter && (*filter)->type == kObjNull) *filter = nullptr;
  return 0;
}

// Data of an encrypted document is deciphered at its source: RC4 by the
// file feed, AES by a feed over it that takes its place. Null with the
// error (the file feed freed).
FPFeed* decipher(const FPStream* stream, FPFeed* file) {
  if (stream->cipher == kStreamRC4) {
    RC4State state;
    rc4Init(&state, stream->cipherKey, stream->cipherKeyLength);
    fpFileFeedSetDecrypt(file, 1, &state);
    return file;
  }
  FPFeed* aes = fpAESFeedCreate(file, stream->cipherKey, stream->cipherKeyLength);
  if (!aes) fpFeedFree(file);
  return aes;
}

// The stream's own data in the document's file shares that file's open
// descriptor; data in another file (a temporary file, an image file) gets a
// feed of its own.
FPFeed* openSource(FPDoc* doc, const FPStream* stream, const char* path) {
  long limit = stream->length > 0 ? stream->length : 0;
  const char* docPath = fpFileFeedPath(doc->fileFeed);
  if (path && !(docPath && std::strcmp(path, docPath) == 0))
    return fpFeedOpenKind(doc->fileFeed->kind, path, stream->dataOffset, limit);
  FPFeed* file = fpFileFeedClone(doc->fileFeed, stream->dataOffset, limit);
  return file && stream->cipher != kStreamPlain ? decipher(stream, file) : file;
}

}  // namespace

FPObj* fpStreamGetFilter(FPDoc* doc, FPStream* stream) {
  FPObj* filter = nullptr;
  return findFilter(doc, stream, &filter) == 0 ? filter : nullptr;
}

FPDict* fpStreamGetDecodeParms(FPStream* stream, int32_t index) {
  FPObj* parms = streamEntry(stream, "DecodeParms", "DP");
  // Files that give the parameters as an indirect object are common enough,
  // and predicted data decoded without its parameters arrives corrupt.
  if (parms && parms->type == kObjRef) parms = fpDocGetObj(stream->dict->owner, parms->v.key);
  if (parms && parms->type == kObjArray)
    parms = index >= 0 && index < parms->v.array->count ? fpArrayGetObj(parms->v.array, index) : nullptr;
  return parms && parms->type == kObjDict ? parms->v.dict : nullptr;
}

int fpStreamOpen(FPDoc* doc, FPStream* stream, const char* path) {
  if (!doc || !doc->fileFeed) return trvSetError(kErrNoSuchObject, "doc has no stream");
  fpStreamFreeFeeds(stream);
  stream->topFeed = openSource(doc, stream, path);
  if (!stream->topFeed) return trvGetError();
  FPFeed* source = stream->topFeed;
  FPObj* filter = nullptr;
  int rc = findFilter(doc, stream, &filter);
  if (rc == 0 && filter) rc = fpStreamBuildFilters(doc, stream, filter);
  if (rc == 0 || rc == kErrOutOfMemory) {
    if (rc != 0) fpStreamFreeFeeds(stream);
    return rc;
  }
  // Filters that cannot be built (an unknown name, bad parameters) leave
  // the stream an object all the same, so the document keeps its bytes;
  // reading it decoded fails with this error.
  fpStreamFreeFeedsUntil(stream, source);
  FPFeed* undecodable = fpUndecodableFeedCreate(source);
  if (!undecodable) {
    fpStreamFreeFeeds(stream);
    return trvGetError();
  }
  stream->topFeed = undecodable;
  return 0;
}
