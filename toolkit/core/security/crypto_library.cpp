/*
 * Connects the security code to OpenSSL's libcrypto at run time instead of at link time. The first
 * request for the functions has the library opened by name and the table filled symbol by symbol;
 * callers then go through that table and must handle a null one.
 */
#include "core/security/crypto_library.h"

#include <openssl/opensslv.h>

#include "core/base/error_status.h"
#include "core/base/system_library.h"

namespace {

// The name of the library the headers built against belong to.
static_assert(OPENSSL_SHLIB_VERSION == 3, "the library name below follows the headers' library version");
// The number in this name and the one in the assertion above change together.
constexpr char kCryptoName[] = "libcrypto.so.3";

// Each name must match the function whose type the member takes in CryptoFunctions, since the
// lookup goes by the string.
void findCryptoFunctions(SystemLibrary& library, CryptoFunctions& f) {
  library.find("EVP_CIPHER_CTX_new", &f.cipherContextNew);
  library.find("EVP_CIPHER_CTX_free", &f.cipherContextFree);
  library.find("EVP_CIPHER_CTX_set_padding", &f.cipherSetPadding);
  library.find("EVP_CipherInit_ex", &f.cipherInit);
  library.find("EVP_CipherUpdate", &f.cipherUpdate);
  library.find("EVP_CipherFinal_ex", &f.cipherFinal);
  library.find("EVP_aes_128_cbc", &f.aes128Cbc);
  library.find("EVP_aes_256_cbc", &f.aes256Cbc);
  library.find("EVP_MD_CTX_new", &f.digestContextNew);
  library.find("EVP_MD_CTX_free", &f.digestContextFree);
  library.find("EVP_DigestInit_ex", &f.digestInit);
  library.find("EVP_DigestUpdate", &f.digestUpdate);
  library.find("EVP_DigestFinal_ex", &f.digestFinal);
  library.find("EVP_Digest", &f.digest);
  library.find("EVP_MD_get_size", &f.digestSize);
  library.find("EVP_md5", &f.md5);
  library.find("EVP_sha256", &f.sha256);
  library.find("EVP_sha384", &f.sha384);
  library.find("EVP_sha512", &f.sha512);
  library.find("RAND_bytes", &f.randomBytes);
}

}  // namespace

const CryptoFunctions* secCryptoFunctions() {
  return systemLibraryFunctions<CryptoFunctions, findCryptoFunctions>(kCryptoName, "Encrypted documents");
}

// Passes on the error that the failed load recorded.
int secRequireCrypto() { return secCryptoFunctions() ? 0 : trvGetError(); }
