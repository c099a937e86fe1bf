/*
 * Derives what revisions 5 and 6 need from salted password hashes. A check hashes the password
 * with the validation salt and compares the result with the stored hash; only on a match does it
 * hash again with the key salt and decipher the file key. The make functions draw fresh salts,
 * then store the first hash and encipher the file key under the second. Owner hashes also take in
 * the 48 bytes of /U.
 */
#include "core/security/security_aes_keys.h"

#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "core/security/crypto.h"
#include "core/security/security_keys.h"

namespace {

constexpr int kSaltLength = 8;
constexpr int kValidationSalt = 32;  // where the salts stand in /U and /O
constexpr int kKeySalt = 40;
constexpr int kMinRounds = 64;

int invalidPassword() { return trvSetError(kErrMismatch, "Invalid user password"); }

// The rounds of revision 6: AES-128 over 64 copies of password, hash and
// /U, then the SHA-2 that the sum of the first 16 cipher bytes (mod 3) picks,
// until 64 rounds are done and the last cipher byte allows the end.
bool hardenedHash(const uint8_t* password, int length, const uint8_t* userValue, uint8_t key[64], int* keyLength) {
  const int userLength = userValue ? kSecAesValueLength : 0;
  std::vector<uint8_t> block;
  std::vector<uint8_t> cipher;
  for (int round = 0;; ++round) {
    // Worked out again each round, since the hash in `key` changes between 32, 48 and 64 bytes.
    // The 64 copies make the block a multiple of 16 whatever `one` is, so CBC needs no padding.
    const std::size_t one = static_cast<std::size_t>(length + *keyLength + userLength);
    block.resize(one * 64);
    for (std::size_t copy = 0; copy < 64; ++copy) {
      uint8_t* at = block.data() + copy * one;
      std::memcpy(at, password, static_cast<std::size_t>(length));
      std::memcpy(at + length, key, static_cast<std::size_t>(*keyLength));
      if (userValue) std::memcpy(at + length + *keyLength, userValue, kSecAesValueLength);
    }
    cipher.resize(block.size());
    // The hash so far is both key (bytes 0 to 15) and IV (16 to 31); even the shortest SHA-2 fills
    // both.
    if (!secAesCbc(true, key, 16, key + 16, block.data(), block.size(), cipher.data())) return false;
    int sum = 0;
    // 256 leaves 1 when divided by 3, so the byte sum has the same remainder as the 16 bytes read
    // as one big number.
    for (int k = 0; k < 16; ++k) sum += cipher[k];
    static const int kBits[3] = {256, 384, 512};
    const int bits = kBits[sum % 3];
    if (!secSha2(bits, cipher.data(), cipher.size(), key)) return false;
    *keyLength = bits / 8;
    // After 64 rounds the last byte may be at most 32, after 65 at most 33, and so on; after 287
    // the limit is 255, which no byte exceeds, so the loop ends.
    if (round + 1 >= kMinRounds && cipher.back() <= round + 1 - 32) return true;
  }
}

bool valueMatches(int revision, const uint8_t* password, int length, const uint8_t* value, const uint8_t* userValue) {
  uint8_t hash[32];
  return secAesHash(revision, password, length, value + kValidationSalt, userValue, hash) &&
         std::memcmp(hash, value, 32) == 0;
}

// The file key from /UE or /OE under the hash with the key salt.
int recoverKey(int revision, const uint8_t* password, int length, const uint8_t* value, const uint8_t* userValue,
               const uint8_t* keyValue, uint8_t fileKey[kSecAesKeyLength]) {
  // This hash is not the one stored in /U or /O: its salt differs, and it serves only as the AES
  // key over /UE or /OE.
  uint8_t hash[32];
  if (!secAesHash(revision, password, length, value + kKeySalt, userValue, hash) ||
      !secAesCbc(false, hash, 32, nullptr, keyValue, kSecAesKeyValueLength, fileKey))
    return trvSetError(kErrSystem, "The AES-256 file key cannot be computed");
  return 0;
}

// Fills `value` (48 bytes) and `keyValue` (32) for one password.
bool makeValue(int revision, const uint8_t* password, int length, const uint8_t* userValue,
               const uint8_t fileKey[kSecAesKeyLength], uint8_t* value, uint8_t* keyValue) {
  uint8_t hash[32];
  // The salts must come first, as both hashes read them. The first hash fills bytes 0 to 31 of
  // `value` and leaves the salts at 32 to 47 intact. A failure midway leaves `value` partly
  // written.
  return secRandomBytes(value + kValidationSalt, 2 * kSaltLength) &&
         secAesHash(revision, password, length, value + kValidationSalt, userValue, value) &&
         secAesHash(revision, password, length, value + kKeySalt, userValue, hash) &&
         secAesCbc(true, hash, 32, nullptr, fileKey, kSecAesKeyLength, keyValue);
}

}  // namespace

bool secAesHash(int revision, const uint8_t* password, int length, const uint8_t* salt, const uint8_t* userValue,
                uint8_t hash[32]) {
  // The cut keeps the copies below inside `input`, which has room for 127 + 8 + 48 = 183 bytes.
  length = password && length > 0 ? (length > kSecPasswordMaxBytes ? kSecPasswordMaxBytes : length) : 0;
  const int userLength = userValue ? kSecAesValueLength : 0;
  uint8_t input[kSecPasswordMaxBytes + kSaltLength + kSecAesValueLength];
  if (length) std::memcpy(input, password, static_cast<std::size_t>(length));
  std::memcpy(input + length, salt, kSaltLength);
  if (userValue) std::memcpy(input + length + kSaltLength, userValue, kSecAesValueLength);
  uint8_t key[64];
  if (!secSha2(256, input, static_cast<std::size_t>(length + kSaltLength + userLength), key)) return false;
  int keyLength = 32;
  if (revision >= 6 && !hardenedHash(password, length, userValue, key, &keyLength)) return false;
  std::memcpy(hash, key, 32);
  return true;
}

int secAesCheckUser(int revision, const uint8_t* password, int length, const SecAesValues* values,
                    uint8_t fileKey[kSecAesKeyLength]) {
  if (!valueMatches(revision, password, length, values->user, nullptr)) return invalidPassword();
  return recoverKey(revision, password, length, values->user, nullptr, values->userKey, fileKey);
}

int secAesCheckOwner(int revision, const uint8_t* password, int length, const SecAesValues* values,
                     uint8_t fileKey[kSecAesKeyLength]) {
  if (!valueMatches(revision, password, length, values->owner, values->user)) return invalidPassword();
  return recoverKey(revision, password, length, values->owner, values->user, values->ownerKey, fileKey);
}

bool secAesReadPerms(const uint8_t fileKey[kSecAesKeyLength], const uint8_t perms[kSecAesPermsLength],
                     uint32_t* permissions, bool* encryptMetadata) {
  uint8_t plain[kSecAesPermsLength];
  if (!secAesCbc(false, fileKey, kSecAesKeyLength, nullptr, perms, kSecAesPermsLength, plain)) return false;
  // A wrong file key or a damaged entry is caught here, before either result is written. Past this
  // point, bytes FC FF FF FF read as 0xFFFFFFFC, lowest byte first.
  if (std::memcmp(plain + 9, "adb", 3) != 0) return false;
  *permissions = uint32_t(plain[0]) | uint32_t(plain[1]) << 8 | uint32_t(plain[2]) << 16 | uint32_t(plain[3]) << 24;
  *encryptMetadata = plain[8] != 'F';
  return true;
}

bool secAesMakeUser(int revision, const uint8_t* password, int length, const uint8_t fileKey[kSecAesKeyLength],
                    SecAesValues* values) {
  return makeValue(revision, password, length, nullptr, fileKey, values->user, values->userKey);
}

bool secAesMakeOwner(int revision, const uint8_t* password, int length, const uint8_t fileKey[kSecAesKeyLength],
                     SecAesValues* values) {
  // A new /U carries new salts, so an /O made over the former one no longer matches: call
  // secAesMakeUser first, and make /O again whenever /U changes.
  return makeValue(revision, password, length, values->user, fileKey, values->owner, values->ownerKey);
}

bool secAesMakePerms(const uint8_t fileKey[kSecAesKeyLength], uint32_t permissions, bool encryptMetadata,
                     uint8_t perms[kSecAesPermsLength]) {
  // Bytes 4 to 7 widen the permissions to 64 bits with ones; 12 to 15 start as zeros and are made
  // random below.
  uint8_t plain[kSecAesPermsLength] = {uint8_t(permissions), uint8_t(permissions >> 8), uint8_t(permissions >> 16),
                                       uint8_t(permissions >> 24), 0xFF, 0xFF, 0xFF, 0xFF,
                                       uint8_t(encryptMetadata ? 'T' : 'F'), 'a', 'd', 'b'};
  return secRandomBytes(plain + 12, 4) && secAesCbc(true, fileKey, kSecAesKeyLength, nullptr, plain, 16, perms);
}
