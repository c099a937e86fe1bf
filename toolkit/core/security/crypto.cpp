#include "core/security/crypto.h"

#include <cstring>
#include <memory>

#include "core/security/crypto_library.h"

namespace {

const EVP_CIPHER* cbcCipher(const CryptoFunctions& crypto, int keyLength) {
  if (keyLength == 16) return crypto.aes128Cbc();
  if (keyLength == 32) return crypto.aes256Cbc();
  return nullptr;
}

const EVP_MD* sha2(const CryptoFunctions& crypto, int bits) {
  switch (bits) {
    case 256: return crypto.sha256();
    case 384: return crypto.sha384();
    case 512: return crypto.sha512();
    default: return nullptr;
  }
}

// Whole blocks whose length is known to fit an int.
bool cbcBlocks(const CryptoFunctions& crypto, bool encrypt, const uint8_t* key, int keyLength, const uint8_t* iv,
               const uint8_t* in, int length, uint8_t* out) {
  const EVP_CIPHER* cipher = cbcCipher(crypto, keyLength);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(crypto.cipherContextFree)> context(crypto.cipherContextNew(),
                                                                              crypto.cipherContextFree);
  if (!cipher || !context) return false;
  static const uint8_t kZeroIv[kAesBlock] = {};
  if (crypto.cipherInit(context.get(), cipher, nullptr, key, iv ? iv : kZeroIv, encrypt ? 1 : 0) != 1) return false;
  crypto.cipherSetPadding(context.get(), 0);
  int written = 0;
  int last = 0;
  return crypto.cipherUpdate(context.get(), out, &written, in, length) == 1 &&
         crypto.cipherFinal(context.get(), out + written, &last) == 1 && written + last == length;
}

// The number of padding bytes the last plain block ends with, 0 when they
// do not read as padding.
std::size_t paddingOf(const uint8_t* block) {
  const uint8_t count = block[kAesBlock - 1];
  if (count == 0 || count > kAesBlock) return 0;
  for (int k = kAesBlock - count; k < kAesBlock; ++k)
    if (block[k] != count) return 0;
  return count;
}

}  // namespace

bool secSha2(int bits, const void* bytes, std::size_t length, uint8_t* digest) {
  const CryptoFunctions* crypto = secCryptoFunctions();
  const EVP_MD* md = crypto ? sha2(*crypto, bits) : nullptr;
  unsigned int size = 0;
  if (md && crypto->digest(bytes, length, digest, &size, md, nullptr) == 1) return true;
  // Without the library, as when it fails, a digest of a known size is zero.
  if (bits == 256 || bits == 384 || bits == 512) std::memset(digest, 0, static_cast<std::size_t>(bits / 8));
  return false;
}

bool secAesCbc(bool encrypt, const uint8_t* key, int keyLength, const uint8_t* iv, const uint8_t* in,
               std::size_t length, uint8_t* out) {
  // One call of the library takes an int's worth; longer data goes in
  // pieces, each chained to the last cipher block of the one before.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  const CryptoFunctions* crypto = secCryptoFunctions();
  if (!crypto || length % kAesBlock != 0) return false;
  uint8_t chain[kAesBlock] = {};
  if (iv) std::memcpy(chain, iv, kAesBlock);
  for (std::size_t done = 0; done < length;) {
    const std::size_t piece = length - done < kPiece ? length - done : kPiece;
    // Deciphering in place overwrites the cipher block the next piece
    // chains to: it is kept first.
    uint8_t next[kAesBlock];
    if (!encrypt) std::memcpy(next, in + done + piece - kAesBlock, kAesBlock);
    if (!cbcBlocks(*crypto, encrypt, key, keyLength, chain, in + done, static_cast<int>(piece), out + done)) return false;
    std::memcpy(chain, encrypt ? out + done + piece - kAesBlock : next, kAesBlock);
    done += piece;
  }
  return true;
}

std::size_t secAesDecryptData(const uint8_t* key, int keyLength, const uint8_t* in, std::size_t length,
                              uint8_t* out) {
  const std::size_t blocks = length / kAesBlock;
  if (blocks < 2) return 0;
  uint8_t iv[kAesBlock];
  std::memcpy(iv, in, kAesBlock);
  const std::size_t dataLength = (blocks - 1) * kAesBlock;
  if (!secAesCbc(false, key, keyLength, iv, in + kAesBlock, dataLength, out)) return 0;
  return dataLength - paddingOf(out + dataLength - kAesBlock);
}

bool secAesEncryptData(const uint8_t* key, int keyLength, const uint8_t* in, std::size_t length, uint8_t* out) {
  const std::size_t total = secAesEncryptedLength(length) - kAesBlock;
  if (!secRandomBytes(out, kAesBlock)) return false;
  uint8_t* data = out + kAesBlock;
  if (length) std::memmove(data, in, length);
  const auto pad = static_cast<uint8_t>(total - length);
  std::memset(data + length, pad, total - length);
  return secAesCbc(true, key, keyLength, out, data, total, data);
}

bool secRandomBytes(uint8_t* bytes, std::size_t length) {
  if (length == 0) return true;
  const CryptoFunctions* crypto = secCryptoFunctions();
  return crypto && length <= INT32_MAX && crypto->randomBytes(bytes, static_cast<int>(length)) == 1;
}
