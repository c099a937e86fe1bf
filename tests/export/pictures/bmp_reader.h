#pragma once
// Reading back the BMP pictures the export writes (24 bits a pixel).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/file_io.h"
#include "support/picture.h"

namespace folvo::test {

// A 24-bit BMP as a picture of three channels, rows top first; width 0
// when it is no such file.
inline Picture readBmp24(const std::filesystem::path& path) {
  Picture picture;
  const std::string file = readFile(path);
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  const auto le = [&](std::size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
    return v;
  };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || le(28, 2) != 24) return picture;
  const int width = static_cast<int>(le(18, 4));
  const int32_t height = static_cast<int32_t>(le(22, 4));
  const std::size_t offset = le(10, 4), stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const int rows = height < 0 ? -height : height;
  if (offset + stride * static_cast<std::size_t>(rows) > bytes.size()) return picture;
  picture.width = width, picture.height = rows, picture.channels = 3;
  for (int y = 0; y < rows; ++y) {
    const std::size_t row = offset + stride * static_cast<std::size_t>(height < 0 ? y : rows - 1 - y);
    for (int x = 0; x < width; ++x)
      for (int c = 2; c >= 0; --c) picture.samples.push_back(bytes[row + static_cast<std::size_t>(x) * 3 + c]);
  }
  return picture;
}

}  // namespace folvo::test
