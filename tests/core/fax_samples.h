#pragma once
// Fax test data: the committed images of tests/fixtures/ccitt (made by the
// script there), their coded forms, and coded bits written out by hand.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/filters/ccitt_decoder.h"
#include "support/feed_helpers.h"
#include "support/test_paths.h"

namespace folvo::test {

// A PBM image (1 bits are black, rows padded to whole bytes).
struct Bitmap {
  long width = 0;
  long height = 0;
  std::vector<uint8_t> bits;

  long rowBytes() const { return (width + 7) / 8; }
  int pixel(long x, long y) const { return bits[y * rowBytes() + x / 8] >> (7 - x % 8) & 1; }
};

inline Bitmap readPbm(const std::filesystem::path& path) {
  std::vector<uint8_t> file = readBytes(path);
  std::string text(file.begin(), file.end());
  Bitmap image;
  std::size_t pos = 2;  // after "P4"
  auto number = [&]() {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    long value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
      value = value * 10 + (text[pos++] - '0');
    return value;
  };
  image.width = number();
  image.height = number();
  image.bits.assign(file.begin() + static_cast<long>(pos) + 1, file.end());
  return image;
}

// Bytes from a text of 0 and 1 digits (anything else is ignored), the last
// byte filled up with zeros.
inline std::vector<uint8_t> bitBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  int used = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    if (used % 8 == 0) bytes.push_back(0);
    if (c == '1') bytes.back() |= static_cast<uint8_t>(0x80 >> (used % 8));
    ++used;
  }
  return bytes;
}

// One coded form of a committed image and the parameters it was coded with.
struct CodedSample {
  const char* file;  // under tests/fixtures/ccitt
  long k;
  bool endOfLine;
  bool encodedByteAlign;
};

inline const std::vector<CodedSample>& codedSamples() {
  static const std::vector<CodedSample> samples = {
      {"pattern.g3", 0, true, false},     {"pattern.g3fill", 0, true, true},
      {"pattern.g3-2d", 1, true, false},  {"pattern.g3-2d-fill", 1, true, true},
      {"pattern.g4", -1, false, false},   {"pattern.mh-aligned", 0, false, true},
      {"runs.g3", 0, true, false},        {"runs.g3fill", 0, true, true},
      {"runs.g3-2d", 4, true, false},     {"runs.g3-2d-fill", 4, true, true},
      {"runs.g4", -1, false, false},      {"runs.mh-aligned", 0, false, true},
  };
  return samples;
}

inline std::vector<uint8_t> codedBytes(const CodedSample& sample) {
  return readBytes(fixture(std::string("ccitt/") + sample.file));
}

// The image a sample codes: NAME.pbm for NAME.KIND.
inline Bitmap imageOf(const CodedSample& sample) {
  std::string name = sample.file;
  return readPbm(fixture("ccitt/" + name.substr(0, name.find('.')) + ".pbm"));
}

inline FPFaxParams paramsOf(const CodedSample& sample, long columns) {
  FPFaxParams params;
  fpFaxParamsInit(&params);
  params.k = sample.k;
  params.columns = columns;
  params.endOfLine = sample.endOfLine;
  params.encodedByteAlign = sample.encodedByteAlign;
  return params;
}

// The row that a decoder must give for row `y` of `image`: 1 bits white
// (inverted with blackIs1), padding in the colour of the row's last pixel.
inline std::vector<uint8_t> expectedRow(const Bitmap& image, long y, bool blackIs1) {
  std::vector<uint8_t> row(image.rowBytes());
  int last = image.pixel(image.width - 1, y);
  for (long x = 0; x < image.rowBytes() * 8; ++x) {
    int black = x < image.width ? image.pixel(x, y) : last;
    if (black == blackIs1) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  return row;
}

// Coded bytes handed to the decoder one at a time.
struct FaxSource {
  std::vector<uint8_t> bytes;
  std::size_t pos = 0;
};

inline int nextFaxByte(void* context) {
  auto* source = static_cast<FaxSource*>(context);
  return source->pos < source->bytes.size() ? source->bytes[source->pos++] : -1;
}

}  // namespace folvo::test
