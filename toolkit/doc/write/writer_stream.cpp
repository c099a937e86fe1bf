// Stream data as the file holds it: copied encoded, never decoded and
// encoded again, deciphered from an encrypted source and enciphered for an
// encrypted output with the key of the object written.
#include <cstring>

#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/security/security_methods.h"
#include "core/security/security_record.h"
#include "core/security/security_write.h"
#include "core/filters/stream.h"
#include "doc/write/writer.h"
#include "doc/write/writer_internal.h"

namespace {

bool isEndOfLineSpace(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\f' || c == '\0'; }

// The /Length the dictionary states, -1 when it states none that reads. A
// reference names an object of the dictionary's document, which for a
// stream copied from another document is not the one holding its data.
long statedLength(FPStream* stream) {
  return fpDictIntOr(stream->dict, "Length", -1);
}

// A length the reader repaired runs to the end of the line holding
// "endstream"; that line and the line end before it are not data.
std::size_t withoutEndstreamLine(const char* data, std::size_t length) {
  static constexpr char kKeyword[] = "endstream";
  constexpr std::size_t kKeywordLength = sizeof kKeyword - 1;
  std::size_t end = length;
  while (end > 0 && isEndOfLineSpace(data[end - 1])) --end;
  if (end < kKeywordLength || std::memcmp(data + end - kKeywordLength, kKeyword, kKeywordLength) != 0) return length;
  end -= kKeywordLength;
  if (end > 0 && data[end - 1] == '\n') --end;
  if (end > 0 && data[end - 1] == '\r') --end;
  return end;
}

}  // namespace

int fpWriterReadRawStream(SerialisationInfo* writer, FPStream* stream, std::size_t* length) {
  TRVBuffer* data = writer->streamData;
  trvBufferReset(data);
  FPFeed* source = fpStreamSourceFeed(stream);
  if (!source) return trvSetError(kErrReadFailed, "Stream has no data");
  trvClearError();
  if (int rc = fpFeedReset(source)) return trvGetError() ? trvGetError() : trvSetError(rc, "Stream has no data");
  char chunk[16384];
  int rc = 0;
  for (long got; rc == 0 && (got = fpFeedRead(source, chunk, sizeof chunk)) > 0;)
    rc = trvBufferAdd(data, chunk, static_cast<std::size_t>(got));
  // The source feed ends quietly at the end of its data and on a failed
  // read; only the latter leaves an error.
  if (rc == 0) rc = trvGetError();
  fpFeedClose(source);
  *length = data->length;
  if (rc == 0 && statedLength(stream) != stream->length) *length = withoutEndstreamLine(data->data, data->length);
  return rc;
}

int fpWriterEncryptStream(SerialisationInfo* writer, FPStream* stream, uint8_t** enciphered, std::size_t* length) {
  *enciphered = nullptr;
  if (!fpWriterEncrypting(writer)) return 0;
  FPDoc* doc = writer->doc;
  const int method = secStreamMethod(&doc->saveSecurity, stream->dict);
  if (method < 0) return trvGetError();
  if (method == kSecIdentity) return 0;
  const auto* plain = reinterpret_cast<const uint8_t*>(writer->streamData->data);
  *enciphered = secEncryptBytes(doc, method, static_cast<int32_t>(fpObjKeyNumber(writer->currentKey)),
                                static_cast<int32_t>(fpObjKeyGeneration(writer->currentKey)), plain, *length, length);
  return *enciphered ? 0 : trvGetError();
}
