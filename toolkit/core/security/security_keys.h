#pragma once
// The key computations of the standard security handler (RC4, revisions 2
// to 4) as pure functions over bytes: password padding, the file key, the
// per-object key, the /U and /O values and the two password checks.
#include <cstdint>

struct RC4State;

constexpr int kSecPasswordLength = 32;  // padded passwords, /O and /U of revisions 2 to 4
constexpr int kSecMaxKeyLength = 16;    // file keys of 40 to 128 bits (revisions 2 to 4)
constexpr int kSecFileKeyMax = 32;      // file keys of every revision: AES-256 of revisions 5 and 6
// The longest password kept: revisions 5 and 6 take up to 127 bytes of
// UTF-8; the others take the first 32 of it.
constexpr int kSecPasswordMaxBytes = 127;

// The values of the encryption dictionary and the trailer that the
// computations read. Revisions 3 and 4 select the revision-3 steps; any
// other revision takes those of revision 2. Key lengths are taken within 1..16.
struct SecKeyParams {
  int revision;
  int keyLength;         // bytes
  const uint8_t* owner;  // /O: 32 bytes
  int32_t permissions;   // /P
  const uint8_t* id;     // first element of /ID; null when the trailer has none
  uint32_t idLength;
  bool plainMetadata = false;  // revision 4 with /EncryptMetadata false: the key takes four 0xFF bytes more
};

// The first 32 bytes of the password, a shorter one completed with the start
// of the fixed padding string. A null password counts as empty.
void secPadPassword(const uint8_t* password, int length, uint8_t padded[kSecPasswordLength]);

// The file key from an already padded password; only the first keyLength
// bytes of `fileKey` are meaningful.
void secFileKey(const uint8_t padded[kSecPasswordLength], const SecKeyParams* params,
                uint8_t fileKey[kSecMaxKeyLength]);

// The RC4 key of one object: MD5 of the file key, the low three bytes of the
// object number and the low two of the generation, of which the first
// min(key length + 5, 16) bytes count; returns that count.
int secObjectKeyBytes(const uint8_t* fileKey, int keyLength, uint32_t objectNumber, uint32_t generation,
                      uint8_t key[16]);

// Sets `state` up with that key.
void secObjectKey(RC4State* state, const uint8_t* fileKey, int keyLength, uint32_t objectNumber,
                  uint32_t generation);

// The AES-128 key of one object (revision 4): MD5 of the same bytes and
// "sAlT", 16 bytes into `key`.
void secObjectAesKey(const uint8_t* fileKey, int keyLength, uint32_t objectNumber, uint32_t generation,
                     uint8_t key[16]);

// The /U value that `password` gives, with the file key it computed on the way.
void secComputeU(const uint8_t* password, int length, const SecKeyParams* params,
                 uint8_t fileKey[kSecMaxKeyLength], uint8_t u[kSecPasswordLength]);

// The revision-3 /U from a file key and the first /ID element (null: none):
// 16 computed bytes followed by 16 fixed ones.
void secComputeU3(const uint8_t* fileKey, int keyLength, const uint8_t* id, uint32_t idLength,
                  uint8_t u[kSecPasswordLength]);

// The RC4 key that protects /O, made from the owner password (the user
// password when the owner password is empty).
void secOwnerKey(const uint8_t* owner, int ownerLength, const uint8_t* user, int userLength, int revision,
                 int keyLength, uint8_t key[kSecMaxKeyLength]);

// The /O value for a pair of passwords.
void secComputeO(const uint8_t* owner, int ownerLength, const uint8_t* user, int userLength, int revision,
                 int keyLength, uint8_t o[kSecPasswordLength]);

// 0 when `password` is the user password of a file whose /U is `fileU` (the
// first 16 bytes compared under revision 3, all 32 otherwise), with the file
// key in `fileKey`; else error 29 "Invalid user password".
int secCheckUserPassword(const uint8_t* password, int length, const SecKeyParams* params,
                         const uint8_t fileU[kSecPasswordLength], uint8_t fileKey[kSecMaxKeyLength]);

// 0 when `password` is the owner password: /O deciphered with its key gives a
// padded user password (left in `user`) that passes the user check, whose
// file key is left in `fileKey`. Else error 29 "Invalid user password".
int secCheckOwnerPassword(const uint8_t* password, int length, const SecKeyParams* params,
                          const uint8_t fileU[kSecPasswordLength], uint8_t fileKey[kSecMaxKeyLength],
                          uint8_t user[kSecPasswordLength]);
