#pragma once
// The security settings of a document, held twice in every FPDoc: as opened
// (read from the file, then only read) and to save (a copy of the opened ones
// that the security dialog changes and the save writes out).
#include <cstdint>

#include "core/security/security_keys.h"

struct FPDict;

// How strings or stream data are enciphered: the crypt filter methods of
// the standard security handler. Revisions 2 and 3 use RC4 for both.
enum SecMethod : uint8_t {
  kSecIdentity = 0,  // kept plain
  kSecRC4 = 1,       // RC4 under the object's key (/V2)
  kSecAESV2 = 2,     // AES-128 under the object's key (revision 4)
  kSecAESV3 = 3,     // AES-256 under the file key (revisions 5 and 6)
};

struct FPSecurity {
  uint8_t fileKey[kSecFileKeyMax];  // computed from a password; keyLength bytes used
  uint8_t encrypted;
  uint8_t revision;   // 0 none, 2 to 6
  uint8_t keyLength;  // bytes: 5 to 16 for RC4, 16 for AES-128, 32 for AES-256
  uint8_t ownerPassword[kSecPasswordMaxBytes + 1];  // zero-terminated
  int32_t ownerPasswordLength;
  uint8_t userPassword[kSecPasswordMaxBytes + 1];  // zero-terminated
  int32_t userPasswordLength;
  uint32_t permissions;  // the /P bits
  int32_t changed;       // passwords set since opening: /O is made anew on save
  // The /Encrypt dictionary these settings were read from or are written to
  // (owned by the document; null when none), and the first /ID element that
  // the keys use (bytes in the document's main chain; null when none).
  FPDict* encryptDict;
  const uint8_t* id;
  uint32_t idLength;
  // The methods of strings, of streams and of embedded files (SecMethod),
  // from the crypt filters that /StrF, /StmF and /EFF name (revision 4 and
  // later; RC4 for earlier revisions).
  uint8_t stringMethod;
  uint8_t streamMethod;
  uint8_t fileMethod;
  uint8_t plainMetadata;  // /EncryptMetadata false: metadata streams are kept plain
};
