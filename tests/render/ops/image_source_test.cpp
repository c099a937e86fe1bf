// An image's samples as the image drawing reads them, Decode arrays applied.
#include "render/ops/image_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_test_support.h"

namespace {

using folvo::test::PictureTest;

// Collects the bytes the source hands out, still packed as the image stores them, widened to int
// so that a mismatch prints as numbers.
std::vector<int> readAll(VisObj* node) {
  FPStream* stream = imageSourceOpen(node);
  EXPECT_NE(stream, nullptr);
  std::vector<int> samples;
  uint8_t buffer[16];
  // Zero and negative results both end the loop, so a read that fails midway shows up as too few
  // samples in the caller's comparison.
  for (long got; (got = imageSourceRead(node, stream, buffer, sizeof buffer)) > 0;)
    samples.insert(samples.end(), buffer, buffer + got);
  imageSourceClose(stream);
  return samples;
}

TEST_F(PictureTest, OneBitSamplesWithAnInvertingDecodeAreInverted) {
  loadImage("/Width 8 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]", std::string("\x0F\xF0", 2));
  EXPECT_EQ(readAll(imageNode), (std::vector<int>{0xF0, 0x0F}));
}

TEST_F(PictureTest, EightBitSamplesAreInvertedByComponent) {
  // Only the second pair, green's, is reversed: 0x20 becomes 255 - 32 = 223 (0xDF) and 0x50
  // becomes 0xAF, in both pixels.
  loadImage("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [0 1 1 0 0 1]",
            std::string("\x10\x20\x30\x40\x50\x60", 6));
  EXPECT_EQ(readAll(imageNode), (std::vector<int>{0x10, 0xDF, 0x30, 0x40, 0xAF, 0x60}));
}

TEST_F(PictureTest, SamplesWithoutDecodeAreReadAsTheyAre) {
  // Four samples of 4 bits come back as two bytes, not spread to one byte each.
  loadImage("/Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 4", std::string("\x12\x34", 2));
  EXPECT_EQ(readAll(imageNode), (std::vector<int>{0x12, 0x34}));
}

}  // namespace
