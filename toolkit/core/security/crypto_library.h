#pragma once
// The functions of OpenSSL's libcrypto the security handler calls, found
// when an encrypted document first needs them: a document without
// encryption never loads the library.
#include <openssl/evp.h>
#include <openssl/rand.h>

struct CryptoFunctions {
  decltype(&EVP_CIPHER_CTX_new) cipherContextNew;
  decltype(&EVP_CIPHER_CTX_free) cipherContextFree;
  decltype(&EVP_CIPHER_CTX_set_padding) cipherSetPadding;
  decltype(&EVP_CipherInit_ex) cipherInit;
  decltype(&EVP_CipherUpdate) cipherUpdate;
  decltype(&EVP_CipherFinal_ex) cipherFinal;
  decltype(&EVP_aes_128_cbc) aes128Cbc;
  decltype(&EVP_aes_256_cbc) aes256Cbc;
  decltype(&EVP_MD_CTX_new) digestContextNew;
  decltype(&EVP_MD_CTX_free) digestContextFree;
  decltype(&EVP_DigestInit_ex) digestInit;
  decltype(&EVP_DigestUpdate) digestUpdate;
  decltype(&EVP_DigestFinal_ex) digestFinal;
  decltype(&EVP_Digest) digest;
  decltype(&EVP_MD_get_size) digestSize;
  decltype(&EVP_md5) md5;
  decltype(&EVP_sha256) sha256;
  decltype(&EVP_sha384) sha384;
  decltype(&EVP_sha512) sha512;
  decltype(&RAND_bytes) randomBytes;
};

// The library's functions, loaded at the first call and kept for the run;
// null with error 26 "Encrypted documents need libcrypto.so.N, which could
// not be loaded: ..." when the library or one of its functions is missing.
const CryptoFunctions* secCryptoFunctions();

// 0 when the library is there, or that error 26: the check before work that
// cannot go on without it (opening or writing an encrypted document).
int secRequireCrypto();
