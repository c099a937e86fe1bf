// Deciphering what an encrypted document's file holds: stream data through
// the file feed, strings as the scanner reads them.
#include "core/objects/document_record.h"
#include "core/filters/feed.h"
#include "core/security/rc4.h"
#include "core/security/security.h"

int secStreamDecrypt(FPDoc* doc, FPFeed* fileFeed, int32_t objectNumber, int32_t generation) {
  const FPSecurity* opened = &doc->openedSecurity;
  if (!fileFeed || !opened->encrypted) return 0;
  RC4State state;
  secObjectKey(&state, opened->fileKey, opened->keyLength, objectNumber, generation);
  return fpFileFeedSetDecrypt(fileFeed, 1, &state);
}

void secStringDecrypt(FPDoc* doc, FPSTRING* string, int32_t objectNumber, int32_t generation) {
  const FPSecurity* opened = &doc->openedSecurity;
  RC4State state;
  secObjectKey(&state, opened->fileKey, opened->keyLength, objectNumber, generation);
  rc4Crypt(&state, string->bytes, string->bytes, string->length);
}
