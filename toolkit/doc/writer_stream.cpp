// Stream data as the file holds it: copied encoded, never decoded and
// encoded again, deciphered from an encrypted source and enciphered for an
// encrypted output with the key of the object written.
#include "core/buffer.h"
#include "core/document_record.h"
#include "core/error_status.h"
#include "core/feed.h"
#include "core/rc4.h"
#include "core/security_keys.h"
#include "core/stream.h"
#include "doc/writer.h"
#include "doc/writer_internal.h"

int fpWriterReadRawStream(SerialisationInfo* writer, FPStream* stream) {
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
  return rc;
}

void fpWriterEncryptBytes(SerialisationInfo* writer, unsigned char* bytes, std::size_t length) {
  if (!fpWriterEncrypting(writer) || length == 0) return;
  const FPSecurity& save = writer->doc->saveSecurity;
  RC4State state;
  secObjectKey(&state, save.fileKey, save.keyLength, fpObjKeyNumber(writer->currentKey),
               fpObjKeyGeneration(writer->currentKey));
  rc4Crypt(&state, bytes, bytes, static_cast<long>(length));
}
