#pragma once
// RC4, the stream cipher of the standard security handler: the file feed
// deciphers stream data with it and the security handler keys it per object.
#include <cstdint>

struct RC4State {
  uint8_t s[256];
  uint8_t i, j;
};

// Key set-up from `keyLength` bytes (1 to 256; a shorter or longer length
// uses the key's first bytes, at most 256, and no key leaves the identity).
void rc4Init(RC4State* state, const uint8_t* key, int keyLength);

// En- or deciphers `n` bytes from `in` to `out` (which may be the same
// block), continuing from the state's indices.
void rc4Crypt(RC4State* state, const uint8_t* in, uint8_t* out, long n);
