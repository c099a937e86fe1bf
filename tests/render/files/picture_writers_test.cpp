// The picture writers: an image of a page written as PNG, BMP, TIFF or JPEG
// at its own size or scaled, read back by the formats' own libraries.
#include "render/files/picture_writers.h"

#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/image_strips.h"
#include "doc/content/vis_flags.h"
#include "picture_test_support.h"
#include "render/files/pic_info.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::PictureTest;

// Small images with known samples are passed to the PNG, TIFF, BMP and JPEG writers, and the files
// are read back and compared sample by sample. A test first loads an image or picks a node of the
// page, then calls write(), which runs the chosen writer with the fixture's style. Lossless
// formats are mostly held to exact values and JPEG to a tolerance. Where outside programs are
// installed they check the files as well, and the failure tests look at the return code, the error
// text and whether a file was left behind.
class WriterTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    trvPicStyleInit(&style);
  }

  // The writers share one signature, so a test can pass any of them here. Resolution, the argument
  // after it and the colour format stay fixed, leaving only the image, file name and output size
  // to vary.
  int write(int (*writer)(PictureItem*, TRVPicStyle*, const char*, ProgBar*, int, int, int, float, int),
            const std::string& name, int width, int height) {
    PictureItem item = picture();
    // Clears what an earlier call left, so that an error text read after a failure belongs to this
    // write.
    trvClearError();
    return writer(&item, &style, file(name).c_str(), nullptr, width, height, 72, 0, kColourFormatRGB);
  }

  TRVPicStyle style;
};

std::string sampleBytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

// Takes the samples as they lie, so it gives one value a pixel only for a one-channel picture; a
// file written as RGB would give three times as many and fail the comparison.
std::vector<int> greys(const Picture& picture) { return std::vector<int>(picture.samples.begin(), picture.samples.end()); }

TEST_F(WriterTest, GreyPicturesReadBackAlike) {
  loadImage("/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", sampleBytes({0, 80, 160, 255}));
  ASSERT_EQ(write(generatePNG, "out.png", 2, 2), 0) << trvGetErrorMsg();
  ASSERT_EQ(write(generateTIFF, "out.tif", 2, 2), 0) << trvGetErrorMsg();
  ASSERT_EQ(write(generateBMP, "out.bmp", 2, 2), 0) << trvGetErrorMsg();
  ASSERT_EQ(write(generateJPEG, "out.jpg", 2, 2), 0) << trvGetErrorMsg();
  EXPECT_EQ(greys(folvo::test::readPng(file("out.png"))), (std::vector<int>{0, 80, 160, 255}));
  EXPECT_EQ(greys(folvo::test::readTiff(file("out.tif"))), (std::vector<int>{0, 80, 160, 255}));
  EXPECT_EQ(greys(folvo::test::readWithMagick(file("out.bmp"), true)), (std::vector<int>{0, 80, 160, 255}));
  Picture jpeg = folvo::test::readJpeg(file("out.jpg"));
  // Stops the test if the file could not be read, before the loop below indexes its samples.
  ASSERT_EQ(jpeg.width, 2) << jpeg.error;
  // JPEG is lossy, so the values only have to come within 12 of the source.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(jpeg.samples[i], (std::vector<int>{0, 80, 160, 255})[i], 12);
}

TEST_F(WriterTest, ADecodeArrayThatInvertsIsHonouredByEveryFormat) {
  // Decode [1 0] maps a sample v to 255 - v, so 0 and 200 must come out as 255 and 55.
  loadImage("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]", sampleBytes({0, 200}));
  ASSERT_EQ(write(generatePNG, "out.png", 2, 1), 0);
  ASSERT_EQ(write(generateTIFF, "out.tif", 2, 1), 0);
  ASSERT_EQ(write(generateBMP, "out.bmp", 2, 1), 0);
  ASSERT_EQ(write(generateJPEG, "out.jpg", 2, 1), 0);
  EXPECT_EQ(greys(folvo::test::readPng(file("out.png"))), (std::vector<int>{255, 55}));
  EXPECT_EQ(greys(folvo::test::readTiff(file("out.tif"))), (std::vector<int>{255, 55}));
  EXPECT_EQ(greys(folvo::test::readWithMagick(file("out.bmp"), true)), (std::vector<int>{255, 55}));
  Picture jpeg = folvo::test::readJpeg(file("out.jpg"));
  ASSERT_EQ(jpeg.width, 2) << jpeg.error;
  EXPECT_NEAR(jpeg.samples[0], 255, 12);
  EXPECT_NEAR(jpeg.samples[1], 55, 12);
}

TEST_F(WriterTest, CmykBecomesRgbExceptInTiff) {
  loadImage("/Width 2 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
            sampleBytes({0, 0, 0, 0, 0, 255, 255, 0}));
  ASSERT_EQ(write(generatePNG, "out.png", 2, 1), 0);
  ASSERT_EQ(write(generateTIFF, "out.tif", 2, 1), 0);
  ASSERT_EQ(write(generateBMP, "out.bmp", 2, 1), 0);
  Picture png = folvo::test::readPng(file("out.png"));
  // An assertion rather than an expectation, because the checks below index the channels as red,
  // green and blue.
  ASSERT_EQ(png.channels, 3);
  EXPECT_EQ(png.at(0, 0, 0), 255);
  EXPECT_GT(png.at(1, 0, 0), 150);  // magenta and yellow: red
  EXPECT_LT(png.at(1, 0, 1), 100);
  Picture tiff = folvo::test::readTiff(file("out.tif"));
  EXPECT_EQ(tiff.channels, 4);
  // Channel 1 is magenta here, still at its stored 255: the TIFF keeps the four CMYK samples
  // unconverted.
  EXPECT_EQ(tiff.at(1, 0, 1), 255);
  // Compared with the PNG's red instead of a fixed number, which holds both formats to the same
  // conversion whatever its exact result.
  EXPECT_EQ(folvo::test::readWithMagick(file("out.bmp"), false).at(1, 0, 0), png.at(1, 0, 0));
}

TEST_F(WriterTest, FourBitPalettesBecomeRgbInPngWithTheirPalette) {
  loadImage("/Width 3 /Height 1 /ColorSpace [/Indexed /DeviceRGB 2 <FF000000FF000000FF>] /BitsPerComponent 4",
            sampleBytes({0x01, 0x20}));
  ASSERT_EQ(write(generatePNG, "out.png", 3, 1), 0) << trvGetErrorMsg();
  Picture png = folvo::test::readPng(file("out.png"));
  ASSERT_EQ(png.channels, 3);
  EXPECT_EQ(png.bitDepth, 8);
  // The indexes 0, 1, 2 come out as the palette's red, green and blue; the last nibble of 0x20
  // only pads the row.
  EXPECT_EQ(std::vector<int>(png.samples.begin(), png.samples.end()), (std::vector<int>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
  if (folvo::test::programAvailable("pngcheck")) {
    auto result = folvo::test::runCommand("pngcheck -v " + folvo::test::shellQuote(file("out.png").string()));
    EXPECT_EQ(result.status, 0);
    // The pixels are already RGB, yet the palette is still expected in the file, where PNG allows
    // it as a suggestion for truecolour images.
    EXPECT_NE(result.output.find("PLTE"), std::string::npos);
    EXPECT_NE(result.output.find("Software"), std::string::npos);
  }
  ASSERT_EQ(write(generateBMP, "out.bmp", 3, 1), 0) << trvGetErrorMsg();
  EXPECT_EQ(folvo::test::readWithMagick(file("out.bmp"), false).at(2, 0, 2), 255);
}

TEST_F(WriterTest, PalettedBmpsNeedFourOrEightBits) {
  // The byte 0x1B is 00 01 10 11, so the four pixels use each palette entry once.
  loadImage("/Width 4 /Height 1 /ColorSpace [/Indexed /DeviceRGB 3 <000000FFFFFF00FF00FF0000>] /BitsPerComponent 2",
            sampleBytes({0x1B}));
  EXPECT_EQ(write(generateBMP, "two.bmp", 4, 1), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Unsupported BMP colour palette");
  // A refused picture must leave no file, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(file("two.bmp")));
}

TEST_F(WriterTest, OneBitPalettesAreWrittenBlackAndWhite) {
  loadImage("/Width 8 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF0000 00FF00>] /BitsPerComponent 1", sampleBytes({0x0F}));
  ASSERT_EQ(write(generateBMP, "out.bmp", 8, 1), 0) << trvGetErrorMsg();
  Picture bmp = folvo::test::readWithMagick(file("out.bmp"), true);
  // Index 0 reads back as 0 and index 1 as 255. Had the palette's red and green been used, both
  // halves would be middle greys.
  EXPECT_EQ(greys(bmp), (std::vector<int>{0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST_F(WriterTest, PicturesAreScaledToTheOutputSize) {
  loadImage("/Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
            std::string(12, '\x10') + std::string(12, '\xF0'));
  // The name has no extension, so the format can come only from the function called. The file is
  // removed after each pass so that the next writer starts without one.
  for (auto writer : {generatePNG, generateTIFF, generateJPEG}) {
    ASSERT_EQ(write(writer, "out", 8, 4), 0) << trvGetErrorMsg();
    std::filesystem::remove(file("out"));
  }
  ASSERT_EQ(write(generatePNG, "out.png", 8, 4), 0);
  Picture png = folvo::test::readPng(file("out.png"));
  EXPECT_EQ(png.width, 8);
  EXPECT_EQ(png.height, 4);
  // Each source row is a single value, 0x10 above and 0xF0 below. Doubled to four rows, row 0 must
  // come from the first and row 3 from the second, so opposite corners show both the scaling and
  // the row order.
  EXPECT_EQ(png.at(7, 0, 0), 0x10);
  EXPECT_EQ(png.at(0, 3, 2), 0xF0);
}

TEST_F(WriterTest, FilesAreValidForIndependentReaders) {
  // Five RGB pixels make 15 bytes, a row length that BMP has to pad to 16, so a writer that left
  // out the padding would be noticed.
  loadImage("/Width 5 /Height 3 /ColorSpace /DeviceRGB /BitsPerComponent 8", std::string(45, '\x40'));
  ASSERT_EQ(write(generatePNG, "out.png", 5, 3), 0);
  ASSERT_EQ(write(generateTIFF, "out.tif", 5, 3), 0);
  ASSERT_EQ(write(generateBMP, "out.bmp", 5, 3), 0);
  ASSERT_EQ(write(generateJPEG, "out.jpg", 5, 3), 0);
  auto quoted = [&](const char* name) { return folvo::test::shellQuote(file(name).string()); };
  struct Tool {
    const char* program;
    std::string command;
  } tools[] = {{"pngcheck", "pngcheck -q " + quoted("out.png")},
               {"tiffinfo", "tiffinfo " + quoted("out.tif")},
               {"djpeg", "djpeg -pnm " + quoted("out.jpg")},
               {"identify", "identify " + quoted("out.bmp") + " " + quoted("out.png") + " " + quoted("out.jpg")}};
  for (const Tool& tool : tools) {
    // A missing program skips only its own check; the rest still run.
    if (!folvo::test::programAvailable(tool.program)) continue;
    EXPECT_EQ(folvo::test::runCommand(tool.command).status, 0) << tool.program;
  }
  if (folvo::test::programAvailable("identify")) {
    auto result = folvo::test::runCommand("identify -format '%m %w %h %z %[colorspace]\\n' " +
                                          folvo::test::shellQuote(file("out.tif").string()));
    // Format, width, height, bits per sample and colour space, in the order of the format string.
    EXPECT_EQ(result.output, "TIFF 5 3 8 sRGB\n");
  }
}

// Ten grey strips stacked (a column is merged from nine on) and merged into
// one image have no one stream of samples: the writer renders the image
// into its file, the five upper strips on top.
TEST_F(WriterTest, AnImageOfMergedStripsIsRenderedIntoTheFile) {
  const std::string strip = "<< /Type /XObject /Subtype /Image /Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>";
  addStream(11, strip, std::string(4, '\x32'));
  addStream(12, strip, std::string(4, '\xC8'));
  std::string content;
  // Strip i sits at height 10 * i, and PDF heights grow upwards, so the first five, Low, form the
  // bottom half and the others the top.
  for (int i = 0; i < 10; ++i)
    content += "q 100 0 0 10 0 " + std::to_string(10 * i) + " cm /" + (i < 5 ? "Low" : "High") + " Do Q ";
  loadContent(content, "<< /XObject << /Low 11 0 R /High 12 0 R >> >>");
  int rc = 0;
  ASSERT_NE(fpPageGetVisList(page, &rc), nullptr);
  ASSERT_EQ(fpPageMergeImageStrips(page), 0);
  // The list is fetched again because merging changes it. The loop stops at the first image, and
  // it relies on imageNode still being null, as loadImage is not used in this test.
  for (VisObj* node = fpPageGetVisList(page, &rc); node && !imageNode; node = node->next)
    if (node->kind == kVisImage) imageNode = node;
  ASSERT_NE(imageNode, nullptr);
  // Makes sure the node really is a merged one; a plain image would be written without the
  // rendering this test is about.
  ASSERT_TRUE(fpVisHasImageStrips(imageNode));
  ASSERT_EQ(write(generatePNG, "strips.png", 4, 10), 0) << trvGetErrorMsg();
  Picture png = folvo::test::readPng(file("strips.png"));
  ASSERT_EQ(png.width, 4) << png.error;
  ASSERT_EQ(png.height, 10);
  // At one output row per strip, rows 1 and 8 lie inside the light and dark halves, clear of the
  // outer edges and of the change between rows 4 and 5. The tolerance allows for rendering.
  EXPECT_NEAR(png.at(1, 1, 0), 0xC8, 8);
  EXPECT_NEAR(png.at(1, 8, 0), 0x32, 8);
}

TEST_F(WriterTest, SizesAndFamiliesThatCannotBeWrittenFail) {
  loadImage("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", sampleBytes({1, 2}));
  EXPECT_EQ(write(generatePNG, "out.png", 2, 0), kErrOutOfRange);
  // The error text is just the name of the writer that refused the size.
  EXPECT_STREQ(trvGetErrorMsg(), "generatePNG");
  EXPECT_EQ(write(generateBMP, "out.bmp", 2, 0), kErrOutOfRange);
  EXPECT_EQ(write(generateTIFF, "out.tif", 0, 1), kErrOutOfRange);
  EXPECT_EQ(write(generateJPEG, "out.jpg", 2, 0), kErrOutOfRange);
  EXPECT_FALSE(std::filesystem::exists(file("out.png")));
}

}  // namespace
