// PalmDoc compression with a hash chain over three-byte prefixes, so the
// search of the 2,047-byte window stays short.
#include "export/palm/palm_compress.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kWindow = 2047;
constexpr std::size_t kMinMatch = 3;
// The three length bits hold 0 to 7, which stand for 3 to 10 bytes.
constexpr std::size_t kMaxMatch = 10;
constexpr std::size_t kMaxLiterals = 8;
// Bounds the time spent on repetitive text; a longer match further down the chain may be missed,
// which costs size but not correctness.
constexpr int kChainLimit = 64;
constexpr std::size_t kHashSize = 1 << 12;

// Different triples can share a hash, so longestMatch still compares the bytes themselves.
std::size_t hashAt(const unsigned char* p) { return ((p[0] << 8) ^ (p[1] << 4) ^ p[2]) & (kHashSize - 1); }

// A byte the decoder would not read as itself.
bool needsLiteralRun(unsigned char c) { return (c >= 0x01 && c <= 0x08) || c >= 0x80; }

class Compressor {
 public:
  Compressor(const unsigned char* text, std::size_t length)
      : text_(text), length_(length), head_(kHashSize, kNone), prev_(length, kNone) {}

  std::string run() {
    for (std::size_t at = 0; at < length_;) at = step(at);
    return out_;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Positions must be inserted in rising order, so that each chain runs from the newest to the
  // oldest. The last two positions have no full triple and stay out.
  void insert(std::size_t at) {
    if (at + kMinMatch > length_) return;
    const std::size_t h = hashAt(text_ + at);
    prev_[at] = head_[h];
    head_[h] = at;
  }

  // The longest earlier match of at least three bytes within the window.
  void longestMatch(std::size_t at, std::size_t* bestLength, std::size_t* bestDistance) const {
    *bestLength = 0;
    if (at + kMinMatch > length_) return;
    const std::size_t limit = std::min(kMaxMatch, length_ - at);
    int chain = 0;
    for (std::size_t from = head_[hashAt(text_ + at)]; from != kNone && chain < kChainLimit; from = prev_[from], ++chain) {
      // Older entries are further away still, so the search can end here.
      if (at - from > kWindow) break;
      std::size_t n = 0;
      while (n < limit && text_[from + n] == text_[at + n]) ++n;
      // Among equal lengths the nearest match wins. A match may run past `at` into the bytes it
      // produces: in "aaaaaa" position 1 matches position 0 for five bytes.
      if (n > *bestLength) {
        *bestLength = n;
        *bestDistance = at - from;
        if (n == limit) break;
      }
    }
  }

  std::size_t step(std::size_t at) {
    std::size_t length = 0, distance = 0;
    longestMatch(at, &length, &distance);
    if (length >= kMinMatch) {
      // Distance 1 and length 5 give 0x8000 | 8 | 2, written as 0x80 0x0A.
      const unsigned code = 0x8000u | static_cast<unsigned>(distance << 3) | static_cast<unsigned>(length - kMinMatch);
      out_ += static_cast<char>(code >> 8);
      out_ += static_cast<char>(code & 0xFF);
      return advance(at, length);
    }
    const unsigned char c = text_[at];
    // A space and "a" (0x61) become the single byte 0xE1.
    if (c == ' ' && at + 1 < length_ && text_[at + 1] >= 0x40 && text_[at + 1] <= 0x7F) {
      out_ += static_cast<char>(text_[at + 1] ^ 0x80);
      return advance(at, 2);
    }
    if (!needsLiteralRun(c)) {
      out_ += static_cast<char>(c);
      return advance(at, 1);
    }
    std::size_t run = 1;
    while (run < kMaxLiterals && at + run < length_ && needsLiteralRun(text_[at + run])) ++run;
    out_ += static_cast<char>(run);
    out_.append(reinterpret_cast<const char*>(text_ + at), run);
    return advance(at, run);
  }

  // Every position covered is inserted, not just the first, so later matches can start inside this
  // one.
  std::size_t advance(std::size_t at, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) insert(at + i);
    return at + count;
  }

  const unsigned char* text_;
  std::size_t length_;
  std::vector<std::size_t> head_;
  std::vector<std::size_t> prev_;
  std::string out_;
};

}  // namespace

std::string palmDocCompress(const unsigned char* text, std::size_t length) { return Compressor(text, length).run(); }
