// The picture data feed: rows at the output size, in either order, with
// colour conversions, through a bounded line cache.
#include "render/files/pic_data_feed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/image_data.h"
#include "picture_test_support.h"

namespace {

using folvo::test::PictureTest;

// Each test loads a small image whose samples are written out in the test, then reads it through a
// feed with rows(), which sets the flags, sets the output size and reads the rows one after
// another. Flags go in before the output size, and no row is read until both are set. What the
// feed used on the way, a cache or a temporary file, is left in the fixture's fields for the test
// to check afterwards. The last two tests call the colour space and mirroring routines directly,
// without an image.
class FeedTest : public PictureTest {
 protected:
  // Every output row of a feed over the image, `rowBytes` bytes a row read.
  std::vector<std::vector<int>> rows(uint32_t flags, int width, int height, int components, int bits, int paletted,
                                     int rowBytes) {
    const FPImageInfo* info = fpImageGetInfo(imageNode);
    // Rounded up to whole bytes: 3 pixels of 4 bits are 12 bits, so (12 + 7) / 8 gives 2.
    int sourceRow = (info->width * bits * components + 7) / 8;
    PicDataFeed* feed = imageFeedCreate(fpImageGetStreamObj(imageNode), imageNode, sourceRow);
    EXPECT_NE(feed, nullptr) << trvGetErrorMsg();
    if (!feed) return {};
    imageFeedSetFlags(feed, flags);
    EXPECT_EQ(imageFeedSetOutput(feed, width, height, components, bits, paletted), 0);
    std::vector<std::vector<int>> out;
    // Sized for the larger of the two rows, since a conversion can shrink a row: four CMYK pixels
    // are 16 bytes at the source and only 12 as RGB.
    std::vector<uint8_t> row(static_cast<std::size_t>(std::max(rowBytes, sourceRow)));
    for (int y = 0; y < height; ++y) {
      EXPECT_EQ(imageFeedReadRow(feed, row.data()), 0);
      out.emplace_back(row.begin(), row.begin() + rowBytes);
    }
    EXPECT_EQ(imageFeedReadRow(feed, row.data()), kErrOutOfRange);  // no row past the last
    // Copied out before imageFeedFree ends the feed's life. The temporary file's name is looked up
    // on disk at this point too, so a file whose name is removed only on freeing would still count
    // as named.
    usedCache = feed->cached;
    usedTempFile = feed->tempFile >= 0;
    tempPath = feed->tempPath;
    tempNamed = usedTempFile && std::filesystem::exists(tempPath);
    imageFeedFree(feed);
    return out;
  }

  bool usedCache = false;
  bool usedTempFile = false;
  bool tempNamed = false;  // the file still had its name at the end of the reads
  std::string tempPath;
};

// Built a character at a time so that zero bytes stay part of the string and count in its length.
std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

TEST_F(FeedTest, HalvingAveragesOverlappingBoxes) {
  loadImage("/Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
            bytes({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}));
  auto out = rows(0, 2, 2, 1, 8, 0, 2);
  EXPECT_EQ(out[0][0], (0 + 10 + 40 + 50) / 4);      // rows 0-1, columns 0-1
  // The boxes share the sample 50, and the results are 25 and 75. Boxes laid side by side would
  // take rows 2-3 and columns 2-3 here and give 125.
  EXPECT_EQ(out[1][1], (50 + 60 + 90 + 100) / 4);    // rows 1-2, columns 1-2
  EXPECT_TRUE(usedCache);
}

TEST_F(FeedTest, DoublingOneBitImagesRepeatsEachBit) {
  loadImage("/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 1", bytes({0x80, 0x40}));
  auto out = rows(0, 4, 4, 1, 1, 0, 1);
  // The bits 10 of 0x80 widen to 1100, which is 0xC0, and the bits 01 of 0x40 to 0011, which is
  // 0x30; each row then comes twice.
  EXPECT_EQ(out, (std::vector<std::vector<int>>{{0xC0}, {0xC0}, {0x30}, {0x30}}));
}

TEST_F(FeedTest, HalfSetBoxesStayClear) {
  loadImage("/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 1", bytes({0x80, 0x40}));
  EXPECT_EQ(rows(0, 1, 1, 1, 1, 0, 1), (std::vector<std::vector<int>>{{0x00}}));  // 127 is not above 127
}

TEST_F(FeedTest, SameSizeTopFirstReadsWithoutACache) {
  loadImage("/Width 2 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8", bytes({1, 2, 3, 4, 5, 6}));
  // Inverting takes each sample from 255, so 1 becomes 254 and 6 becomes 249.
  EXPECT_EQ(rows(kFeedInvert, 2, 3, 1, 8, 0, 2),
            (std::vector<std::vector<int>>{{254, 253}, {252, 251}, {250, 249}}));
  EXPECT_FALSE(usedCache);
}

TEST_F(FeedTest, BottomFirstFromAStreamGoesThroughOneTemporaryFile) {
  loadImage("/Width 2 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8", bytes({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(rows(kFeedBottomFirst, 2, 3, 1, 8, 0, 2), (std::vector<std::vector<int>>{{5, 6}, {3, 4}, {1, 2}}));
  EXPECT_TRUE(usedTempFile);
  // Its name went when it was opened: a process killed meanwhile leaves nothing.
  EXPECT_FALSE(tempNamed);
  EXPECT_FALSE(std::filesystem::exists(tempPath));
}

TEST_F(FeedTest, BottomFirstFromMemoryNeedsNoFile) {
  loadImage("/Width 2 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]", bytes({1, 2, 3, 4, 5, 6}));
  // Loading first is what sets this case apart from the one above: the same rows are asked for in
  // the same order, but no temporary file is needed.
  ASSERT_EQ(fpImagePreLoad(imageNode), 0);
  // The samples as the file holds them, although loading inverted them.
  EXPECT_EQ(rows(kFeedBottomFirst, 2, 3, 1, 8, 0, 2), (std::vector<std::vector<int>>{{5, 6}, {3, 4}, {1, 2}}));
  EXPECT_FALSE(usedTempFile);
}

TEST_F(FeedTest, CmykRowsBecomeRgb) {
  loadImage("/Width 4 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
            bytes({0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 255, 255, 0}));
  // Four components describe the source; the twelve bytes read are three for each of the four
  // converted pixels.
  auto out = rows(kFeedCMYKToRGB, 4, 1, 4, 8, 0, 12);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(std::vector<int>(out[0].begin(), out[0].begin() + 3), (std::vector<int>{255, 255, 255}));
  EXPECT_LT(out[0][3], 60);   // cyan: little red
  EXPECT_LT(out[0][6] + out[0][7] + out[0][8], 150);  // black
  EXPECT_GT(out[0][9], 150);  // magenta and yellow: red
}

TEST_F(FeedTest, PalettedNibblesTakeTheNearestSample) {
  loadImage("/Width 3 /Height 1 /ColorSpace [/Indexed /DeviceRGB 2 <FF000000FF000000FF>] /BitsPerComponent 4",
            bytes({0x01, 0x20}));
  // The samples are 0, 1, 2. Output column x lies at x * 3 / 6, and with halves going up and the
  // end held to the last sample the nibbles are 0 1 1 2 2 2. Palette indexes are picked, not
  // averaged, as a mean of two indexes would name an unrelated colour.
  EXPECT_EQ(rows(0, 6, 2, 1, 4, 1, 3), (std::vector<std::vector<int>>{{0x01, 0x12, 0x22}, {0x01, 0x12, 0x22}}));
}

TEST(PictureRoutines, PhotometricCodesOfColourSpaces) {
  struct Row {
    const char* family;
    int components;
    int code;
  } rows[] = {{"DeviceGray", 1, 1}, {"Mask", 1, 1},      {"CalGray", 1, 1},     {"DeviceRGB", 3, 2},
              {"CalRGB", 3, 2},     {"DeviceCMYK", 4, 5}, {"Lab", 3, 8},         {"Indexed", 1, 3},
              {"ICCBased", 1, 1},   {"ICCBased", 3, 2},   {"ICCBased", 4, 5},    {"ICCBased", 2, -1},
              {"Separation", 1, -1}};
  // ICCBased has no code of its own: its component count picks the grey, RGB or CMYK one, and a
  // count of 2 gives -1.
  for (const Row& row : rows) EXPECT_EQ(colourSpaceToPhotometric(row.family, row.components), row.code) << row.family;
}

TEST(PictureRoutines, MirroringKeepsThePixelsBytes) {
  std::vector<uint8_t> row = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  imageFeedMirrorRow(row.data(), 3, 3);
  // Whole pixels change places while the three bytes inside each keep their order; with an odd
  // count the middle pixel stays put.
  EXPECT_EQ(row, (std::vector<uint8_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
}

}  // namespace
