#pragma once
// The Type 1 font cipher (eexec sections and charstrings use it with
// different starting keys).
#include <cstdint>

constexpr uint16_t kEExecKey = 55665;
constexpr uint16_t kCharStringKey = 4330;

// Deciphers one byte and advances the 16-bit key state.
inline uint8_t eexecDecryptByte(uint16_t* state, uint8_t cipher) {
  auto plain = static_cast<uint8_t>(cipher ^ (*state >> 8));
  *state = static_cast<uint16_t>((cipher + *state) * 52845u + 22719u);
  return plain;
}
