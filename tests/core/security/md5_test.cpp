/*
 * Checks the MD5 code against published digests and then uses its one-call form as the reference
 * for data fed in pieces. The stepwise form needs its calls in order: initialise, update,
 * finalise, then take the digest. The remaining tests break that order, or make an allocation
 * fail, and check what is reported.
 */
#include "core/security/md5.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// Writes the high four bits first, so the byte 0xd4 becomes "d4".
std::string hex(const uint8_t* bytes, int count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int k = 0; k < count; ++k) text += {kDigits[bytes[k] >> 4], kDigits[bytes[k] & 15]};
  return text;
}

std::string digestOf(const std::string& text) {
  uint8_t digest[16];
  md5Digest(text.data(), text.size(), digest);
  return hex(digest, 16);
}

// The test suite of RFC 1321, appendix A.5.
TEST(MD5, PublishedTestSuite) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(digestOf(text), expected) << '"' << text << '"';
}

// Padding crosses a block boundary at 56 bytes and fills one exactly at 64.
TEST(MD5, PiecewiseUpdatesMatchOneUpdateAroundBlockBoundaries) {
  // Padding adds one byte and an 8-byte length: 55 + 9 fills a block of 64 exactly, while 56 needs
  // another block. 119 and 120 repeat this one block later.
  for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    std::string text(length, '\0');
    // The pattern repeats only after 256 bytes, so blocks lost or swapped within that span change
    // the digest.
    for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char>(k * 7 + 3);
    // Single bytes, pieces that straddle the blocks since 13 does not divide 64, and whole blocks.
    for (std::size_t piece : {1u, 13u, 64u}) {
      MD5 md5;
      md5Init(&md5);
      for (std::size_t at = 0; at < length; at += piece)
        md5Update(&md5, text.data() + at, std::min(piece, length - at));
      md5Finalize(&md5);
      EXPECT_EQ(hex(md5.digest, 16), digestOf(text)) << "length " << length << " piece " << piece;
    }
  }
}

TEST(MD5, MisuseOnlyWritesDiagnostics) {
  MD5 md5;
  md5Init(&md5);
  md5Update(&md5, "abc", 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(md5RawDigest(&md5), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n");

  // The early request above did no harm: the digest can still be finalised.
  md5Finalize(&md5);
  testing::internal::CaptureStderr();
  md5Update(&md5, "more", 4);
  md5Finalize(&md5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MD5::update:  Can't update a finalized digest!\n"
            "MD5::finalize:  Already finalized this digest!\n");

  // The copy belongs to the caller. It is still the digest of "abc", so the refused "more" was not
  // mixed in.
  uint8_t* raw = md5RawDigest(&md5);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(hex(raw, 16), "900150983cd24fb0d6963f7d28e17f72");
  std::free(raw);
}

TEST(MD5, RawDigestReportsAllocationFailure) {
  MD5 md5;
  md5Init(&md5);
  md5Finalize(&md5);
  trvClearError();
  trvSetAllocationLimit(0);
  EXPECT_EQ(md5RawDigest(&md5), nullptr);
  // Lifted at once, so that later allocations do not fail too.
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "raw_digest");
}

}  // namespace
