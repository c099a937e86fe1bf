/*
 * Computes MD5 digests through the libcrypto function table, either in steps over an MD5 record or
 * in one call. The record holds a library context between initialising and finalising. A failure
 * at any step leaves that context null, and finalising turns this into an all-zero digest, so
 * errors are not reported by the steps themselves.
 */
#include "core/security/md5.h"

#include <cstdio>
#include <cstring>

#include "core/base/alloc.h"
#include "core/security/crypto_library.h"

void md5Init(MD5* md5) {
  std::memset(md5, 0, sizeof *md5);
  const CryptoFunctions* crypto = secCryptoFunctions();
  if (!crypto) return;
  md5->context = crypto->digestContextNew();
  // A context that cannot be initialised is freed at once, so a non-null context is one ready for
  // data.
  if (md5->context && crypto->digestInit(md5->context, crypto->md5(), nullptr) != 1) {
    crypto->digestContextFree(md5->context);
    md5->context = nullptr;
  }
}

void md5Update(MD5* md5, const void* bytes, std::size_t length) {
  if (md5->finalized) {
    std::fputs("MD5::update:  Can't update a finalized digest!\n", stderr);
    return;
  }
  // A context exists only once the library was loaded.
  if (md5->context && secCryptoFunctions()->digestUpdate(md5->context, bytes, length) != 1) {
    // Dropping the context makes later updates do nothing and the digest come out as zeros, not as
    // the digest of part of the data.
    secCryptoFunctions()->digestContextFree(md5->context);
    md5->context = nullptr;
  }
}

void md5Finalize(MD5* md5) {
  if (md5->finalized) {
    std::fputs("MD5::finalize:  Already finalized this digest!\n", stderr);
    return;
  }
  unsigned int size = 0;
  if (!md5->context || secCryptoFunctions()->digestFinal(md5->context, md5->digest, &size) != 1)
    std::memset(md5->digest, 0, sizeof md5->digest);
  // The context is freed whether or not the digest succeeded, which is why each started digest
  // must be finalised.
  if (md5->context) secCryptoFunctions()->digestContextFree(md5->context);
  md5->context = nullptr;
  md5->finalized = 1;
}

uint8_t* md5RawDigest(const MD5* md5) {
  if (!md5->finalized) {
    std::fputs("MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n", stderr);
    return nullptr;
  }
  auto* copy = static_cast<uint8_t*>(trvMalloc(16, "raw_digest"));
  if (copy) std::memcpy(copy, md5->digest, 16);
  return copy;
}

void md5Digest(const void* bytes, std::size_t length, uint8_t digest[16]) {
  const CryptoFunctions* crypto = secCryptoFunctions();
  unsigned int size = 0;
  if (!crypto || crypto->digest(bytes, length, digest, &size, crypto->md5(), nullptr) != 1) std::memset(digest, 0, 16);
}
