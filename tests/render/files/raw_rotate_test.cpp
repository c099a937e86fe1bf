// Turning raw render rows by quarter turns into picture files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "picture_readers.h"
#include "render/files/pic_info.h"
#include "render/files/raw_data.h"
#include "support/file_io.h"
#include "scratch_test.h"

namespace {

using folvo::test::Picture;

// Raw rows are written to a scratch file, turned by rotateRawImageToStream into a PNG or TIFF, and
// read back to see where each pixel went. The raw file is samples alone, with no header, so its
// width, height and colour format travel as arguments and must agree with the bytes written. The
// tests cover the three turns in RGB, the packing of one-bit rows, and bad input, which must fail
// without leaving a picture.
class RawRotateTest : public folvo::test::ScratchTest {
 protected:

  void writeRaw(const std::vector<uint8_t>& bytes) {
    folvo::test::writeFile(dir_ / "in.raw", std::string(bytes.begin(), bytes.end()));
  }

};

// A 3 x 2 RGB image whose pixel (x, y) is (10 x + y, 0, 0).
std::vector<uint8_t> rgbSource() {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bytes.insert(bytes.end(), {uint8_t(10 * x + y), 0, 0});
  return bytes;
}

// The red samples of the picture, rows top first.
std::vector<int> reds(const Picture& picture) {
  std::vector<int> values;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) values.push_back(picture.at(x, y, 0));
  return values;
}

TEST_F(RawRotateTest, QuarterTurnsReadColumns) {
  writeRaw(rgbSource());
  // The source reds are 0 10 20 above 1 11 21. Rotation 1 is a clockwise quarter turn, 3 the
  // opposite one, and 2 a half turn that reverses both rows and columns.
  struct Row {
    int rotation;
    int width, height;
    std::vector<int> red;
  } rows[] = {
      {1, 2, 3, {1, 0, 11, 10, 21, 20}},   // column 0 read upwards first
      {3, 2, 3, {20, 21, 10, 11, 0, 1}},   // column 2 read downwards first
      {2, 3, 2, {21, 11, 1, 20, 10, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rotation);
    // The 3 and 2 passed are the size of the source; a quarter turn gives a picture 2 wide and 3
    // high.
    ASSERT_EQ(rotateRawImageToStream(row.rotation, path("out.png").c_str(), kPicPNG, path("in.raw").c_str(), 3, 2, 72,
                                     kColourFormatRGB, 85, nullptr),
              0)
        << trvGetErrorMsg();
    Picture picture = folvo::test::readPng(path("out.png"));
    EXPECT_EQ(picture.width, row.width);
    EXPECT_EQ(picture.height, row.height);
    EXPECT_EQ(reds(picture), row.red);
  }
}

TEST_F(RawRotateTest, HalfTurnsOfOneBitRowsMoveTheUnusedBitsFirst) {
  // Width 10: each row's second byte holds 2 pixels and 6 unused bits (set).
  writeRaw({0xF0, 0x7F, 0x00, 0xBF});
  ASSERT_EQ(rotateRawImageToStream(2, path("out.png").c_str(), kPicPNG, path("in.raw").c_str(), 10, 2, 72,
                                   kColourFormatBilevel, 85, nullptr),
            0);
  Picture picture = folvo::test::readPng(path("out.png"));
  ASSERT_EQ(picture.width, 10);
  std::vector<int> top, bottom;
  for (int x = 0; x < 10; ++x) top.push_back(picture.at(x, 0) ? 1 : 0), bottom.push_back(picture.at(x, 1) ? 1 : 0);
  // Whole bytes are turned, unused bits included. 0xBF backwards is 11111101, so its six unused
  // bits fill columns 0 to 5, its two pixels follow as 0 1, and the first two bits of the next
  // byte complete the ten columns.
  EXPECT_EQ(top, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 1, 0, 0}));     // reversed 0xBF, then reversed 0x00
  EXPECT_EQ(bottom, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));  // reversed 0x7F, then reversed 0xF0
}

TEST_F(RawRotateTest, QuarterTurnsOfOneBitImagesPackColumns) {
  writeRaw({0x80, 0x00, 0x40});  // 2 x 3: pixel (0, 0) and (1, 2) set
  ASSERT_EQ(rotateRawImageToStream(1, path("out.tif").c_str(), kPicTIFF, path("in.raw").c_str(), 2, 3, 72,
                                   kColourFormatBilevel, 85, nullptr),
            0);
  Picture picture = folvo::test::readTiff(path("out.tif"));
  ASSERT_EQ(picture.width, 3);
  ASSERT_EQ(picture.height, 2);
  // Column 0 read upwards is 0 0 1 and becomes the top row; column 1 read upwards is 1 0 0 and
  // becomes the bottom one. Set bits read back as 255.
  EXPECT_EQ(reds(picture), (std::vector<int>{0, 0, 255, 255, 0, 0}));
}

TEST_F(RawRotateTest, BadInputFailsWithoutAFile) {
  writeRaw(rgbSource());
  // The turns used above are 1 to 3; 4 is refused, not taken as a full turn.
  EXPECT_EQ(rotateRawImageToStream(4, path("out.png").c_str(), kPicPNG, path("in.raw").c_str(), 3, 2, 72,
                                   kColourFormatRGB, 85, nullptr),
            kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad rotation value");
  // Three rows of three RGB pixels would need 27 bytes, and the file has 18.
  EXPECT_EQ(rotateRawImageToStream(1, path("out.png").c_str(), kPicPNG, path("in.raw").c_str(), 3, 3, 72,
                                   kColourFormatRGB, 85, nullptr),
            kErrUnexpectedFormat);  // the file holds two rows, not three
  EXPECT_EQ(rotateRawImageToStream(1, path("out.png").c_str(), kPicPNG, path("missing.raw").c_str(), 3, 2, 72,
                                   kColourFormatRGB, 85, nullptr),
            kErrOpenFailed);
  // Checked once for the three failures above, since they all name the same output.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.png"));
  folvo::test::writeFile(dir_ / "empty.raw", "");
  EXPECT_EQ(rawDataOpen(path("empty.raw").c_str()), nullptr);
  // An empty file exists and can be opened, but there is nothing to map, so the error names the
  // mapping step.
  EXPECT_STREQ(trvGetErrorMsg(), "rawDataOpen mapping");
}

}  // namespace
