#pragma once
// MD5 message digest (RFC 1321), computed by OpenSSL's libcrypto: the
// security handler derives its keys with it. A plain state record:
// initialise, feed bytes, finalise, then read the 16-byte digest.
#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;

struct MD5 {
  evp_md_ctx_st* context;  // the library's digest in progress; null once finalised
  uint8_t digest[16];      // valid once finalised
  uint8_t finalized;
};

// Starts a new digest. Every digest started is finalised, which lets go of
// the library's state; one that cannot be started gives an all-zero digest.
void md5Init(MD5* md5);

// Adds `length` bytes. After finalising it only writes the diagnostic
// "MD5::update:  Can't update a finalized digest!" to stderr.
void md5Update(MD5* md5, const void* bytes, std::size_t length);

// Completes the digest into md5->digest. A second call only writes
// "MD5::finalize:  Already finalized this digest!" to stderr.
void md5Finalize(MD5* md5);

// A new heap copy of the 16-byte digest, freed by the caller with free. Null
// before finalising (with the diagnostic "MD5::raw_digest:  Can't get digest
// if you haven't finalized the digest!" on stderr, error status untouched),
// or with error 4 "raw_digest" when memory runs out.
uint8_t* md5RawDigest(const MD5* md5);

// The digest of one run of bytes, for callers that need no state.
void md5Digest(const void* bytes, std::size_t length, uint8_t digest[16]);
