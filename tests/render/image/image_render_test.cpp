// Image drawing against MuPDF's mutool draw (without anti-aliasing) on small
// images of every depth and colour model, placed at whole-pixel scales so
// that nearest-neighbour sampling has one right answer; images drawn across
// many bands against the same image drawn in one; damaged and absurd images.
#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "doc/colour/colour_convert.h"
#include "render_test_support.h"
#include "support/shell.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

// Samples of `columns` x `rows` pixels of `components` values of `bits`
// bits, value k of pixel (x, y) = (x * 7 + y * 13 + k * 5) modulo 2^bits;
// rows padded to whole bytes.
std::string samples(int columns, int rows, int components, int bits) {
  std::string data;
  const int max = (1 << bits) - 1;
  for (int y = 0; y < rows; ++y) {
    unsigned accumulator = 0;
    int held = 0;
    for (int x = 0; x < columns; ++x) {
      for (int k = 0; k < components; ++k) {
        unsigned value = static_cast<unsigned>((x * 7 + y * 13 + k * 5) % (max + 1));
        if (bits == 16) {
          data += static_cast<char>(value * 251 % 256);
          data += static_cast<char>(value * 17 % 256);
          continue;
        }
        accumulator = (accumulator << bits) | value;
        held += bits;
        if (held == 8) {
          data += static_cast<char>(accumulator);
          accumulator = 0;
          held = 0;
        }
      }
    }
    if (held > 0) data += static_cast<char>(accumulator << (8 - held));
  }
  return data;
}

// An Indexed DeviceGray table of 256 entries running from white to black.
std::string greyRampTable() {
  std::string table;
  for (int i = 255; i >= 0; --i) {
    table += "0123456789ABCDEF"[i / 16];
    table += "0123456789ABCDEF"[i % 16];
  }
  return table;
}

struct ImageCase {
  const char* name;
  const char* placement;  // the cm before Do
  std::string dict;       // the image dictionary's own keys but its size and depth
  int columns, rows, components, bits;
};

// Components count what the samples hold: 1 for Indexed spaces and masks.
const ImageCase kImageCases[] = {
    {"RgbEightBits", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceRGB", 8, 8, 3, 8},
    {"GreyOneBit", "64 0 0 48 20 20 cm", "/ColorSpace /DeviceGray", 8, 6, 1, 1},
    {"GreyTwoBits", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceGray", 4, 4, 1, 2},
    {"GreyFourBits", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceGray", 4, 4, 1, 4},
    {"GreySixteenBits", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceGray", 4, 4, 1, 16},
    {"RgbFourBits", "64 0 0 32 20 20 cm", "/ColorSpace /DeviceRGB", 4, 2, 3, 4},
    {"GreyDecodeHalf", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceGray /Decode [0 0.5]", 8, 8, 1, 8},
    {"RgbDecodeInverted", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceRGB /Decode [1 0 0 1 1 0]", 8, 8, 3, 8},
    {"RgbDecodeHalf", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceRGB /Decode [0 0.5 0 1 0.5 1]", 8, 8, 3, 8},
    {"RgbDecodeOutOfRange", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceRGB /Decode [10 1 -1 2 0 1]", 8, 8, 3, 8},
    {"IndexedOneBitSwapped", "64 0 0 64 20 20 cm",
     "/ColorSpace [/Indexed /DeviceRGB 1 <FF0000 0000FF>] /Decode [1 0]", 8, 8, 1, 1},
    {"IndexedFourBits", "64 0 0 64 20 20 cm",
     "/ColorSpace [/Indexed /DeviceRGB 3 <FF0000 00FF00 0000FF 808080>]", 4, 4, 1, 4},
    {"IndexedEightBits", "64 0 0 64 20 20 cm",
     "/ColorSpace [/Indexed /DeviceGray 255 <" + greyRampTable() + ">]", 4, 4, 1, 8},
    {"StencilMask", "1 0 0 rg 64 0 0 64 20 20 cm", "/ImageMask true", 8, 8, 1, 1},
    {"StencilMaskSwapped", "0 0 1 rg 64 0 0 64 20 20 cm", "/ImageMask true /Decode [1 0]", 8, 8, 1, 1},
    {"RotatedQuarterTurn", "0 64 -64 0 120 20 cm", "/ColorSpace /DeviceRGB", 8, 8, 3, 8},
    {"FlippedUpsideDown", "64 0 0 -64 20 84 cm", "/ColorSpace /DeviceRGB", 8, 8, 3, 8},
    {"MirroredLeftRight", "-64 0 0 64 180 20 cm", "/ColorSpace /DeviceGray", 8, 8, 1, 8},
    {"HalfTurn", "-64 0 0 -64 180 84 cm", "/ColorSpace /DeviceRGB", 8, 8, 3, 8},
};

class ImageRender : public RenderTest {
 protected:
  void loadImage(const std::string& placement, const std::string& dict, int columns, int rows,
                 const std::string& data, int width = 200, int height = 100) {
    addStream(5, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(columns) + " /Height " +
                     std::to_string(rows) + " " + dict + " >>",
              data);
    loadContent("q " + placement + " /Im1 Do Q", "<< /XObject << /Im1 5 0 R >> >>", width, height);
  }

  // Renders at `dpi` with `budget` KB of band memory into `name`.
  Picture renderAt(int dpi, int budget, int device = kDeviceRGB, const std::string& name = "out.png") {
    RenderRequest r = request(name, ' ', device);
    r.width *= dpi / 72.0f;
    r.height *= dpi / 72.0f;
    r.memoryBudget = budget;
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return readPng(file(name));
  }
};

class ImageFixtureTest : public ImageRender, public testing::WithParamInterface<ImageCase> {};

TEST_P(ImageFixtureTest, MatchesMupdf) {
  if (!folvo::test::programAvailable("mutool")) GTEST_SKIP() << "mutool is not installed";
  const ImageCase& c = GetParam();
  std::string dict = c.dict;
  if (dict.find("ImageMask") == std::string::npos) dict += " /BitsPerComponent " + std::to_string(c.bits);
  loadImage(c.placement, dict, c.columns, c.rows, samples(c.columns, c.rows, c.components, c.bits));
  for (int dpi : {72, 144}) {
    for (bool grey : {false, true}) {
      SCOPED_TRACE(std::to_string(dpi) + (grey ? " dpi grey" : " dpi rgb"));
      Picture ours = renderAt(dpi, 16, grey ? kDeviceGrey : kDeviceRGB);
      Picture theirs = mupdf(dpi, grey);
      ASSERT_GT(theirs.width, 0);
      EXPECT_EQ(folvo::test::differingSamples(ours, theirs, 1), 0);
    }
  }
}

// Colour spaces whose conversion to RGB differs between renderers by more
// than rounding (profiles): compared with poppler, which converts them with
// profiles where mutool here has none, the converters set up as the
// application sets them up (built-in sRGB, here no CMYK profile, so CMYK
// takes the complement formula). CMYK within a tolerance that still catches
// a wrong component order or a missed Decode; Lab, relative to its white
// point, within rounding. Placed on whole pixels, where poppler's extra edge
// row and column lie outside the image's corners only.
TEST_F(ImageRender, ConvertedColourSpacesComeCloseToPoppler) {
  if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  // Lab: lightness across with a* and b* at the middle of their range
  // (greys), then colours: L* 70.6 b* -38 (poppler's 122, 176, 241) and others.
  std::string lab;
  for (int i = 0; i < 12; ++i) lab += {static_cast<char>(i * 23), static_cast<char>(128), static_cast<char>(128)};
  lab += std::string("\xB4\x80\x5A" "\x80\x94\x62" "\xC8\x64\xAA" "\x40\xA0\x80", 12);
  const struct {
    const char* name;
    const char* dict;
    std::string data;
    int tolerance;
  } rows[] = {{"cmyk", "/ColorSpace /DeviceCMYK", samples(4, 4, 4, 8), 40},
              {"lab", "/ColorSpace [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]", lab, 2}};
  struct ConvertersFreed {
    ~ConvertersFreed() { freeColourConverters(); }
  } freed;
  ASSERT_EQ(fpColourSetUp(nullptr, nullptr), 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ImageRender::TearDown();
    ImageRender::SetUp();
    loadImage("64 0 0 64 20 20 cm", std::string(row.dict) + " /BitsPerComponent 8", 4, 4, row.data);
    Picture ours = renderAt(72, 16);
    Picture theirs = poppler(72, false);
    ASSERT_GT(theirs.width, 0);
    long edge = 3 * (64 + 65);  // poppler's column 84 and row 80
    EXPECT_LE(folvo::test::differingSamples(ours, theirs, row.tolerance), edge);
  }
}

INSTANTIATE_TEST_SUITE_P(Images, ImageFixtureTest, testing::ValuesIn(kImageCases),
                         [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

struct BandCase {
  const char* name;
  const char* placement;
};

class ImageBandTest : public ImageRender, public testing::WithParamInterface<BandCase> {};

// 600 x 300 grey samples (180,000 bytes) are read a strip per band when
// upright, once for all bands when rotated or skewed: either way the picture
// is the one a single band draws.
TEST_P(ImageBandTest, ManyBandsDrawAsOne) {
  loadImage(GetParam().placement, "/ColorSpace /DeviceGray /BitsPerComponent 8", 600, 300, samples(600, 300, 1, 8));
  Picture banded = renderAt(144, 16, kDeviceRGB, "banded.png");
  Picture whole = renderAt(144, 20000, kDeviceRGB, "whole.png");
  ASSERT_GT(whole.width, 0);
  EXPECT_EQ(folvo::test::differingSamples(banded, whole), 0);
  // Skewed edges are where rasterisers differ; the rest is compared.
  if (std::string(GetParam().name) != "Skewed" && folvo::test::programAvailable("mutool")) {
    EXPECT_EQ(folvo::test::differingSamples(whole, mupdf(144, false), 1), 0);
  }
}

const BandCase kBandCases[] = {{"Upright", "180 0 0 90 10 5 cm"},
                               {"Flipped", "180 0 0 -90 10 95 cm"},
                               {"Rotated", "0 90 -180 0 190 5 cm"},
                               {"Skewed", "150 0 30 90 10 5 cm"}};

INSTANTIATE_TEST_SUITE_P(Images, ImageBandTest, testing::ValuesIn(kBandCases),
                         [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

// A colour image's Decode array maps its samples on the first draw as on
// every later one, values out of range clamped: one band and many, in
// either order, draw the same picture (beside an image mask, as the fuzz
// input that found the difference had it).
TEST_F(ImageRender, ColourDecodeDrawsAlikeInBandsAndInOne) {
  const char* const decodes[] = {"[0 0.5 0 1 0.5 1]", "[10 1 0 1 0 1]", "[10 1 0 1 0]"};
  for (const char* decode : decodes) {
    for (bool wholeFirst : {true, false}) {
      SCOPED_TRACE(std::string(decode) + (wholeFirst ? " whole first" : " banded first"));
      ImageRender::TearDown();
      ImageRender::SetUp();
      addStream(5, "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB"
                   " /Decode " + std::string(decode) + " >>",
                samples(8, 8, 3, 8));
      addStream(6, "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true >>", samples(8, 8, 1, 1));
      loadContent("q 64 0 0 64 20 20 cm /Im1 Do Q q 1 0 0 rg 64 0 0 64 100 20 cm /Im2 Do Q",
                  "<< /XObject << /Im1 5 0 R /Im2 6 0 R >> >>", 200, 100);
      Picture first = renderAt(144, wholeFirst ? 20000 : 2, kDeviceRGB, "first.png");
      Picture second = renderAt(144, wholeFirst ? 2 : 20000, kDeviceRGB, "second.png");
      ASSERT_GT(first.width, 0);
      EXPECT_EQ(folvo::test::differingSamples(first, second), 0);
    }
  }
}

// An inline colour image's Decode array counts as an XObject's does.
TEST_F(ImageRender, InlineColourDecodeMatchesMupdf) {
  if (!folvo::test::programAvailable("mutool")) GTEST_SKIP() << "mutool is not installed";
  loadContent("q 64 0 0 64 20 20 cm BI /W 2 /H 2 /BPC 8 /CS /RGB /D [0 0.5 1 0 0.5 1] /F /AHx ID\n"
              "00FF80 4020C0 FFFFFF 000000> EI Q");
  Picture ours = renderAt(72, 16);
  Picture theirs = mupdf(72, false);
  ASSERT_GT(theirs.width, 0);
  EXPECT_EQ(folvo::test::differingSamples(ours, theirs, 1), 0);
}

TEST_F(ImageRender, ShortSamplesDrawAsZerosAfterTheDataEnds) {
  std::string data(8 * 3 * 3, static_cast<char>(0xFF));  // three white rows of eight
  loadImage("64 0 0 64 20 20 cm", "/ColorSpace /DeviceRGB /BitsPerComponent 8", 8, 8, data);
  Picture ours = renderAt(72, 16);
  ASSERT_GT(ours.width, 0);
  // Page rows 16 to 80 hold the image: its top three rows white, the rest black.
  EXPECT_EQ(ours.at(50, 20), 255);
  EXPECT_EQ(ours.at(50, 16 + 3 * 8 + 2), 0);
  EXPECT_EQ(ours.at(50, 78), 0);
  EXPECT_EQ(ours.at(10, 50), 255);  // beside the image: the page
}

struct UndrawableCase {
  const char* name;
  const char* placement;
  const char* dict;
  int columns, rows;
};

class UndrawableImageTest : public ImageRender, public testing::WithParamInterface<UndrawableCase> {};

TEST_P(UndrawableImageTest, LeavesThePageDrawn) {
  const UndrawableCase& c = GetParam();
  loadImage(std::string("0 g 0 0 10 10 re f ") + c.placement, c.dict, c.columns, c.rows, std::string(64, '\0'));
  Picture ours = renderAt(72, 16);
  ASSERT_GT(ours.width, 0);
  EXPECT_EQ(ours.at(5, 95), 0);     // the square before the image
  EXPECT_EQ(ours.at(50, 50), 255);  // no image
}

const UndrawableCase kUndrawableCases[] = {
    {"SingularMatrix", "0 0 0 0 20 20 cm", "/ColorSpace /DeviceGray /BitsPerComponent 8", 8, 8},
    {"AbsurdSize", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceRGB /BitsPerComponent 8", 200000, 200000},
    {"OddDepth", "64 0 0 64 20 20 cm", "/ColorSpace /DeviceGray /BitsPerComponent 3", 8, 8}};

INSTANTIATE_TEST_SUITE_P(Images, UndrawableImageTest, testing::ValuesIn(kUndrawableCases),
                         [](const testing::TestParamInfo<UndrawableCase>& info) { return std::string(info.param.name); });

}  // namespace
