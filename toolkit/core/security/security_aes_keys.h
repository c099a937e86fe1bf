#pragma once
// The key computations of revisions 5 and 6 (AES-256) as pure functions
// over bytes: the password hash, the checks that recover the file key from
// /U and /UE or /O and /OE, /Perms, and the values a save writes. Passwords
// are taken as secPreparePassword gives them.
#include <cstdint>

constexpr int kSecAesValueLength = 48;     // /U and /O: hash, validation salt, key salt
constexpr int kSecAesKeyValueLength = 32;  // /UE and /OE: the file key enciphered
constexpr int kSecAesPermsLength = 16;     // /Perms
constexpr int kSecAesKeyLength = 32;       // the file key

// The values of an /Encrypt dictionary of revision 5 or 6.
struct SecAesValues {
  uint8_t user[kSecAesValueLength];
  uint8_t owner[kSecAesValueLength];
  uint8_t userKey[kSecAesKeyValueLength];
  uint8_t ownerKey[kSecAesKeyValueLength];
  uint8_t perms[kSecAesPermsLength];
};

// The hash of a password with an 8-byte salt and, for the owner values, the
// 48 bytes of /U (null for the user values): SHA-256 alone under revision 5,
// the rounds of SHA-256/384/512 and AES-128 under revision 6. False when
// the library fails.
bool secAesHash(int revision, const uint8_t* password, int length, const uint8_t* salt, const uint8_t* userValue,
                uint8_t hash[32]);

// 0 when `password` is the user password, with the file key (from /UE) in
// `fileKey`; else error 29 "Invalid user password".
int secAesCheckUser(int revision, const uint8_t* password, int length, const SecAesValues* values,
                    uint8_t fileKey[kSecAesKeyLength]);

// The same for the owner password (file key from /OE).
int secAesCheckOwner(int revision, const uint8_t* password, int length, const SecAesValues* values,
                     uint8_t fileKey[kSecAesKeyLength]);

// /Perms deciphered with the file key: true when it reads as such (the
// marker "adb"), with the permissions it holds and whether metadata is
// encrypted.
bool secAesReadPerms(const uint8_t fileKey[kSecAesKeyLength], const uint8_t perms[kSecAesPermsLength],
                     uint32_t* permissions, bool* encryptMetadata);

// New /U and /UE for a user password and file key (random salts); false
// when no random bytes or no cipher can be had.
bool secAesMakeUser(int revision, const uint8_t* password, int length, const uint8_t fileKey[kSecAesKeyLength],
                    SecAesValues* values);

// New /O and /OE for an owner password over the /U in `values`.
bool secAesMakeOwner(int revision, const uint8_t* password, int length, const uint8_t fileKey[kSecAesKeyLength],
                     SecAesValues* values);

// /Perms for the permissions and the metadata flag.
bool secAesMakePerms(const uint8_t fileKey[kSecAesKeyLength], uint32_t permissions, bool encryptMetadata,
                     uint8_t perms[kSecAesPermsLength]);
