// Areas of pages written as pictures: the output format a colour format and
// option word choose, the picture's size, the whole page for an empty zone,
// and a turned page written as it is seen.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/base/error_status.h"
#include "render/context/render_request.h"
#include "render/eps/eps_picture.h"
#include "render/eps/eps_test_support.h"
#include "render/eps/eps_write.h"
#include "render/picture_readers.h"
#include "render/render_test_support.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

// Checks picture output at two levels. A table drives pictureOutputFormat on its own, then small
// pages built in memory go through renderAreaToPicture, and the written files are read back to
// compare size, channels and pixels. The fixture supplies `page` either from loadContent or, for a
// rotated page, from loadTurned, so one of them has to run before an area is drawn. Refusals are
// judged by return code, by the text left in the shared error state, which is cleared before calls
// whose message is read, and by the output file not existing.
struct FormatRow {
  int colourFormat;
  uint32_t options;
  int device;  // 0 when refused
  int letter;
  int error;
  const char* message;
};

TEST(PictureOutputFormat, ChoosesTheDeviceAndLetterOrRefusesTheCombination) {
  // Options are flags that can be combined, so some rows fix which one wins: JPEG with PNG gives
  // JPEG, and TIFF with the multi-page flag gives the keep-open letter instead of the plain TIFF
  // one.
  const FormatRow rows[] = {
      {4, kPictureJPEG | kPicturePNG, kDeviceRGB, kRenderFormatJPEG, 0, ""},
      {3, kPicturePNG, kDeviceGrey, kRenderFormatPNG, 0, ""},
      {2, kPicturePNG, kDeviceDitheredGrey, kRenderFormatPNG, 0, ""},
      {1, kPictureBMP, kDeviceMono, kRenderFormatBMP, 0, ""},
      {5, kPictureTIFF, kDeviceCMYK, kRenderFormatTIFF, 0, ""},
      {4, kPictureTIFF | kPictureMultiPageTIFF, kDeviceRGB, kRenderFormatTIFFKeepOpen, 0, ""},
      {2, kPictureJPEG, 0, 0, kErrInvalidArgument, "Dithered output not available for JPEG"},
      {1, kPictureJPEG, 0, 0, kErrInvalidArgument, "Bitmap output not available for JPEG"},
      {5, kPicturePNG, 0, 0, kErrInvalidArgument, "CMYK images supported for Tiff output only"},
      {4, kPictureEPS, 0, 0, kErrUnexpectedFormat, "Unknown image output format specified"},
      {6, kPicturePNG, 0, 0, kErrUnexpectedFormat, "Output format does not support colour depth requested"},
  };
  for (const FormatRow& row : rows) {
    int device = 0, letter = 0;
    // The message is read from shared error state, so without this a row could pass on text left
    // by the row before it.
    trvClearError();
    const int rc = pictureOutputFormat(row.colourFormat, row.options, &device, &letter);
    EXPECT_EQ(rc, row.error) << row.colourFormat << " " << row.options;
    // The two outputs are compared only on success; a refused row is judged by its code and
    // message, and its zeros for device and letter are not checked.
    if (rc == 0) {
      EXPECT_EQ(device, row.device) << row.colourFormat;
      EXPECT_EQ(letter, row.letter) << row.colourFormat;
    } else {
      EXPECT_STREQ(trvGetErrorMsg(), row.message);
    }
  }
}

class AreaPictureTest : public RenderTest {
 protected:
  // The page as its own document, /Rotate `degrees`.
  void loadTurned(const std::string& content, int degrees) {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Rotate " + std::to_string(degrees) +
                       " /Resources << >> /Contents 10 0 R >>")
        .stream(10, "<< >>", content)
        .trailer("/Root 1 0 R");
    // The page exists twice: written to disk under this path, which pdftoppm needs for its command
    // line, and opened from the built bytes for our own renderer. Both come from the same builder,
    // so the two drawings show the same content.
    turnedPath_ = file("turned.pdf");
    builder.write(turnedPath_);
    turned_ = open(builder.build(), "turned-open.pdf");
    ASSERT_NE(turned_, nullptr);
    page = fpDocGetPage(turned_.get(), 0);
    ASSERT_NE(page, nullptr);
  }

  std::filesystem::path turnedPath_;
  // Holds the document open for as long as the test uses `page`, which is taken from it.
  OpenDocPtr turned_;
};

TEST_F(AreaPictureTest, AZoneOf300By200PointsIsAPictureOf300By200Pixels) {
  loadContent("0 0 1 rg 50 50 100 100 re f", "<< >>", 400, 300);
  int width = 0, height = 0;
  // The order is top, left, bottom, right, so the width is 320 - 20 = 300 and the height 250 - 50
  // = 200. The picture has one pixel a point.
  const FPRect zone = {250, 20, 50, 320};
  ASSERT_EQ(renderAreaToPicture(page, &zone, 4, kPicturePNG, 85, file("zone.png").c_str(), &width, &height), 0)
      << trvGetErrorMsg();
  const Picture picture = readPng(file("zone.png"));
  EXPECT_EQ(picture.width, 300);
  EXPECT_EQ(picture.height, 200);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  // The square's corner at (50, 150) of the page is (30, 100) of the picture.
  EXPECT_EQ(picture.at(35, 105, 2), 255);
  // Blue alone does not prove the square was hit, because white paper also has 255 there; red at 0
  // tells them apart.
  EXPECT_EQ(picture.at(35, 105, 0), 0);
  // Pixel 25 is page x = 20 + 25 = 45, just left of the square's edge at 50, so the paper's full
  // red shows.
  EXPECT_EQ(picture.at(25, 105, 0), 255);
}

TEST_F(AreaPictureTest, AnEmptyZoneIsTheWholePage) {
  loadContent("0 g 0 0 10 10 re f", "<< >>", 400, 300);
  int width = 0, height = 0;
  // All four sides at zero ask for the whole page. A zone with only its height at zero, such as
  // {100, 10, 100, 50}, is refused instead.
  const FPRect zone = {0, 0, 0, 0};
  ASSERT_EQ(renderAreaToPicture(page, &zone, 3, kPictureTIFF, 85, file("whole.tif").c_str(), &width, &height), 0);
  const Picture picture = readTiff(file("whole.tif"));
  EXPECT_EQ(picture.width, 400);
  EXPECT_EQ(picture.height, 300);
  // Colour format 3 is the grey device, hence a single channel.
  EXPECT_EQ(picture.channels, 1);
}

TEST_F(AreaPictureTest, ARefusedCombinationWritesNoFile) {
  loadContent("0 g 0 0 10 10 re f");
  int width = 0, height = 0;
  const FPRect zone = {0, 0, 0, 0};
  EXPECT_EQ(renderAreaToPicture(page, &zone, 2, kPictureJPEG, 85, file("no.jpg").c_str(), &width, &height),
            kErrInvalidArgument);
  // The refusal has to come before the output is opened, so not even an empty file may be left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(file("no.jpg")));
}

// Areas that are no numbers, empty or larger than a page are refused with
// the cause named, before anything is drawn or written; as EPS too.
TEST_F(AreaPictureTest, AreasNoPageCouldHaveAreRefusedByName) {
  loadContent("0 g 0 0 10 10 re f");
  // The rows below cover a zero height, finite sides over the limit, a side so large that the
  // message prints it with an exponent, and sides that are NaN or infinite. An infinite left side
  // would also make the width too large, yet the expected cause is "is not a number", so that
  // check has to win over the size check.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    FPRect zone;  // top, left, bottom, right
    const char* cause;
  } rows[] = {
      {{100, 10, 100, 50}, "has no width or height"},
      {{100000, 0, 0, 100000}, "is too large (100000 x 100000 units; at most 14400 a side)"},
      {{1e30f, 0, 0, 1e30f}, "is too large (1e+30 x 1e+30 units; at most 14400 a side)"},
      {{100, 0, 0, nan}, "is not a number"},
      {{100, -std::numeric_limits<float>::infinity(), 0, 10}, "is not a number"},
  };
  for (const auto& row : rows) {
    int width = 0, height = 0;
    trvClearError();
    EXPECT_EQ(renderAreaToPicture(page, &row.zone, 4, kPicturePNG, 85, file("no.png").c_str(), &width, &height),
              kErrOutOfRange);
    EXPECT_EQ(std::string(trvGetErrorMsg()), std::string("Picture area ") + row.cause);
    // Clears the picture's message so that the EPS check below reads only what its own call
    // reported.
    trvClearError();
    EXPECT_EQ(epsExportPageArea(page, &row.zone, nullptr, 4, 1, file("no.eps").c_str()), kErrOutOfRange);
    EXPECT_EQ(std::string(trvGetErrorMsg()), std::string("EPS area ") + row.cause);
  }
  // Every row reuses the same two names, so checking once after the loop shows that none of them
  // wrote a file.
  EXPECT_FALSE(std::filesystem::exists(file("no.png")));
  EXPECT_FALSE(std::filesystem::exists(file("no.eps")));
}

TEST_F(AreaPictureTest, AQuarterTurnedPageGivesTheAreaAsItIsSeen) {
  // Three rectangles of different colours, sizes and positions, all inside the zone, make a wrong
  // turn or a mirrored picture differ from the reference.
  loadTurned("1 0 0 rg 20 120 60 40 re f 0 0 1 rg 200 20 80 100 re f 0 g 300 200 30 30 re f", 90);
  int width = 0, height = 0;
  const FPRect zone = {280, 10, 10, 350};  // 340 x 270 points of the page
  ASSERT_EQ(renderAreaToPicture(page, &zone, 4, kPicturePNG, 85, file("turned.png").c_str(), &width, &height), 0)
      << trvGetErrorMsg();
  const Picture ours = readPng(file("turned.png"));
  // The quarter turn swaps the sides: the picture's width is the zone's height, 280 - 10 = 270,
  // and its height the zone's width, 350 - 10 = 340.
  ASSERT_EQ(ours.width, 270);
  ASSERT_EQ(ours.height, 340);
  if (!programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  // Seen turned, the page is 300 wide and 400 tall; the page's point (x, y)
  // shows at (y, x) from the top left, so the zone starts at (10, 10).
  const std::string command = "pdftoppm -r 72 -aaVector no -x 10 -y 10 -W 270 -H 340 -singlefile " +
                              shellQuote(turnedPath_.string()) + " " + shellQuote(file("theirs").string());
  ASSERT_EQ(runCommand(command).status, 0);
  // With -singlefile pdftoppm adds no page number to the name it is given, only the extension.
  const Pnm pnm = readPnm(file("theirs.ppm"));
  Picture theirs;
  theirs.width = pnm.width, theirs.height = pnm.height, theirs.channels = 3;
  // The reader returns 16-bit samples, while the comparison needs a Picture with 8-bit ones like
  // ours.
  for (uint16_t sample : pnm.samples) theirs.samples.push_back(static_cast<uint8_t>(sample));
  EXPECT_EQ(differingCells(ours, theirs, 10, 16), 0);
}

}  // namespace
}  // namespace folvo::test
