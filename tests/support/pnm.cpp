/*
 * Reads binary PNM files (P4, P5 and P6) into a Pnm. The header fields are taken one after another
 * through a shared position, then the data is copied as packed bits or as samples. The dimensions
 * are set only once the data has proved long enough, so a rejected file leaves them at their
 * defaults.
 */
#include "support/pnm.h"

#include <cctype>

#include "support/feed_helpers.h"

namespace folvo::test {

namespace {

// The next decimal header field, skipping white space and comments.
int headerNumber(const std::vector<uint8_t>& bytes, std::size_t& at) {
  while (at < bytes.size() && (std::isspace(bytes[at]) || bytes[at] == '#')) {
    if (bytes[at] == '#')
      while (at < bytes.size() && bytes[at] != '\n') ++at;
    else
      ++at;
  }
  // Without a digit here the field reads as 0; the position ends on the byte after the number.
  int value = 0;
  while (at < bytes.size() && std::isdigit(bytes[at])) value = value * 10 + (bytes[at++] - '0');
  return value;
}

}  // namespace

Pnm readPnm(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes = readBytes(path);
  Pnm pnm;
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '4' || bytes[1] > '6') return pnm;
  const char kind = static_cast<char>(bytes[1]);
  std::size_t at = 2;
  int width = headerNumber(bytes, at);
  int height = headerNumber(bytes, at);
  // P4 has no maximum field; asking for one would read into the pixels.
  int maxValue = kind == '4' ? 1 : headerNumber(bytes, at);
  ++at;  // the single white-space byte before the data
  // A file that ends with its header leaves the position past the end, where the unsigned
  // subtraction would wrap.
  std::size_t remaining = at <= bytes.size() ? bytes.size() - at : 0;
  if (kind == '4') {
    // Each row is padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2.
    std::size_t size = static_cast<std::size_t>((width + 7) / 8) * height;
    if (remaining < size) return pnm;
    pnm.bits.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    pnm.components = 1;
  } else {
    int components = kind == '6' ? 3 : 1;
    int sampleBytes = maxValue > 255 ? 2 : 1;
    std::size_t count = static_cast<std::size_t>(width) * height * components;
    if (remaining < count * sampleBytes) return pnm;
    const uint8_t* data = bytes.data() + at;
    if (sampleBytes == 1) {
      pnm.samples.assign(data, data + count);
    } else {
      // Wide samples are stored high byte first: 0x01 0x02 gives 258.
      pnm.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i)
        pnm.samples[i] = static_cast<uint16_t>(data[2 * i] << 8 | data[2 * i + 1]);
    }
    pnm.components = components;
  }
  pnm.width = width;
  pnm.height = height;
  pnm.maxValue = maxValue;
  return pnm;
}

}  // namespace folvo::test
