// Image samples in the file: run-length coded (PostScript's RunLengthDecode
// form) and then in ASCII base-85, both within LanguageLevel 2. Flat areas
// shrink to a few bytes and the rest takes 5 characters for 4 bytes, where
// hexadecimal took 8.
#include <string>
#include <vector>

#include "render/eps/eps_image_internal.h"
#include "render/eps/eps_internal.h"

namespace {

constexpr std::size_t kLongestRun = 128;
constexpr uint8_t kEndOfData = 128;
constexpr std::size_t kBase85PerLine = 75;
constexpr std::size_t kBlockBytes = 64 * 1024;

// RunLengthDecode's form: a length byte 0 to 127 before that many bytes
// plus one taken as they stand, 129 to 255 before one byte repeated 257
// minus it times, 128 at the end.
std::vector<uint8_t> runLengthCoded(const uint8_t* bytes, std::size_t count) {
  std::vector<uint8_t> out;
  out.reserve(count + count / kLongestRun + 2);
  for (std::size_t at = 0; at < count;) {
    std::size_t run = 1;
    while (at + run < count && run < kLongestRun && bytes[at + run] == bytes[at]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(bytes[at]);
      at += run;
      continue;
    }
    std::size_t literal = 1;
    while (at + literal < count && literal < kLongestRun &&
           !(at + literal + 1 < count && bytes[at + literal] == bytes[at + literal + 1]))
      ++literal;
    out.push_back(static_cast<uint8_t>(literal - 1));
    out.insert(out.end(), bytes + at, bytes + at + literal);
    at += literal;
  }
  out.push_back(kEndOfData);
  return out;
}

// Base-85 groups of the bytes (a whole group of zeros as "z", a last short
// group as its length plus one characters), lines of 75 characters.
class Base85Writer {
 public:
  explicit Base85Writer(EpsContext* eps) : eps_(eps) {}

  void put(const std::vector<uint8_t>& bytes) {
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) group(&bytes[at], 4);
    const std::size_t rest = bytes.size() % 4;
    if (rest) group(&bytes[bytes.size() - rest], rest);
    text_ += "~>\n";
    flush();
  }

 private:
  void group(const uint8_t* bytes, std::size_t count) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | (i < count ? bytes[i] : 0);
    if (value == 0 && count == 4) {
      character('z');
      return;
    }
    char digits[5];
    for (int i = 4; i >= 0; --i, value /= 85) digits[i] = static_cast<char>('!' + value % 85);
    for (std::size_t i = 0; i <= count; ++i) character(digits[i]);
  }

  void character(char c) {
    text_.push_back(c);
    if (++column_ == kBase85PerLine) {
      text_.push_back('\n');
      column_ = 0;
    }
    if (text_.size() >= kBlockBytes) flush();
  }

  void flush() {
    epsPut(eps_, text_);
    text_.clear();
  }

  EpsContext* eps_;
  std::string text_;
  std::size_t column_ = 0;
};

}  // namespace

const char kEpsPackedSource[] = "currentfile /ASCII85Decode filter /RunLengthDecode filter";

void epsPutPacked(EpsContext* eps, const uint8_t* bytes, std::size_t count) {
  Base85Writer(eps).put(runLengthCoded(bytes, count));
}
