// Files turned into Flate-compressed stream objects: page content, and the
// fonts, images and forms other parts write to files first.
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/base/scoped_free.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/base/file_utils.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/filters/stream.h"
#include "core/filters/stream_record.h"
#include "doc/model/document_lists.h"
#include "doc/write/content_writer.h"

namespace {

constexpr std::size_t kCompressBlock = 32 * 1024;

struct FileCloser {
  void operator()(FILE* file) const {
    if (file) std::fclose(file);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

using Buffer = ScopedFree<unsigned char>;

// Deflates `in` through a fixed input block into `out`, which grows by
// whole output blocks.
int deflateFile(FILE* in, std::vector<unsigned char>* out) {
  Buffer input(static_cast<unsigned char*>(trvMalloc(kCompressBlock, "compress stream dataIn")));
  Buffer output(static_cast<unsigned char*>(trvMalloc(kCompressBlock, "compress stream compr")));
  if (!input || !output) return trvGetError();
  z_stream z = {};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return trvSetError(kErrOpenFailed, "deflate init error");
  int rc = 0;
  int flush = Z_NO_FLUSH;
  while (rc == 0 && flush != Z_FINISH) {
    std::size_t read = std::fread(input.get(), 1, kCompressBlock, in);
    if (std::ferror(in)) rc = trvSetError(kErrReadFailed, "Read failed");
    flush = read < kCompressBlock ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = input.get();
    z.avail_in = static_cast<uInt>(read);
    do {
      z.next_out = output.get();
      z.avail_out = kCompressBlock;
      deflate(&z, flush);
      out->insert(out->end(), output.get(), output.get() + (kCompressBlock - z.avail_out));
    } while (rc == 0 && z.avail_out == 0);
  }
  if (deflateEnd(&z) != Z_OK && rc == 0) rc = trvSetError(kErrReadFailed, "deflate init error");
  return rc;
}

// Writes the compressed form of the file `from` to `to`, which may be the
// same file: the compressed bytes are held in memory and written after the
// read, so no second file is made (making and deleting a file per page
// costs more than the compression).
int compressFile(const char* from, const char* to) {
  std::vector<unsigned char> compressed;
  {
    File in(std::fopen(from, "rb"));
    if (!in) return trvSetError(kErrOpenFailed, "'%s', reason: %s", from, std::strerror(errno));
    if (int rc = deflateFile(in.get(), &compressed)) return rc;
  }
  File out(std::fopen(to, "wb"));
  if (!out) return trvSetError(kErrOpenFailed, "'%s', reason: %s", to, std::strerror(errno));
  if (!compressed.empty() && std::fwrite(compressed.data(), 1, compressed.size(), out.get()) != compressed.size())
    return trvSetError(kErrWriteFailed, "Write failed: %s", to);
  if (std::fclose(out.release()) != 0) return trvSetError(kErrWriteFailed, "Write failed: %s", to);
  return 0;
}

FPStream* newStream(FPDoc* doc) {
  auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
  if (!stream) return nullptr;
  std::memset(stream, 0, sizeof(FPStream));
  stream->owner = doc;
  stream->dict = fpDictCreate(doc);
  return stream->dict ? stream : nullptr;
}

// The stream's new data has one filter, or none: the old data's filter
// parameters and decoded length would misread it.
int putEntries(FPStream* stream, long length, const char* filter) {
  for (const char* stale : {"DecodeParms", "DL", filter ? nullptr : "Filter"}) {
    if (FPName* key = stale ? fpNameFind(stale) : nullptr) fpDictRemoveKey(stream->dict, key);
  }
  if (int rc = fpDictPutKey(stream->dict, "Length", fpObjInt(static_cast<int32_t>(length)))) return rc;
  return filter ? fpDictPutKey(stream->dict, "Filter", fpObjName(filter)) : 0;
}

}  // namespace

FPStream* fpStreamFileCompress(FPDoc* doc, const char* path, FPStream* stream) {
  if (!doc || !path) {
    trvSetError(kErrInvalidArgument, "fpStreamFileCompress: no document or file");
    return nullptr;
  }
  if (compressFile(path, path) != 0) return nullptr;
  return fpStreamFromFile(doc, path, stream, "FlateDecode");
}

FPStream* fpStreamFromFile(FPDoc* doc, const char* path, FPStream* stream, const char* filter) {
  std::int64_t size = trvFileSize(path);
  if (size < 0 || size > INT32_MAX) {
    trvSetError(kErrReadFailed, "Compressed stream '%s' cannot be read", path);
    return nullptr;
  }
  if (!stream && !(stream = newStream(doc))) return nullptr;
  stream->length = static_cast<long>(size);
  stream->dataOffset = 0;
  if (putEntries(stream, stream->length, filter) != 0 || fpStreamOpen(doc, stream, path) != 0) return nullptr;
  fpFeedSetTempFile(stream);
  if (!stream->dict->ownKey) {
    FPObj value = fpObjMakeFile(stream);
    if (!fpDocAddObj(doc, &value, nullptr)) return nullptr;
  }
  return stream;
}

FPStream* fpStreamFileDeflateLater(FPDoc* doc, const char* path) {
  FPStream* stream = fpStreamFromFile(doc, path, nullptr, nullptr);
  if (stream) stream->deflateOnWrite = 1;
  return stream;
}

// Compressed into a new temporary file: the stream's feeds, which go as it
// opens the new one, delete the plain file.
int fpStreamDeflateHeld(FPStream* stream) {
  if (!stream || !stream->deflateOnWrite) return 0;
  FPFeed* source = fpStreamSourceFeed(stream);
  const char* plain = source ? fpFileFeedPath(source) : nullptr;
  if (!plain) return trvSetError(kErrReadFailed, "Stream has no data");
  char packed[4096];
  if (int rc = trvTempName(packed, sizeof packed)) return rc;
  if (int rc = fpDocAddTempFile(stream->owner, packed)) {
    trvRemove(packed);
    return rc;
  }
  if (int rc = compressFile(plain, packed)) return rc;
  if (!fpStreamFromFile(stream->owner, packed, stream, "FlateDecode")) return trvGetError();
  stream->deflateOnWrite = 0;
  return 0;
}
