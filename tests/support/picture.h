#pragma once
// A decoded picture, as the tests read back our renders and the reference
// tools' ones.
#include <cstdint>
#include <string>
#include <vector>

namespace folvo::test {

struct Picture {
  int width = 0;
  int height = 0;
  int channels = 0;            // samples a pixel
  int bitDepth = 0;            // as the file holds it
  std::vector<uint8_t> samples;  // 8 bits a sample, rows top first; 1-bit pixels as 0 or 255
  std::string error;           // why the file could not be read (width 0 then)

  uint8_t at(int x, int y, int channel = 0) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * channels + channel];
  }
};

}  // namespace folvo::test
