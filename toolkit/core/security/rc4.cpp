/*
 * Shuffles a 256-byte table under the key, then keeps shuffling it to draw one keystream byte per
 * data byte and XOR it in, so the same call enciphers and deciphers.
 */
#include "core/security/rc4.h"

#include <utility>

void rc4Init(RC4State* state, const uint8_t* key, int keyLength) {
  for (int k = 0; k < 256; ++k) state->s[k] = static_cast<uint8_t>(k);
  state->i = state->j = 0;
  if (!key || keyLength <= 0) return;
  if (keyLength > 256) keyLength = 256;
  uint8_t j = 0;
  for (int k = 0; k < 256; ++k) {
    // The key repeats over the table: of a 5-byte key, step 7 takes key[2].
    j = static_cast<uint8_t>(j + state->s[k] + key[k % keyLength]);
    std::swap(state->s[k], state->s[j]);
  }
}

void rc4Crypt(RC4State* state, const uint8_t* in, uint8_t* out, long n) {
  uint8_t i = state->i, j = state->j;
  uint8_t* s = state->s;
  for (long k = 0; k < n; ++k) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    out[k] = in[k] ^ s[static_cast<uint8_t>(s[i] + s[j])];
  }
  state->i = i;
  state->j = j;
}
