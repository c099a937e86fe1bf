#include "core/security/md5.h"

#include <cstdio>
#include <cstring>

#include "core/base/alloc.h"

namespace {

// Per-round shift amounts and the sine-derived constants of the algorithm.
constexpr uint8_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t rotateLeft(uint32_t x, int n) { return x << n | x >> (32 - n); }

void transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t m[16];
  for (int k = 0; k < 16; ++k)
    m[k] = uint32_t(block[4 * k]) | uint32_t(block[4 * k + 1]) << 8 | uint32_t(block[4 * k + 2]) << 16 |
           uint32_t(block[4 * k + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int k = 0; k < 64; ++k) {
    uint32_t f;
    int g;
    switch (k / 16) {
      case 0: f = (b & c) | (~b & d); g = k; break;
      case 1: f = (d & b) | (~d & c); g = (5 * k + 1) % 16; break;
      case 2: f = b ^ c ^ d; g = (3 * k + 5) % 16; break;
      default: f = c ^ (b | ~d); g = (7 * k) % 16; break;
    }
    const uint32_t next = b + rotateLeft(a + f + kSine[k] + m[g], kShift[k]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void absorb(MD5* md5, const uint8_t* bytes, std::size_t length) {
  std::size_t used = (md5->bitCount / 8) % 64;
  md5->bitCount += uint64_t(length) * 8;
  while (length > 0) {
    const std::size_t take = length < 64 - used ? length : 64 - used;
    std::memcpy(md5->block + used, bytes, take);
    used += take;
    bytes += take;
    length -= take;
    if (used == 64) {
      transform(md5->state, md5->block);
      used = 0;
    }
  }
}

}  // namespace

void md5Init(MD5* md5) {
  std::memset(md5, 0, sizeof *md5);
  md5->state[0] = 0x67452301;
  md5->state[1] = 0xefcdab89;
  md5->state[2] = 0x98badcfe;
  md5->state[3] = 0x10325476;
}

void md5Update(MD5* md5, const void* bytes, std::size_t length) {
  if (md5->finalized) {
    std::fputs("MD5::update:  Can't update a finalized digest!\n", stderr);
    return;
  }
  absorb(md5, static_cast<const uint8_t*>(bytes), length);
}

void md5Finalize(MD5* md5) {
  if (md5->finalized) {
    std::fputs("MD5::finalize:  Already finalized this digest!\n", stderr);
    return;
  }
  uint8_t length[8];
  for (int k = 0; k < 8; ++k) length[k] = static_cast<uint8_t>(md5->bitCount >> (8 * k));
  // Pad with one 1 bit and zeros up to 56 bytes modulo 64, then the length.
  const std::size_t used = (md5->bitCount / 8) % 64;
  const std::size_t padLength = used < 56 ? 56 - used : 120 - used;
  static const uint8_t kPad[64] = {0x80};
  absorb(md5, kPad, padLength);
  absorb(md5, length, 8);
  for (int k = 0; k < 16; ++k) md5->digest[k] = static_cast<uint8_t>(md5->state[k / 4] >> (8 * (k % 4)));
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
  MD5 md5;
  md5Init(&md5);
  md5Update(&md5, bytes, length);
  md5Finalize(&md5);
  std::memcpy(digest, md5.digest, 16);
}
