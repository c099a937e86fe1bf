// Picture files put onto a page: each reader's samples as the PDF image
// holds them (read back by poppler's pdfimages against ImageMagick's reading
// of the file), fitting, replacing, undo, and files the readers refuse.
#include "edit/image/image_insert.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "doc/content/vis_list.h"
#include "doc/content/image.h"
#include "doc/write/save.h"
#include "edit/edit_page_test.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

namespace fs = std::filesystem;

fs::path picture(const std::string& name) { return fixture("images/" + name); }

class ImageInsertTest : public EditPageTest {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << >> /Contents 10 0 R >>")
        .stream(10, "<< >>", "0 g 10 10 20 20 re f\n")
        .trailer("/Root 1 0 R");
    load(builder);
    dir = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // Inserts the file into the area (x0, y0, x1, y1); the error code.
  int insert(const fs::path& file, FPRect area = {800, 0, 0, 600}, VisObj* replaced = nullptr) {
    FPRect redraw{};
    node = nullptr;
    trvClearError();
    return fpDocInsertImageFile(doc, file.c_str(), &redraw, replaced, 0, &area, &node);
  }

  std::string dictName(const char* key) {
    FPName* name = fpDictFindName(fpVisImage(node)->xobjectStream->dict, key);
    return name ? std::string(name->text) : std::string();
  }

  long dictInt(const char* key) {
    FPObj* value = fpDictGetObj(fpVisImage(node)->xobjectStream->dict, key, kObjInt);
    return value ? value->v.integer : -1;
  }

  // The document saved and its last image taken out by pdfimages (with
  // `option`, e.g. -png or -j); the extracted file, empty when none.
  fs::path savedImage(const std::string& option, const std::string& extension) {
    const fs::path out = dir / "out.pdf";
    EXPECT_EQ(fpDocSave(out.c_str(), doc, 0, 0, 0), 0) << trvGetErrorMsg();
    if (runCommand("pdfimages " + option + " " + shellQuote(out) + " " + shellQuote(dir / "img")).status != 0)
      return {};
    const fs::path image = dir / ("img-000." + extension);
    return fs::exists(image) ? image : fs::path();
  }

  VisObj* node = nullptr;
  fs::path dir;
};

bool toolsAvailable() { return programAvailable("pdfimages") && programAvailable("compare"); }

// Pixels differing by more than one level in 255 (a 16-bit sample cut to
// its high byte, as libpng does, against ImageMagick's rounding).
long differingPixels(const fs::path& a, const fs::path& b) {
  const auto result = runCommand("compare -metric AE -fuzz 0.5% " + shellQuote(a) + " " + shellQuote(b) + " null: 2>&1 | cat");
  try {
    return std::stol(result.output);
  } catch (...) {
    return -1;
  }
}

TEST_F(ImageInsertTest, ALargePictureIsFittedAndCentredOnTheArea) {
  ASSERT_EQ(insert(picture("photo.jpg"), FPRect{400, 0, 0, 200}), 0) << trvGetErrorMsg();
  // 400 x 300 samples into 200 x 400 points: 200 x 150, centred.
  EXPECT_FLOAT_EQ(node->bbox.left, 0);
  EXPECT_FLOAT_EQ(node->bbox.right, 200);
  EXPECT_FLOAT_EQ(node->bbox.bottom, 125);
  EXPECT_FLOAT_EQ(node->bbox.top, 275);
  EXPECT_EQ(page->tail, node);
  ASSERT_EQ(insert(picture("rgb24.bmp"), FPRect{400, 0, 0, 200}), 0) << trvGetErrorMsg();
  // One that fits keeps one sample a point.
  EXPECT_FLOAT_EQ(node->bbox.right - node->bbox.left, 97);
  EXPECT_FLOAT_EQ(node->bbox.left, 100 - 48.5f);
}

TEST_F(ImageInsertTest, JpegBytesAreCopiedAsTheyStand) {
  if (!toolsAvailable()) GTEST_SKIP() << "pdfimages or ImageMagick missing";
  const fs::path copy = dir / "photo.jpg";
  fs::copy_file(picture("photo.jpg"), copy);
  ASSERT_EQ(insert(copy), 0) << trvGetErrorMsg();
  EXPECT_EQ(dictName("Filter"), "DCTDecode");
  // The picture may go before the save.
  fs::remove(copy);
  const fs::path extracted = savedImage("-j", "jpg");
  ASSERT_FALSE(extracted.empty());
  EXPECT_EQ(readFile(extracted), readFile(picture("photo.jpg")));
}

struct SampleCase {
  const char* file;
  const char* space;
  long bits;
};

TEST_F(ImageInsertTest, ReadersDeliverEightBitGreyOrRgb) {
  if (!toolsAvailable()) GTEST_SKIP() << "pdfimages or ImageMagick missing";
  const SampleCase cases[] = {
      {"grey16.png", "DeviceGray", 8}, {"palette4.png", "DeviceRGB", 8}, {"rgba.png", "DeviceRGB", 8},
      {"rgb24.bmp", "DeviceRGB", 8},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(insert(picture(c.file)), 0) << trvGetErrorMsg();
    EXPECT_EQ(dictName("ColorSpace"), c.space);
    EXPECT_EQ(dictInt("BitsPerComponent"), c.bits);
    EXPECT_EQ(dictName("Filter"), "FlateDecode");
    const fs::path extracted = savedImage("-png", "png");
    ASSERT_FALSE(extracted.empty());
    const fs::path expected = dir / "expected.png";
    const std::string options = std::string(c.space) == "DeviceGray" ? "-depth 8" : "-alpha off -depth 8";
    ASSERT_EQ(runCommand("convert " + shellQuote(picture(c.file)) + " " + options + " " + shellQuote(expected)).status,
              0);
    EXPECT_EQ(differingPixels(extracted, expected), 0);
    // The next case's page holds only its own picture.
    fpPageUnlinkVis(page, node);
  }
}

// The 24-bit fixture rewritten as 32-bit pixels, and rows stored top first.
std::string bmpVariant(const std::string& bmp, bool thirtyTwo, bool topDown) {
  const int width = 97, height = 61, inRow = (width * 3 + 3) / 4 * 4;
  const int outRow = thirtyTwo ? width * 4 : inRow;
  std::string out = bmp.substr(0, 54);
  out[28] = static_cast<char>(thirtyTwo ? 32 : 24);
  if (topDown) {
    const int32_t negative = -height;
    std::memcpy(&out[22], &negative, 4);
  }
  for (int r = 0; r < height; ++r) {
    const int source = topDown ? height - 1 - r : r;
    std::string row(outRow, '\0');
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) row[x * (thirtyTwo ? 4 : 3) + c] = bmp[54 + source * inRow + x * 3 + c];
    out += row;
  }
  return out;
}

TEST_F(ImageInsertTest, BmpLayoutsGiveTheSamePixels) {
  if (!toolsAvailable()) GTEST_SKIP() << "pdfimages or ImageMagick missing";
  const std::string bmp = readFile(picture("rgb24.bmp"));
  const fs::path expected = dir / "expected.png";
  ASSERT_EQ(runCommand("convert " + shellQuote(picture("rgb24.bmp")) + " " + shellQuote(expected)).status, 0);
  const bool variants[][2] = {{true, false}, {false, true}, {true, true}};
  for (const auto& v : variants) {
    SCOPED_TRACE(std::to_string(v[0]) + std::to_string(v[1]));
    const fs::path file = dir / "variant.bmp";
    std::ofstream(file, std::ios::binary) << bmpVariant(bmp, v[0], v[1]);
    ASSERT_EQ(insert(file), 0) << trvGetErrorMsg();
    const fs::path extracted = savedImage("-png", "png");
    ASSERT_FALSE(extracted.empty());
    EXPECT_EQ(differingPixels(extracted, expected), 0);
    fpPageUnlinkVis(page, node);
  }
}

TEST_F(ImageInsertTest, RefusedFilesLeaveThePageAsItWas) {
  const std::string bmp = readFile(picture("rgb24.bmp"));
  std::string lying = bmp;
  lying[10] = '\x7f';  // pixel data beyond the file's end
  std::string huge = bmp;
  huge[21] = '\x7f';   // a width of two billion pixels
  std::string png = readFile(picture("rgba.png"));
  const std::pair<std::string, int> cases[] = {
      {readFile(picture("palette8.bmp")), kErrUnexpectedFormat},
      {lying, kErrUnexpectedFormat},
      {huge, kErrUnexpectedFormat},
      {bmp.substr(0, 54), kErrUnexpectedFormat},
      {std::string("not a picture"), kErrUnexpectedFormat},
  };
  VisObj* const tail = page->tail;
  for (const auto& [bytes, code] : cases) {
    const fs::path file = dir / "refused";
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(insert(file), code);
    EXPECT_EQ(page->tail, tail);
  }
  EXPECT_EQ(insert(dir / "none.png"), kErrDoesNotExist);
  // An area of no width or height would place an image nobody sees.
  for (const FPRect& empty : {FPRect{0, 0, 0, 0}, FPRect{400, 100, 400, 100}, FPRect{100, 50, 100, 300},
                              FPRect{400, 100, 0, 100}, FPRect{NAN, 0, 0, 100}}) {
    EXPECT_EQ(insert(picture("rgb24.bmp"), empty), kErrInvalidArgument);
    EXPECT_STREQ(trvGetErrorMsg(), "Empty image area");
    EXPECT_EQ(page->tail, tail);
  }
  // A PNG cut short fails while its rows are read.
  const fs::path cut = dir / "cut.png";
  std::ofstream(cut, std::ios::binary) << png.substr(0, png.size() / 2);
  EXPECT_NE(insert(cut), 0);
  EXPECT_EQ(page->tail, tail);
  // So does a progressive JPEG cut short (libjpeg would only warn and make
  // up the rest), before any of it goes in; its whole file goes in.
  EXPECT_EQ(insert(fixture("hostile/truncated-progressive.jpg")), kErrSystem);
  EXPECT_STREQ(trvGetErrorMsg(), "JPEG Compression Engine : Premature end of JPEG file");
  EXPECT_EQ(page->tail, tail);
  if (!programAvailable("convert")) return;
  const fs::path whole = dir / "whole.jpg";
  ASSERT_EQ(runCommand("convert " + shellQuote(picture("photo.jpg")) + " -interlace Plane " + shellQuote(whole)).status,
            0);
  EXPECT_EQ(insert(whole), 0) << trvGetErrorMsg();
}

TEST_F(ImageInsertTest, InsertionAndReplacementAreUndone) {
  ASSERT_NE(select(), nullptr);
  VisObj* const square = page->tail;
  ASSERT_EQ(insert(picture("rgb24.bmp")), 0) << trvGetErrorMsg();
  VisObj* first = node;
  ASSERT_EQ(insert(picture("photo.jpg"), FPRect{800, 0, 0, 600}, first), 0) << trvGetErrorMsg();
  // 400 x 300 in place of 97 x 61: 81.3 x 61 on the old image's bottom edge.
  EXPECT_FLOAT_EQ(node->bbox.bottom, first->bbox.bottom);
  EXPECT_NEAR(node->bbox.right - node->bbox.left, 400 * 61 / 300.0, 1e-3);
  EXPECT_EQ(page->tail, node);
  InfoPtr info(fpSelectUndo(select()));
  EXPECT_EQ(page->tail, first);
  info.reset(fpSelectUndo(select()));
  EXPECT_EQ(page->tail, square);
}

TEST_F(ImageInsertTest, TiffFilesGoThroughTheirConversion) {
  ASSERT_EQ(insert(fixture("tiff/palette8.tif")), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpVisImage(node)->info.width, 97);
  ASSERT_EQ(insert(fixture("tiff/rgb-tiles.tif")), 0) << trvGetErrorMsg();
  // The whole picture, not its first tile.
  EXPECT_EQ(fpVisImage(node)->info.width, 97);
  EXPECT_EQ(fpVisImage(node)->info.height, 61);
  EXPECT_EQ(insert(fixture("tiff/rgb16.tif")), kErrUnexpectedFormat);
}

// A grey TIFF of `side` x `side` samples in one strip of `compression`
// (with `predictor`): stripes of 100 rows, zeros and a ramp in turn.
void writeOneStripTiff(const fs::path& path, uint32_t side, uint16_t compression = COMPRESSION_ADOBE_DEFLATE,
                       uint16_t predictor = 1) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tiff, TIFFTAG_PREDICTOR, predictor);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
  std::vector<uint8_t> ramp(side), zeros(side, 0);
  for (uint32_t x = 0; x < side; ++x) ramp[x] = static_cast<uint8_t>(x * 7 / 80);
  // libtiff's predictor works in the row it is given: each row a copy.
  for (uint32_t y = 0; y < side; ++y) {
    std::vector<uint8_t> row = (y / 100) % 2 ? zeros : ramp;
    ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
  }
  TIFFClose(tiff);
}

// The size of the TIFF's first strip as stored.
long stripBytes(const fs::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  uint64_t* counts = nullptr;
  const long bytes = tiff && TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) && counts ? static_cast<long>(counts[0]) : -1;
  if (tiff) TIFFClose(tiff);
  return bytes;
}

// One strip in a compression PDF reads goes into the document as the file
// holds it, whatever its size (16 MB of samples here): its filter, the
// TIFF's predictor, and the samples the TIFF holds (read back by
// pdfimages).
TEST_F(ImageInsertTest, AnImageOfOneHugeStripGoesInAsItsFileHoldsIt) {
  constexpr uint32_t kSide = 4000;
  const struct {
    uint16_t compression;
    uint16_t predictor;
    const char* filter;
  } cases[] = {{COMPRESSION_ADOBE_DEFLATE, 1, "FlateDecode"},
               {COMPRESSION_ADOBE_DEFLATE, 2, "FlateDecode"},
               {COMPRESSION_LZW, 1, "LZWDecode"},
               {COMPRESSION_LZW, 2, "LZWDecode"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " predictor " + std::to_string(c.predictor));
    const fs::path tif = dir / "one-strip.tif";
    writeOneStripTiff(tif, kSide, c.compression, c.predictor);
    // Each case replaces the one before: the page shows one picture.
    ASSERT_EQ(insert(tif, {800, 0, 0, 600}, node), 0) << trvGetErrorMsg();
    EXPECT_EQ(dictName("Filter"), c.filter);
    EXPECT_EQ(dictInt("Length"), stripBytes(tif));
    FPDict* parms = fpDictFindDict(fpVisImage(node)->xobjectStream->dict, "DecodeParms");
    EXPECT_EQ(parms ? fpDictIntOr(parms, "Predictor", -1) : 1, c.predictor);
    EXPECT_EQ(fpVisImage(node)->info.width, static_cast<int32_t>(kSide));
    const fs::path out = dir / "out.pdf";
    ASSERT_EQ(fpDocSave(out.c_str(), doc, 0, 0, 0), 0) << trvGetErrorMsg();
    if (!programAvailable("pdfimages")) continue;
    // pdfimages writes the grey image as PPM, each sample three times.
    fs::remove(dir / "img-000.ppm");
    ASSERT_EQ(runCommand("pdfimages " + shellQuote(out) + " " + shellQuote(dir / "img")).status, 0);
    const std::string ppm = readFile(dir / "img-000.ppm");
    const std::string header = "P6\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 3u * kSide * kSide);
    for (uint32_t y : {0u, 99u, 100u, kSide - 1})
      for (uint32_t x : {0u, 80u, kSide - 1})
        EXPECT_EQ(static_cast<uint8_t>(ppm[header.size() + 3 * (y * kSide + x)]), (y / 100) % 2 ? 0 : (x * 7 / 80) % 256)
            << x << "," << y;
  }
}

// A strip PDF cannot read as it stands (PackBits) is decoded and goes in
// Flate-compressed.
TEST_F(ImageInsertTest, AStripInAnotherCompressionGoesInCompressed) {
  const fs::path tif = dir / "packbits.tif";
  writeOneStripTiff(tif, 300, COMPRESSION_PACKBITS);
  ASSERT_EQ(insert(tif), 0) << trvGetErrorMsg();
  EXPECT_EQ(dictName("Filter"), "FlateDecode");
  EXPECT_NE(dictInt("Length"), stripBytes(tif));
}

}  // namespace
}  // namespace folvo::test
