#pragma once
// Inside the security handler: the values of an /Encrypt dictionary that the
// key computations read, and the password checks over a settings record.
#include <cstdint>

#include "core/objects/object.h"
#include "core/security/security_record.h"

// An entry of an /Encrypt dictionary read as a number: any value present
// counts (reals truncated, anything else 0); `absent` when it is missing.
int32_t secDictInt(FPDict* dict, const char* key, int32_t absent);

// /O, /U and /P of an /Encrypt dictionary with the revision, key length and
// /ID of the settings that read it. Strings shorter than 32 bytes are
// completed with zeros. `params.owner` points into the record: do not copy it.
struct SecFileValues {
  SecKeyParams params;
  uint8_t owner[kSecPasswordLength];
  uint8_t user[kSecPasswordLength];
};

// Reads /O and /P (all the key computations need; `user` is left alone): 0,
// or error 34 "No owner key in encypt dict" or "No permissions key in encypt dict".
int secReadKeyValues(const FPSecurity* settings, FPDict* encryptDict, SecFileValues* values);

// The same and /U: 0, the errors above, or the dictionary layer's error for a
// missing /U.
int secReadFileValues(const FPSecurity* settings, FPDict* encryptDict, SecFileValues* values);

struct SecAesValues;

// /U, /O (48 bytes at least), /UE, /OE (32) and /Perms (16; zeros when
// missing or shorter, which then reads as damaged) of revisions 5 and 6: 0,
// or error 34 "No owner key in encypt dict", "No user key in encypt dict"
// or "No AES-256 key values in encrypt dict".
int secReadAesValues(FPDict* encryptDict, SecAesValues* values);

// The user password check against the settings' /Encrypt: 0 with the file
// key in the settings, or error 29 "Invalid user password" (34 as above).
// Revisions 5 and 6 take the password through SASLprep.
int secCheckSettingsUser(FPSecurity* settings, const uint8_t* password, int length);

// The owner password check: 0 with the file key in the settings, whose user
// password becomes the padded one from /O when they hold none yet (revisions
// 2 to 4: those of 5 and 6 cannot be had from /O); else as
// secCheckSettingsUser.
int secCheckSettingsOwner(FPSecurity* settings, const uint8_t* password, int length);

// Stores at most kSecPasswordMaxBytes of a password, zero-terminated, with its length.
void secStorePassword(uint8_t* slot, int32_t* slotLength, const void* bytes, int length);
