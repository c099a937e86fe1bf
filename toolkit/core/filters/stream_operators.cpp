// Stream objects: stream endstream.
#include <cstring>

#include "core/objects/object_make.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/name.h"
#include "core/objects/repair_notes.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"
#include "core/filters/stream.h"
#include "core/security/security.h"

namespace {

// /Length: a direct integer, or an indirect one loaded through the
// dictionary (a nested read of the file). A stream without one (or whose
// length does not read as an integer) runs to its "endstream", as other
// readers take it: -1, which the check of the length repairs. 0, or 4
// without memory, or a spent budget's 28.
int readLength(FPDoc* doc, FPDict* dict, long* length) {
  trvClearError();
  const FPObj* value = fpDictGetObj(dict, "Length", kObjInt);
  if (value) {
    *length = value->v.integer;
    return 0;
  }
  const int rc = trvGetError();
  if (rc == kErrOutOfMemory || rc == kErrLimitCheck || rc == kErrUserCancel) return rc;
  fpDocNoteObjectRepair(doc, "a stream without a /Length runs to its endstream");
  trvClearError();
  *length = -1;
  return 0;
}

FPStream* newStream(FPDoc* doc, FPDict* dict) {
  auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
  if (!stream) return nullptr;
  std::memset(stream, 0, sizeof(FPStream));
  stream->owner = doc;
  stream->dict = dict;
  return stream;
}

// Makes the stream the value of the object being read and ends its read.
int storeStream(FPDoc* doc, FPStream* stream) {
  FPObj file = fpObjMakeFile(stream);
  int rc = fpOpStackPush(doc, &file);
  return rc ? rc : fpfEndobj(doc);
}

}  // namespace

int fpfStream(FPDoc* doc) {
  FPObj* popped = fpOpStackPop(doc);
  if (!popped || popped->type != kObjDict) return trvSetError(kErrSyntax, "Stream requires a dictionary object");
  if (!doc->fileFeed) return trvSetError(kErrNoSuchObject, "doc has no stream");
  FPStream* stream = newStream(doc, popped->v.dict);
  if (!stream) return trvGetError();
  // The scanner has left the file just past the line end after the keyword;
  // taken first, as loading an indirect length moves the file feed.
  stream->dataOffset = fpFeedTell(doc->fileFeed);
  int rc = readLength(doc, stream->dict, &stream->length);
  // The length is settled before the chain is built, so that every feed of
  // it is given the repaired one; so is the cipher of an encrypted
  // document's data, which its source deciphers.
  if (rc == 0) rc = fpStreamCheckLength(doc->fileFeed, stream->dataOffset, stream);
  if (rc == 0 && doc->objNumber != 0) rc = secStreamDecrypt(doc, stream, doc->objNumber, doc->objGeneration);
  if (rc == 0) rc = fpStreamOpen(doc, stream, nullptr);
  if (rc == 0) rc = storeStream(doc, stream);
  if (rc != 0) fpStreamFreeFeeds(stream);
  return rc;
}

// The keyword ends the data only where nothing but white space follows it:
// a stream whose length was repaired holds it at its end. Anywhere else the
// data goes on, so reading it stopped there would lose the rest.
int fpfEndstream(FPDoc* doc) {
  FPStream* file = fpExecStackCurrentFile(doc);
  if (!file || !file->topFeed) return 0;
  int64_t skipped = 0;
  int c = fpFeedGetc(file->topFeed);
  for (; c >= 0 && c <= ' '; c = fpFeedGetc(file->topFeed)) ++skipped;
  fpRunAddWork(doc, skipped);
  if (c < 0) {
    fpFeedClose(file->topFeed);
    return 0;
  }
  fpFeedUngetc(file->topFeed, c);
  return trvSetError(kErrSyntax, "'endstream' before the end of the stream's data");
}
