// Deciphering what an encrypted document's file holds: stream data through
// its source feed, strings as the scanner reads them.
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/security/crypto.h"
#include "core/security/rc4.h"
#include "core/security/security.h"
#include "core/security/security_methods.h"

// Only the RC4 and AES-128 keys depend on the object. The RC4 length follows from that of the file
// key, while AESV2 gives 16 whatever `keyLength` says. AESV3 copies all kSecFileKeyMax bytes, so
// `key` must have that room.
int secObjectCipherKey(const FPSecurity* settings, int method, int32_t objectNumber, int32_t generation,
                       uint8_t key[kSecFileKeyMax]) {
  const auto number = static_cast<uint32_t>(objectNumber);
  const auto generationBits = static_cast<uint32_t>(generation);
  switch (method) {
    case kSecRC4: return secObjectKeyBytes(settings->fileKey, settings->keyLength, number, generationBits, key);
    case kSecAESV2:
      secObjectAesKey(settings->fileKey, settings->keyLength, number, generationBits, key);
      return 16;
    case kSecAESV3: std::memcpy(key, settings->fileKey, kSecFileKeyMax); return kSecFileKeyMax;
    default: return 0;
  }
}

int secStreamDecrypt(FPDoc* doc, FPStream* stream, int32_t objectNumber, int32_t generation) {
  const FPSecurity* opened = &doc->openedSecurity;
  if (!stream || !opened->encrypted) return 0;
  const int method = secStreamMethod(opened, stream->dict);
  // A negative method means the lookup has recorded its error, which is passed on before the
  // stream's cipher fields are touched.
  if (method < 0) return trvGetError();
  const int length = secObjectCipherKey(opened, method, objectNumber, generation, stream->cipherKey);
  stream->cipherKeyLength = static_cast<uint8_t>(length);
  // Both AES methods share one cipher kind; the key length stored above, 16 or 32, tells them
  // apart.
  stream->cipher = method == kSecIdentity ? kStreamPlain : method == kSecRC4 ? kStreamRC4 : kStreamAES;
  return 0;
}

void secStringDecrypt(FPDoc* doc, FPSTRING* string, int32_t objectNumber, int32_t generation) {
  const FPSecurity* opened = &doc->openedSecurity;
  uint8_t key[kSecFileKeyMax];
  const int method = opened->stringMethod;
  const int length = secObjectCipherKey(opened, method, objectNumber, generation, key);
  if (method == kSecRC4) {
    // The state is local, so each string starts its keystream afresh; carrying on from another
    // string would garble it.
    RC4State state;
    rc4Init(&state, key, length);
    rc4Crypt(&state, string->bytes, string->bytes, string->length);
  } else if (method != kSecIdentity) {
    // The plain text is written over its own input, and the returned count becomes the new length.
    string->length = static_cast<uint32_t>(secAesDecryptData(key, length, string->bytes, string->length, string->bytes));
  }
}
