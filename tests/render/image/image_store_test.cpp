// The render's image store: an image's data is decoded once per render at
// the size the device needs, whatever its uses (each Do, each band, soft
// masks, glyph procedures), within the store's bytes; an image whose data
// cannot be decoded is left out and the page drawn. Memory is measured as
// the bytes the toolkit's allocator hands out, never time.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "render_test_support.h"
#include "support/alloc_budget.h"
#include "support/encode_helpers.h"
#include "support/shell.h"

namespace {

using folvo::test::AllocationBudget;
using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

// A grey ramp of `columns` x `rows` 8-bit samples (column x row mod 256),
// deflated: a few kilobytes of file for megabytes of samples.
std::string rampData(int columns, int rows) {
  std::string data;
  data.reserve(static_cast<std::size_t>(columns) * rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) data += static_cast<char>((x / 16 + y / 16) % 2 ? 0 : 255);
  return folvo::test::deflate(data);
}

// An RGB JPEG of `columns` x `rows` of squares of 16 samples in four colours.
std::string squaresJpeg(int columns, int rows) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(columns);
  cinfo.image_height = static_cast<JDIMENSION>(rows);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 75, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::string row(static_cast<std::size_t>(columns) * 3, '\0');
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const int square = (x / 16 + y / 16) % 4;
      row[std::size_t(x) * 3] = static_cast<char>(square & 1 ? 255 : 0);
      row[std::size_t(x) * 3 + 1] = static_cast<char>(square & 2 ? 255 : 0);
      row[std::size_t(x) * 3 + 2] = static_cast<char>(128);
    }
    auto* line = reinterpret_cast<JSAMPLE*>(row.data());
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string data(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return data;
}

std::string greyImage(int columns, int rows, const std::string& extra = "") {
  return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(columns) + " /Height " +
         std::to_string(rows) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode" + extra + " >>";
}

class ImageStoreTest : public RenderTest {
 protected:
  // Renders the page at 72 dpi in grey in bands of `budget` KB; the bytes
  // the render took.
  std::size_t renderMeasured(int budget = 20000, const char* name = "out.png") {
    RenderRequest r = request(name, kRenderFormatPNG, kDeviceGrey);
    r.memoryBudget = budget;
    AllocationBudget measure(int64_t{1} << 30);
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return measure.used();
  }
};

// 400 Do of one image of 600 x 600 samples (360 KB): decoded once.
TEST_F(ImageStoreTest, AnImageUsedManyTimesIsDecodedOnce) {
  addStream(5, greyImage(600, 600), rampData(600, 600));
  std::string content;
  for (int i = 0; i < 400; ++i)
    content += "q 300 0 0 300 " + std::to_string(i % 20) + " " + std::to_string(i / 20) + " cm /Im1 Do Q ";
  loadContent(content, "<< /XObject << /Im1 5 0 R >> >>", 400, 400);
  EXPECT_LT(renderMeasured(), std::size_t{32} << 20);
}

// Samples far beyond the device's resolution are left out as they are
// decoded: 6,000 x 6,000 samples (36 MB) drawn into 60 points take what
// some 240 x 240 samples take, in one band or many.
TEST_F(ImageStoreTest, AnImageDrawnSmallIsHeldAtTheDevicesSize) {
  addStream(5, greyImage(6000, 6000), rampData(6000, 6000));
  loadContent("q 60 0 0 60 20 20 cm /Im1 Do Q", "<< /XObject << /Im1 5 0 R >> >>", 100, 100);
  EXPECT_LT(renderMeasured(20000, "one.png"), std::size_t{2} << 20);
  EXPECT_LT(renderMeasured(1, "many.png"), std::size_t{4} << 20);
  // The ramp's squares of 16 samples are 0.16 points wide: grey on average.
  const Picture picture = readPng(file("many.png"));
  long dark = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 30; x < 70; ++x) dark += picture.at(x, y) < 128;
  EXPECT_GT(dark, 200);
  EXPECT_LT(dark, 1400);
}

// An upright JPEG of a scanned page (1654 x 2338 RGB samples, 11.6 MB)
// drawn at 72 dpi: decoded row by row into what the device needs, never
// held whole, in one band or many.
TEST_F(ImageStoreTest, AnUprightJpegIsDecodedAtTheDevicesSize) {
  addStream(5, "<< /Type /XObject /Subtype /Image /Width 1654 /Height 2338 /ColorSpace /DeviceRGB"
               " /BitsPerComponent 8 /Filter /DCTDecode >>",
            squaresJpeg(1654, 2338));
  loadContent("q 200 0 0 283 0 0 cm /Im1 Do Q", "<< /XObject << /Im1 5 0 R >> >>", 200, 283);
  EXPECT_LT(renderMeasured(20000, "one.png"), std::size_t{6} << 20);
  EXPECT_LT(renderMeasured(1, "many.png"), std::size_t{6} << 20);
  // Squares of 16 samples are about 2 points wide: every colour shows.
  const Picture picture = readPng(file("many.png"));
  long dark = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) dark += picture.at(x, y) < 64;
  EXPECT_GT(dark, picture.width * picture.height / 8);
  EXPECT_LT(dark, picture.width * picture.height / 2);
}

// An image's /SMask of 4,000 x 4,000 samples (16 MB) on an image of 2 x 2
// drawn in many bands: the mask is decoded once, at the image's size.
TEST_F(ImageStoreTest, ASoftMaskIsDecodedOnceForEveryBand) {
  addStream(6, greyImage(4000, 4000), rampData(4000, 4000));
  addStream(5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8"
               " /SMask 6 0 R >>",
            std::string(4, '\0'));
  loadContent("q 80 0 0 80 10 10 cm /Im1 Do Q", "<< /XObject << /Im1 5 0 R >> >>", 100, 100);
  EXPECT_LT(renderMeasured(1), std::size_t{4} << 20);
}

// A Type 3 glyph whose procedure draws an image, drawn straight into the
// band 300 times (the text is turned): the image is decoded once, and
// nothing it held is left behind.
TEST_F(ImageStoreTest, ImagesInsideGlyphProceduresAreDecodedOnce) {
  addStream(5, greyImage(400, 400), rampData(400, 400));
  addStream(11, "<< >>", "1 0 0 0 1 1 d1 q 1 0 0 1 0 0 cm /Im1 Do Q");
  std::string text;
  for (int i = 0; i < 300; ++i) text += "A";
  loadContent("BT /T3 2 Tf 0.98 0.2 -0.2 0.98 5 5 Tm (" + text + ") Tj ET",
              "<< /Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0]"
              " /CharProcs << /a 11 0 R >> /Encoding << /Type /Encoding /Differences [65 /a] >>"
              " /FirstChar 65 /LastChar 65 /Widths [0.5] /Resources << /XObject << /Im1 5 0 R >> >> >> >> >>",
              400, 200);
  EXPECT_LT(renderMeasured(), std::size_t{32} << 20);
}

// Images whose data gives nothing are left out; the page around them is
// drawn. Samples that would take close to a gigabyte cost nothing to find
// that out.
TEST_F(ImageStoreTest, AnImageWithoutDataIsLeftOut) {
  addStream(5, "<< /Type /XObject /Subtype /Image /Width 18000 /Height 18000 /ColorSpace /DeviceRGB"
               " /BitsPerComponent 8 >>",
            "");
  loadContent("0 g 0 0 10 10 re f q 80 0 0 80 10 10 cm /Im1 Do Q 0 g 90 90 10 10 re f",
              "<< /XObject << /Im1 5 0 R >> >>", 100, 100);
  RenderRequest r = request("empty.png", kRenderFormatPNG, kDeviceGrey);
  {
    AllocationBudget bound(int64_t{64} << 20);
    ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  }
  const Picture picture = readPng(file("empty.png"));
  EXPECT_EQ(picture.at(5, 95), 0);    // the square before the image
  EXPECT_EQ(picture.at(95, 5), 0);    // and the one after it
  EXPECT_EQ(picture.at(50, 50), 255); // no image
}

// Samples held at the device's size draw as MuPDF draws the image, at a
// scale that needs them all and at one that does not.
TEST_F(ImageStoreTest, HeldSamplesDrawAsMupdfDrawsThem) {
  if (!folvo::test::programAvailable("mutool")) GTEST_SKIP() << "mutool is not installed";
  addStream(5, greyImage(320, 320), rampData(320, 320));
  loadContent("q 160 0 0 160 20 20 cm /Im1 Do Q q 40 0 0 40 150 60 cm /Im1 Do Q", "<< /XObject << /Im1 5 0 R >> >>",
              200, 200);
  RenderRequest r = request("held.png", kRenderFormatPNG, kDeviceGrey);
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  const Picture ours = readPng(file("held.png"));
  const Picture theirs = mupdf(72, true);
  ASSERT_GT(theirs.width, 0);
  // The large drawing shows squares of 8 points, the small one of 2.
  long differing = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) differing += std::abs(ours.at(x, y) - theirs.at(x, y)) > 8;
  EXPECT_LT(differing, 40 * 4);
}

}  // namespace
