// The image-file streams: rows in, files that independent readers accept
// with the size, depth and colour model written, and no file after a
// failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "picture_readers.h"
#include "render/files/pic_info.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "scratch_test.h"

namespace {

using folvo::test::Picture;

// Each test writes into the scratch directory `dir_`. Colour formats that a kind refuses are
// tested through `write`, which hands back the error code of the step that failed.
class ImageStreamTest : public folvo::test::ScratchTest {
 protected:

  // A stream of `kind` at `name` fed `height` rows of the gradient pattern
  // (byte i of row y is y * 16 + i) for `format`; 0 or the first error.
  int write(int kind, const std::string& name, int format, int width, int height, int dpi = 72) {
    PicInfo* stream = imageStreamCreate(kind, path(name).c_str());
    if (!stream) return trvGetError();
    // A stream that fails to open or to take a row is ended with abort instead of close, and the
    // first error is returned. The tests for refused formats rely on this path when they check
    // that no file is left.
    if (int rc = stream->open(stream, width, height, dpi, "first", "second", format)) {
      stream->abort(stream);
      return rc;
    }
    // Rows are whole bytes, rounded up: 9 bilevel pixels take (9 + 7) / 8 = 2 bytes, 9 RGB pixels
    // 27.
    int bytes = (picColourFormatBits(format) * width + 7) / 8;
    std::vector<uint8_t> row(static_cast<std::size_t>(bytes));
    for (int y = 0; y < height; ++y) {
      // The value depends on both row and byte, so swapped rows or channels show up when read
      // back: byte 2 of row 2 is 34.
      for (int i = 0; i < bytes; ++i) row[std::size_t(i)] = static_cast<uint8_t>(y * 16 + i);
      if (int rc = stream->writeRow(stream, row.data())) {
        stream->abort(stream);
        return rc;
      }
    }
    // The result of close counts as the result of the write, since a stream can still fail at this
    // point.
    return stream->close(stream);
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

};

// A kind may carry a flag beside its format bit: 0x41 is JPEG with 0x40 set and is accepted. 0x15
// combines the bits of JPEG, TIFF and PNG, so it names no single format and is refused, as are 2
// and 0.
TEST_F(ImageStreamTest, KindsAreMaskedAndChecked) {
  struct Row {
    int kind;
    int expected;
  } rows[] = {{1, kPicJPEG}, {0x41, kPicJPEG}, {4, kPicTIFF}, {16, kPicPNG}, {32, kPicBMP}, {2, 0}, {0, 0}, {0x15, 0}};
  for (const Row& row : rows) {
    PicInfo* stream = imageStreamCreate(row.kind, path("x").c_str());
    if (row.expected == 0) {
      EXPECT_EQ(stream, nullptr) << row.kind;
      EXPECT_STREQ(trvGetErrorMsg(), "Unkown output format");
      continue;
    }
    ASSERT_NE(stream, nullptr) << row.kind;
    EXPECT_EQ(stream->kind, row.expected);
    EXPECT_EQ(stream->quality, 85);
    EXPECT_EQ(stream->close(stream), 0);  // never opened: no file
    EXPECT_FALSE(exists("x"));
  }
}

TEST_F(ImageStreamTest, PngRowsReadBackWithTheirDepth) {
  struct Row {
    int format;
    int channels;
    int depth;
  } rows[] = {{kColourFormatGrey, 1, 8}, {kColourFormatRGB, 3, 8}, {kColourFormatBilevel, 1, 1}, {kColourFormatDithered, 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    ASSERT_EQ(write(kPicPNG, "out.png", row.format, 9, 4), 0) << trvGetErrorMsg();
    Picture picture = folvo::test::readPng(path("out.png"));
    ASSERT_EQ(picture.width, 9) << picture.error;
    EXPECT_EQ(picture.height, 4);
    EXPECT_EQ(picture.channels, row.channels);
    EXPECT_EQ(picture.bitDepth, row.depth);
    // Pixel 1 of row 3 starts at byte 1 in grey and byte 3 in RGB, which gives 49 and 51. The
    // one-bit formats are checked for size and depth only.
    if (row.depth == 8) {
      EXPECT_EQ(picture.at(1, 3), 3 * 16 + row.channels);
    }
  }
  // PNG has no CMYK colour type, so the stream must refuse the format and leave nothing on disk.
  EXPECT_EQ(write(kPicPNG, "bad.png", kColourFormatCMYK, 2, 2), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad colour format for PNG");
  EXPECT_FALSE(exists("bad.png"));
}

TEST_F(ImageStreamTest, ResolutionIsWrittenInPixelsAMetre) {
  EXPECT_EQ(picPixelsPerMetre(72), 2834u);
  EXPECT_EQ(picPixelsPerMetre(300), 11808u);
  ASSERT_EQ(write(kPicBMP, "out.bmp", kColourFormatRGB, 1, 2, 300), 0);
  std::string bytes = folvo::test::readFile(path("out.bmp"));
  ASSERT_EQ(bytes.size(), 54u + 8u);  // rows of 3 bytes and 1 of padding
  // BMP fields are little-endian. Each byte passes through uint8_t first, because a negative char
  // would otherwise spread its sign over the higher bits.
  auto le32 = [&](int at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  EXPECT_EQ(le32(10), 54u);   // no palette
  EXPECT_EQ(le32(34), 8u);    // image size: 4 x height
  EXPECT_EQ(le32(38), 11808u);
  // A negative height in a BMP header means that the first row stored is the top one, which lets
  // rows be written in the order they arrive.
  EXPECT_EQ(int32_t(le32(22)), -2);  // rows top first
  // Row 0 of the pattern is 0, 1, 2, so the reversed order puts 2 first and 0 last.
  EXPECT_EQ(uint8_t(bytes[54]), 2);  // RGB written as B, G, R
  EXPECT_EQ(uint8_t(bytes[56]), 0);
  EXPECT_EQ(uint8_t(bytes[57]), 0);  // padding
}

TEST_F(ImageStreamTest, BmpPalettesAndDepths) {
  ASSERT_EQ(write(kPicBMP, "mono.bmp", kColourFormatBilevel, 10, 3), 0);
  std::string mono = folvo::test::readFile(path("mono.bmp"));
  // The palette follows the 14-byte file header and the 40-byte info header, four bytes an entry:
  // index 0 is black, index 1 white.
  EXPECT_EQ(mono.substr(54, 8), std::string("\0\0\0\0\xff\xff\xff\xff", 8));
  EXPECT_EQ(uint8_t(mono[46]), 2);  // colours used
  ASSERT_EQ(write(kPicBMP, "grey.bmp", kColourFormatGrey, 10, 3), 0);
  std::string grey = folvo::test::readFile(path("grey.bmp"));
  // This is the second byte of the colours-used field at 46, so a 1 here stands for 256.
  EXPECT_EQ(uint8_t(grey[47]), 1);  // 256 entries
  // Entry 200 begins at 54 + 800 and must hold grey 200, so that a sample's value is its own
  // palette index.
  EXPECT_EQ(uint8_t(grey[54 + 4 * 200]), 200);
  // Dithered rows are refused here although the PNG stream takes them.
  for (int format : {kColourFormatDithered, kColourFormatCMYK}) {
    EXPECT_EQ(write(kPicBMP, "bad.bmp", format, 2, 2), kErrOutOfRange);
    EXPECT_STREQ(trvGetErrorMsg(), "Invalid bit depth per channel for BMP stream");
  }
  Picture picture = folvo::test::readWithMagick(path("grey.bmp"), true);
  ASSERT_EQ(picture.width, 10) << picture.error;
  EXPECT_EQ(picture.at(2, 0), 2);   // the first row written is the top row
  EXPECT_EQ(picture.at(2, 2), 34);
}

// One stream is opened four times with no close between, and each open starts a new page in the
// same file. The file is read only after imageStreamFree has ended the stream.
TEST_F(ImageStreamTest, TiffStreamsHoldAPageAnOpen) {
  PicInfo* stream = imageStreamCreate(kPicTIFF, path("pages.tif").c_str());
  ASSERT_NE(stream, nullptr);
  imageStreamSetInvert(stream);
  const int formats[] = {kColourFormatBilevel, kColourFormatGrey, kColourFormatRGB, kColourFormatCMYK};
  for (int format : formats) {
    ASSERT_EQ(stream->open(stream, 12, 2, 150, "first", "second", format), 0);
    int bytes = (picColourFormatBits(format) * 12 + 7) / 8;
    // 0x0F gives the bilevel page four clear bits and then four set ones, so pixels 0 and 4 below
    // fall on either side of the change.
    std::vector<uint8_t> row(static_cast<std::size_t>(bytes), 0x0F);
    for (int y = 0; y < 2; ++y) ASSERT_EQ(stream->writeRow(stream, row.data()), 0);
  }
  // A refused open must not spoil the pages already written: the count below is still 4.
  EXPECT_EQ(stream->open(stream, 12, 2, 150, "", "", 0), kErrUnexpectedFormat);
  ASSERT_EQ(imageStreamFree(stream), 0);
  int pages = 0;
  Picture bilevel = folvo::test::readTiff(path("pages.tif"), 0, &pages);
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(bilevel.bitDepth, 1);
  // Inverted and WhiteIsZero: a clear bit (dark) reads black, a set one white.
  EXPECT_EQ(bilevel.at(0, 0), 0);
  EXPECT_EQ(bilevel.at(4, 0), 255);
  // Pages are numbered from 0, so 3 is the CMYK page with its four channels.
  EXPECT_EQ(folvo::test::readTiff(path("pages.tif"), 3).channels, 4);
  if (folvo::test::programAvailable("tiffinfo")) {
    folvo::test::CommandResult info = folvo::test::runCommand("tiffinfo " + folvo::test::shellQuote(path("pages.tif")));
    EXPECT_EQ(info.status, 0);
    // tiffinfo prints all pages together, so these searches show that a compression is used
    // somewhere in the file, not on which page.
    EXPECT_NE(info.output.find("CCITT Group 4"), std::string::npos);
    EXPECT_NE(info.output.find("PackBits"), std::string::npos);
    // The description joins the two strings given to open in reverse order, the second one first.
    EXPECT_NE(info.output.find("ImageDescription: second first"), std::string::npos);
    EXPECT_NE(info.output.find("Resolution: 150, 150 pixels/inch"), std::string::npos);
  }
}

TEST_F(ImageStreamTest, JpegStreamsTakeGreyAndRgb) {
  for (int format : {kColourFormatGrey, kColourFormatRGB}) {
    ASSERT_EQ(write(kPicJPEG, "out.jpg", format, 16, 8), 0);
    // JPEG is lossy, so only size and channels are compared, not the pattern's values.
    Picture picture = folvo::test::readJpeg(path("out.jpg"));
    ASSERT_EQ(picture.width, 16) << picture.error;
    EXPECT_EQ(picture.height, 8);
    EXPECT_EQ(picture.channels, format == kColourFormatGrey ? 1 : 3);
  }
  EXPECT_EQ(write(kPicJPEG, "bad.jpg", kColourFormatBilevel, 16, 8), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid bit depth for jpeg stream");
  EXPECT_FALSE(exists("bad.jpg"));
}

// One row of three is written, so close must report a failure. The file that already had the name
// has to survive with its old content.
TEST_F(ImageStreamTest, StreamsClosedShortOfTheirRowsLeaveNoFile) {
  for (int kind : {kPicPNG, kPicBMP, kPicTIFF, kPicJPEG}) {
    SCOPED_TRACE(kind);
    folvo::test::writeFile(dir_ / "out", "earlier");
    PicInfo* stream = imageStreamCreate(kind, path("out").c_str());
    ASSERT_EQ(stream->open(stream, 4, 3, 72, nullptr, nullptr, kColourFormatGrey), 0);
    uint8_t row[4] = {1, 2, 3, 4};
    ASSERT_EQ(stream->writeRow(stream, row), 0);
    EXPECT_EQ(stream->close(stream), kErrWriteFailed);
    EXPECT_EQ(folvo::test::readFile(dir_ / "out"), "earlier");
    // A single directory entry means that only the earlier file is there, with no partly written
    // one left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
  }
}

// The width of 33 is no multiple of 8 or 4, so the bilevel rows end in a partly used byte and the
// BMP rows need padding.
TEST_F(ImageStreamTest, IndependentReadersAcceptTheFiles) {
  struct Tool {
    const char* program;
    const char* command;
    const char* file;
  } tools[] = {{"pngcheck", "pngcheck -q", "out.png"}, {"djpeg", "djpeg -pnm", "out.jpg"},
               {"identify", "identify", "out.bmp"},    {"tiffinfo", "tiffinfo", "out.tif"}};
  ASSERT_EQ(write(kPicPNG, "out.png", kColourFormatRGB, 33, 7), 0);
  ASSERT_EQ(write(kPicJPEG, "out.jpg", kColourFormatRGB, 33, 7), 0);
  ASSERT_EQ(write(kPicBMP, "out.bmp", kColourFormatGrey, 33, 7), 0);
  ASSERT_EQ(write(kPicTIFF, "out.tif", kColourFormatBilevel, 33, 7), 0);
  for (const Tool& tool : tools) {
    // A tool that is not installed is passed over, so the test still runs with whichever of them
    // are present.
    if (!folvo::test::programAvailable(tool.program)) continue;
    folvo::test::CommandResult result =
        folvo::test::runCommand(std::string(tool.command) + " " + folvo::test::shellQuote(path(tool.file)));
    EXPECT_EQ(result.status, 0) << tool.program;
  }
  if (folvo::test::programAvailable("identify")) {
    folvo::test::CommandResult result =
        folvo::test::runCommand("identify -format '%w %h %z' " + folvo::test::shellQuote(path("out.bmp")));
    // Width, height and bits a sample, as ImageMagick reads them from the grey BMP.
    EXPECT_EQ(result.output, "33 7 8");
  }
}

}  // namespace
