/*
 * Turns scrambled text into plain text in place: a leading marker is cut off, then the remaining
 * bytes are XORed with a generated key stream. Marked text alone is changed by trvDescrambleText,
 * while trvDescrambleWordList transforms its input either way.
 */
#include "core/prefs/scramble.h"

#include <cstdint>
#include <cstring>

namespace {

// A 32-bit xorshift generator from a fixed seed; each step gives one key byte.
constexpr uint32_t kSeed = 0x5EB1A7C3u;

uint8_t nextKeyByte(uint32_t* state) {
  uint32_t x = *state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  *state = x;
  return static_cast<uint8_t>(x >> 24);
}

bool hasMarker(const char* text, std::size_t length) {
  const std::size_t markerLength = std::strlen(kScrambleMarker);
  return length >= markerLength && std::memcmp(text, kScrambleMarker, markerLength) == 0;
}

std::size_t dropMarker(char* text, std::size_t length) {
  const std::size_t markerLength = std::strlen(kScrambleMarker);
  std::memmove(text, text + markerLength, length - markerLength);
  // With the 20-byte marker, a length of 25 moves 5 bytes down and puts the zero at index 5.
  text[length - markerLength] = 0;
  return length - markerLength;
}

// The stream restarts from the seed on each call, so a byte position always meets the same key
// byte.
void applyKeyStream(char* text, std::size_t length) {
  uint32_t state = kSeed;
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(text[i] ^ nextKeyByte(&state));
}

}  // namespace

std::size_t trvDescrambleText(char* text, std::size_t length) {
  if (!hasMarker(text, length)) return length;
  return trvDescrambleWordList(text, length);
}

std::size_t trvDescrambleWordList(char* text, std::size_t length) {
  if (hasMarker(text, length)) length = dropMarker(text, length);
  applyKeyStream(text, length);
  return length;
}
