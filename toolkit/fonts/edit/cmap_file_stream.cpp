/*
 * Checks the name and size of a CMap file, builds a stream record and its dictionary on the
 * document, opens the stream over the file, and enters it in the object table as the last step, so
 * that a failure before then adds no stream object.
 */
#include "fonts/edit/cmap_file_stream.h"

#include <climits>
#include <cstdint>
#include <string>

#include "core/base/chain.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/filters/stream.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "fonts/cmap/cmap_load_internal.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"

FPStream* fpMakeCMapFileStream(FPDoc* doc, const char* name) {
  if (!fpCMapNameIsSafe(name)) {
    trvSetError(kErrBadFilename, "Bad CMap name '%.128s'", name);
    return nullptr;
  }
  const std::string path = std::string(fpGetCMapDir()) + "/" + name;
  const std::int64_t size = trvFileExists(path.c_str()) ? trvFileSize(path.c_str()) : 0;
  // The upper bound keeps the cast to a 32-bit Length exact; a missing file counts as size 0 and
  // fails here too.
  if (size <= 0 || size > INT32_MAX) {
    trvSetError(kErrOpenFailed, "%s", path.c_str());
    return nullptr;
  }
  auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
  FPDict* dict = stream ? fpDictCreate(doc) : nullptr;
  // A null dict stands for either failed allocation, so the stream is not written to before this
  // test.
  if (!dict || fpDictPutKey(dict, "Length", fpObjInt(static_cast<int32_t>(size))) != 0) return nullptr;
  *stream = FPStream{};
  stream->length = static_cast<long>(size);
  stream->owner = doc;
  stream->dict = dict;
  if (fpStreamOpen(doc, stream, path.c_str()) != 0) return nullptr;
  const FPObj value = fpObjMakeFile(stream);
  return fpDocAddObj(doc, &value, nullptr) ? stream : nullptr;
}
