#include "doc/colour/dither.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using Samples = std::vector<std::uint8_t>;

struct Dither {
  Samples row;
  std::vector<int> errorRow, workRow;
  bool clean = true;

  explicit Dither(int count) : errorRow(count, 0), workRow(count, 0) {}

  Samples run(const Samples& grey, bool invert = false) {
    row = grey;
    fpDitherRowTo1Bit(row.data(), errorRow.data(), workRow.data(), static_cast<int>(grey.size()), invert, &clean);
    return row;
  }
};

TEST(Dither, BlackAndWhiteCarryNoError) {
  const Samples grey = {255, 0, 255, 255, 0, 0, 0, 255, 255};
  struct Row {
    bool invert;
    Samples packed;
  } rows[] = {
      {false, {0xB1, 0x80, 0, 0, 0, 0, 0, 0, 0}},
      {true, {0x4E, 0x00, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    Dither d(9);
    d.clean = false;
    EXPECT_EQ(d.run(grey, row.invert), row.packed) << row.invert;
    EXPECT_TRUE(d.clean);
    EXPECT_EQ(d.errorRow, std::vector<int>(9, 0));
  }
}

TEST(Dither, ErrorSpreadsRightAndDown) {
  Dither d(2);
  EXPECT_EQ(d.run({129, 0}), (Samples{0x80, 0}));
  EXPECT_FALSE(d.clean);
  // 129 is white, off by -126: 7/16 of it (-55) goes to the right, so the
  // second pixel is -55, black, off by -55.
  EXPECT_EQ(d.workRow[1], -55);
  // Below the first: 5/16 of -126 (-39) and 3/16 of -55 (-10). Below the
  // second: what is left of -126 after 7, 3 and 5 sixteenths (-9) and 5/16 of
  // -55 (-17); the last pixel sends nothing right.
  EXPECT_EQ(d.errorRow, (std::vector<int>{-49, -26}));
}

TEST(Dither, CleanFlagDecidesWhetherErrorsArrive) {
  for (bool clean : {true, false}) {
    Dither d(1);
    d.errorRow = {40};
    d.clean = clean;
    // 100 alone stays black; with the 40 carried from above it turns white.
    EXPECT_EQ(d.run({100}), (Samples{clean ? std::uint8_t{0} : std::uint8_t{0x80}})) << clean;
    EXPECT_FALSE(d.clean);
  }
}

TEST(Dither, EmptyRowIsClean) {
  Dither d(0);
  d.clean = false;
  fpDitherRowTo1Bit(nullptr, nullptr, nullptr, 0, false, &d.clean);
  EXPECT_TRUE(d.clean);
}

// Over many rows the share of white pixels follows the grey level: errors
// must travel both along a row and down to the next.
TEST(Dither, DensityFollowsGreyAcrossRows) {
  constexpr int kWidth = 64, kRows = 64;
  for (int level : {32, 64, 128, 192, 230}) {
    Dither d(kWidth);
    int white = 0;
    for (int y = 0; y < kRows; ++y) {
      Samples packed = d.run(Samples(kWidth, static_cast<std::uint8_t>(level)));
      for (int i = 0; i < kWidth / 8; ++i) white += std::popcount(packed[i]);
    }
    double share = static_cast<double>(white) / (kWidth * kRows);
    EXPECT_NEAR(share, level / 255.0, 0.02) << level;
  }
}

}  // namespace
