#pragma once
// The security settings of a document, held twice in every FPDoc: as opened
// (read from the file, then only read) and to save (a copy of the opened ones
// that the security dialog changes and the save writes out).
#include <cstdint>

#include "core/security/security_keys.h"

struct FPDict;

struct FPSecurity {
  uint8_t fileKey[kSecMaxKeyLength];  // computed from a password; keyLength bytes used
  uint8_t encrypted;
  uint8_t revision;   // 0 none, 2 or 3
  uint8_t keyLength;  // bytes
  uint8_t ownerPassword[kSecPasswordLength + 1];  // zero-terminated
  int32_t ownerPasswordLength;
  uint8_t userPassword[kSecPasswordLength + 1];  // zero-terminated
  int32_t userPasswordLength;
  uint32_t permissions;  // the /P bits
  int32_t changed;       // passwords set since opening: /O is made anew on save
  // The /Encrypt dictionary these settings were read from or are written to
  // (owned by the document; null when none), and the first /ID element that
  // the keys use (bytes in the document's main chain; null when none).
  FPDict* encryptDict;
  const uint8_t* id;
  uint32_t idLength;
};
