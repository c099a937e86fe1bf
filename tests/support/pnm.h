#pragma once
// Reading the binary PNM pictures that reference tools write, for comparing
// decoded pixels in tests.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace folvo::test {

struct Pnm {
  int width = 0;
  int height = 0;
  int components = 0;  // 1 for P4 and P5, 3 for P6
  int maxValue = 0;    // 1 for P4
  // P5/P6: width x height x components samples (16-bit files big-endian
  // decoded). P4: rows of (width + 7) / 8 bytes as stored (1 = black).
  std::vector<uint16_t> samples;
  std::vector<uint8_t> bits;
};

// A P4, P5 or P6 file (comments allowed in the header); width 0 when the file
// is missing or not one of those.
Pnm readPnm(const std::filesystem::path& path);

}  // namespace folvo::test
