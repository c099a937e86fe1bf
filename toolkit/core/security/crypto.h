#pragma once
// The ciphers and digests of the standard security handler, each one call
// into OpenSSL's libcrypto: AES in CBC mode, SHA-256/384/512 and random
// bytes. Nothing here computes a cipher or a digest by itself.
#include <cstddef>
#include <cstdint>

constexpr int kAesBlock = 16;

// The SHA-2 digest of `bits` 256, 384 or 512 (bits / 8 bytes into `digest`)
// over `length` bytes. False when the library fails (the digest is then zero).
bool secSha2(int bits, const void* bytes, std::size_t length, uint8_t* digest);

// AES-CBC over whole blocks, no padding: `length` a multiple of kAesBlock,
// a key of 16 or 32 bytes, `iv` of kAesBlock bytes (null: zeros); `out`
// may be `in`. A single block under a zero IV is the block cipher alone (as
// /Perms uses it). False when the arguments do not fit or the library fails.
bool secAesCbc(bool encrypt, const uint8_t* key, int keyLength, const uint8_t* iv, const uint8_t* in,
               std::size_t length, uint8_t* out);

// Data as PDF files encrypt it with AES (a 16-byte IV, then the blocks,
// the last one padded as PKCS#5 pads it) deciphered into `out` (at least
// `length` bytes; may be `in`). The plain length: 0 for data shorter than two
// blocks; bytes after the last whole block are dropped; a last block whose
// padding does not read as padding is kept whole, as other readers keep it.
std::size_t secAesDecryptData(const uint8_t* key, int keyLength, const uint8_t* in, std::size_t length,
                              uint8_t* out);

// The bytes secAesEncryptData makes of `length` plain bytes: IV, data and padding.
inline std::size_t secAesEncryptedLength(std::size_t length) {
  return kAesBlock + (length / kAesBlock + 1) * kAesBlock;
}

// `length` bytes enciphered the same way under a random IV into `out`
// (secAesEncryptedLength bytes). False when no random bytes or no cipher can be had.
bool secAesEncryptData(const uint8_t* key, int keyLength, const uint8_t* in, std::size_t length, uint8_t* out);

// `length` random bytes from the library's generator; false when it has none.
bool secRandomBytes(uint8_t* bytes, std::size_t length);
