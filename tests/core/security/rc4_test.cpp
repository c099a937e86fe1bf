/*
 * Checks the RC4 cipher against known key and text pairs, then that a split, in-place run gives
 * the same bytes as a single call. The state carries the position in the key stream, so it must be
 * initialised once per message.
 */
#include "core/security/rc4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starts from a fresh state each time, so equal arguments give equal output.
std::vector<uint8_t> crypt(const std::string& key, const std::string& text) {
  RC4State state;
  rc4Init(&state, reinterpret_cast<const uint8_t*>(key.data()), static_cast<int>(key.size()));
  std::vector<uint8_t> out(text.size());
  rc4Crypt(&state, reinterpret_cast<const uint8_t*>(text.data()), out.data(), static_cast<long>(out.size()));
  return out;
}

TEST(RC4, PublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    std::vector<uint8_t> cipher;
  };
  const Case cases[] = {
      {"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
      {"Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
      {"Secret", "Attack at dawn", {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}},
  };
  for (const Case& c : cases) EXPECT_EQ(crypt(c.key, c.plain), c.cipher) << c.key;
}

TEST(RC4, ContinuesAcrossCallsAndInPlace) {
  const std::string text = "Attack at dawn";
  RC4State state;
  rc4Init(&state, reinterpret_cast<const uint8_t*>("Secret"), 6);
  std::vector<uint8_t> buffer(text.begin(), text.end());
  // The first 5 bytes, then the other 9; restarting the key stream between them would spoil the
  // second part.
  rc4Crypt(&state, buffer.data(), buffer.data(), 5);
  rc4Crypt(&state, buffer.data() + 5, buffer.data() + 5, static_cast<long>(buffer.size()) - 5);
  EXPECT_EQ(buffer, crypt("Secret", text));
}

// With a length of 0 the null key is not read, and the table stays unmixed.
TEST(RC4, NoKeyLeavesIdentity) {
  RC4State state;
  rc4Init(&state, nullptr, 0);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(state.s[k], k);
}

}  // namespace
