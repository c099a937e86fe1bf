/*
 * Computes the MD5 and RC4 keys of revisions 2 to 4 and their /O and /U values. A password is
 * padded to 32 bytes and hashed with /O, /P and /ID into the file key; /U is made from that key,
 * so a check recomputes it and compares. The owner path first deciphers /O into the padded user
 * password, then runs the user check with it. Object keys are digests of the file key and the
 * object's numbers. No state is kept between calls.
 */
#include "core/security/security_keys.h"

#include <algorithm>
#include <cstring>

#include "core/base/error_status.h"
#include "core/security/md5.h"
#include "core/security/rc4.h"

namespace {

// Fills up short passwords and is also the known text that /U is made from, so a changed byte
// would shut out files already enciphered.
constexpr uint8_t kPadding[kSecPasswordLength] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

constexpr int kExtraRounds = 50;  // further MD5 rounds of revision 3
constexpr int kExtraPasses = 19;  // further RC4 passes of revision 3

// Keeps odd lengths usable: 0 becomes 1, and nothing exceeds the kSecMaxKeyLength buffers.
int keyBytes(int keyLength) { return std::clamp(keyLength, 1, kSecMaxKeyLength); }

// RC4 under the key with every key byte XORed with `value` (0: the key itself).
void rc4Varied(const uint8_t* key, int keyLength, int value, uint8_t* bytes, int count) {
  uint8_t varied[kSecMaxKeyLength];
  for (int k = 0; k < keyLength; ++k) varied[k] = key[k] ^ static_cast<uint8_t>(value);
  RC4State state;
  rc4Init(&state, varied, keyLength);
  rc4Crypt(&state, bytes, bytes, count);
}

// Revisions 3 and 4 take the further steps that revision 3 brought.
bool laterSteps(int revision) { return revision == 3 || revision == 4; }

int extraPasses(int revision) { return laterSteps(revision) ? kExtraPasses : 0; }

// RC4 under `key`, then, for revision 3, once more under the key XORed with
// 1, 2, ... 19.
void encipherPasses(const uint8_t* key, int keyLength, int revision, uint8_t* bytes, int count) {
  // Revision 2 runs pass 0 alone; revisions 3 and 4 run passes 0 to 19, 20 in all.
  for (int pass = 0; pass <= extraPasses(revision); ++pass) rc4Varied(key, keyLength, pass, bytes, count);
}

// The reverse: the keys XORed with 19, 18, ... 0 under revision 3.
void decipherPasses(const uint8_t* key, int keyLength, int revision, uint8_t* bytes, int count) {
  // Each pass XORs on a keystream that depends only on its key, so repeating a pass removes it.
  for (int pass = extraPasses(revision); pass >= 0; --pass) rc4Varied(key, keyLength, pass, bytes, count);
}

// Revision 3 hashes the digest 50 more times, each round over only the
// key-length bytes that the key keeps: so do the readers and writers of
// other producers, and keys shorter than 128 bits would differ otherwise.
void extraRounds(int revision, int length, uint8_t digest[16]) {
  if (!laterSteps(revision)) return;
  // `length` must not exceed the 16 bytes of the digest; the callers pass it through keyBytes.
  for (int round = 0; round < kExtraRounds; ++round) md5Digest(digest, length, digest);
}

// The file key, the low three bytes of the object number and the low two of
// the generation; the count of bytes.
int objectKeyMaterial(const uint8_t* fileKey, int keyLength, uint32_t objectNumber, uint32_t generation,
                      uint8_t* material) {
  // Object 258 (0x102) of generation 0 after a 5-byte key adds 02 01 00 00 00, making 10 bytes.
  // Callers reserve kSecMaxKeyLength + 9: these 5 and the 4 of the AES salt.
  const int n = keyBytes(keyLength);
  std::memcpy(material, fileKey, n);
  material[n] = uint8_t(objectNumber);
  material[n + 1] = uint8_t(objectNumber >> 8);
  material[n + 2] = uint8_t(objectNumber >> 16);
  material[n + 3] = uint8_t(generation);
  material[n + 4] = uint8_t(generation >> 8);
  return n + 5;
}

}  // namespace

void secPadPassword(const uint8_t* password, int length, uint8_t padded[kSecPasswordLength]) {
  // "abc" is followed by the first 29 padding bytes, and an empty password is padding alone. A
  // 32-byte one is taken whole, so padding twice does no harm.
  const int used = password ? std::clamp(length, 0, kSecPasswordLength) : 0;
  if (used) std::memcpy(padded, password, used);
  std::memcpy(padded + used, kPadding, kSecPasswordLength - used);
}

void secFileKey(const uint8_t padded[kSecPasswordLength], const SecKeyParams* params,
                uint8_t fileKey[kSecMaxKeyLength]) {
  MD5 md5;
  md5Init(&md5);
  md5Update(&md5, padded, kSecPasswordLength);
  md5Update(&md5, params->owner, kSecPasswordLength);
  const uint32_t p = static_cast<uint32_t>(params->permissions);
  // Lowest byte first whatever the machine's order: -4 gives FC FF FF FF.
  const uint8_t permissions[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
  md5Update(&md5, permissions, 4);
  if (params->id) md5Update(&md5, params->id, params->idLength);
  static const uint8_t kPlainMetadata[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  if (params->revision == 4 && params->plainMetadata) md5Update(&md5, kPlainMetadata, 4);
  md5Finalize(&md5);
  extraRounds(params->revision, keyBytes(params->keyLength), md5.digest);
  // The full size is copied even for a shorter key; later steps read only the first keyBytes of
  // it.
  std::memcpy(fileKey, md5.digest, kSecMaxKeyLength);
}

int secObjectKeyBytes(const uint8_t* fileKey, int keyLength, uint32_t objectNumber, uint32_t generation,
                      uint8_t key[16]) {
  uint8_t material[kSecMaxKeyLength + 9];
  const int n = objectKeyMaterial(fileKey, keyLength, objectNumber, generation, material);
  md5Digest(material, n, key);
  // Five bytes more than the file key, up to the digest's size: 5 gives 10, 16 gives 16.
  return std::min(n, 16);
}

void secObjectKey(RC4State* state, const uint8_t* fileKey, int keyLength, uint32_t objectNumber,
                  uint32_t generation) {
  uint8_t key[16];
  rc4Init(state, key, secObjectKeyBytes(fileKey, keyLength, objectNumber, generation, key));
}

void secObjectAesKey(const uint8_t* fileKey, int keyLength, uint32_t objectNumber, uint32_t generation,
                     uint8_t key[16]) {
  uint8_t material[kSecMaxKeyLength + 9];
  const int n = objectKeyMaterial(fileKey, keyLength, objectNumber, generation, material);
  // The salt sets the AES key apart from the RC4 key of the same object.
  std::memcpy(material + n, "sAlT", 4);
  md5Digest(material, n + 4, key);
}

void secComputeU(const uint8_t* password, int length, const SecKeyParams* params,
                 uint8_t fileKey[kSecMaxKeyLength], uint8_t u[kSecPasswordLength]) {
  uint8_t padded[kSecPasswordLength];
  secPadPassword(password, length, padded);
  secFileKey(padded, params, fileKey);
  if (laterSteps(params->revision)) {
    secComputeU3(fileKey, params->keyLength, params->id, params->idLength, u);
    return;
  }
  std::memcpy(u, kPadding, kSecPasswordLength);
  // Outside revisions 3 and 4 the key is 5 bytes whatever `keyLength` says, used in a single pass.
  encipherPasses(fileKey, 5, 2, u, kSecPasswordLength);
}

void secComputeU3(const uint8_t* fileKey, int keyLength, const uint8_t* id, uint32_t idLength,
                  uint8_t u[kSecPasswordLength]) {
  MD5 md5;
  md5Init(&md5);
  md5Update(&md5, kPadding, kSecPasswordLength);
  if (id) md5Update(&md5, id, idLength);
  md5Finalize(&md5);
  std::memcpy(u, md5.digest, 16);
  encipherPasses(fileKey, keyBytes(keyLength), 3, u, 16);
  // Only the first 16 bytes carry meaning, hence the shorter comparison in secCheckUserPassword.
  std::memset(u + 16, 0, kSecPasswordLength - 16);
}

void secOwnerKey(const uint8_t* owner, int ownerLength, const uint8_t* user, int userLength, int revision,
                 int keyLength, uint8_t key[kSecMaxKeyLength]) {
  const bool noOwner = !owner || ownerLength <= 0;
  uint8_t padded[kSecPasswordLength];
  // Without an owner password the user password takes its place, so that it passes both tests.
  secPadPassword(noOwner ? user : owner, noOwner ? userLength : ownerLength, padded);
  uint8_t digest[16];
  md5Digest(padded, kSecPasswordLength, digest);
  extraRounds(revision, keyBytes(keyLength), digest);
  const int n = keyBytes(keyLength);
  std::memcpy(key, digest, n);
  std::memset(key + n, 0, kSecMaxKeyLength - n);
}

void secComputeO(const uint8_t* owner, int ownerLength, const uint8_t* user, int userLength, int revision,
                 int keyLength, uint8_t o[kSecPasswordLength]) {
  uint8_t key[kSecMaxKeyLength];
  secOwnerKey(owner, ownerLength, user, userLength, revision, keyLength, key);
  // /O is the padded user password enciphered under the owner key, which is why the owner password
  // can give the user password back.
  secPadPassword(user, userLength, o);
  encipherPasses(key, keyBytes(keyLength), revision, o, kSecPasswordLength);
}

int secCheckUserPassword(const uint8_t* password, int length, const SecKeyParams* params,
                         const uint8_t fileU[kSecPasswordLength], uint8_t fileKey[kSecMaxKeyLength]) {
  uint8_t u[kSecPasswordLength];
  secComputeU(password, length, params, fileKey, u);
  const int compared = laterSteps(params->revision) ? 16 : kSecPasswordLength;
  if (std::memcmp(u, fileU, compared) != 0) return trvSetError(kErrMismatch, "Invalid user password");
  return 0;
}

int secCheckOwnerPassword(const uint8_t* password, int length, const SecKeyParams* params,
                          const uint8_t fileU[kSecPasswordLength], uint8_t fileKey[kSecMaxKeyLength],
                          uint8_t user[kSecPasswordLength]) {
  uint8_t key[kSecMaxKeyLength];
  // With no user password to fall back on, an empty owner password hashes the padding alone.
  secOwnerKey(password, length, nullptr, 0, params->revision, params->keyLength, key);
  std::memcpy(user, params->owner, kSecPasswordLength);
  decipherPasses(key, keyBytes(params->keyLength), params->revision, user, kSecPasswordLength);
  // RC4 yields some result under any key, so only the /U test shows whether the owner password was
  // right; on failure `user` holds meaningless bytes.
  return secCheckUserPassword(user, kSecPasswordLength, params, fileU, fileKey);
}
