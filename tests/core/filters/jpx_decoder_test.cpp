#include "core/filters/jpx_decoder.h"

#include <gtest/gtest.h>

#include "core/filters/image_limits.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "support/feed_helpers.h"
#include "support/pnm.h"
#include "support/test_paths.h"

using folvo::test::codecFixtureBytes;
using folvo::test::fixture;
using folvo::test::readPnm;

namespace {

struct DecodedJPX {
  int code = 0;
  FPJPXLayout layout = {};
  std::vector<uint8_t> pixels;   // every row, as fpJPXImageRow writes them
  std::vector<uint8_t> opacity;  // every row of fpJPXImageOpacityRow
};

DecodedJPX decodeJPX(const std::vector<uint8_t>& bytes, uint64_t budget = kMaxImageBytes) {
  DecodedJPX result;
  FPJPXImage* image = nullptr;
  result.code = fpJPXDecode(bytes.data(), bytes.size(), &image, &result.layout, budget);
  if (!image) return result;
  std::size_t row = static_cast<std::size_t>(result.layout.width) * result.layout.components;
  result.pixels.resize(row * result.layout.height);
  result.opacity.resize(static_cast<std::size_t>(result.layout.width) * result.layout.height);
  for (int y = 0; y < result.layout.height; ++y) {
    fpJPXImageRow(image, y, result.pixels.data() + y * row);
    fpJPXImageOpacityRow(image, y, result.opacity.data() + static_cast<std::size_t>(y) * result.layout.width);
  }
  fpJPXImageFree(image);
  return result;
}

}  // namespace

// Each image against the reference decoder's output. 16-bit samples become
// their top 8 bits (give or take rounding), never their low 8 bits; the
// sYCC image is upsampled and converted to RGB like the reference does it.
TEST(JpxDecoder, MatchesReferenceDecoder) {
  struct Case {
    const char* image;
    const char* expected;
    int components;
    int tolerance;
  };
  const Case cases[] = {
      {"rgb8.jp2", "rgb8.ppm", 3, 0},
      {"grey16.j2k", "grey16.pgm", 1, 1},
      {"ycc420.jp2", "ycc420.ppm", 3, 2},
      {"palette.jp2", "palette.ppm", 3, 0},         // indices through the file's palette
      {"rgba.jp2", "rgba-colours.ppm", 3, 0},       // the opacity channel left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    folvo::test::Pnm expected = readPnm(fixture(std::string("codecs/") + c.expected));
    ASSERT_GT(expected.width, 0);
    DecodedJPX decoded = decodeJPX(codecFixtureBytes(c.image));
    ASSERT_EQ(decoded.code, 0) << trvGetErrorMsg();
    EXPECT_EQ(decoded.layout.width, expected.width);
    EXPECT_EQ(decoded.layout.height, expected.height);
    EXPECT_EQ(decoded.layout.components, c.components);
    ASSERT_EQ(decoded.pixels.size(), expected.samples.size());
    int shift = expected.maxValue > 255 ? 8 : 0;
    int worst = 0;
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i)
      worst = std::max(worst, std::abs(decoded.pixels[i] - (expected.samples[i] >> shift)));
    EXPECT_LE(worst, c.tolerance);
  }
}

// A header read knows what the decode gives: a palette's channels, and the
// colour channels beside an opacity channel.
TEST(JpxDecoder, HeaderLayoutIsTheDecodedLayout) {
  for (const char* image : {"palette.jp2", "rgba.jp2", "rgb8.jp2"}) {
    SCOPED_TRACE(image);
    const std::vector<uint8_t> bytes = codecFixtureBytes(image);
    FPJPXLayout header = {};
    ASSERT_EQ(fpJPXReadLayout(bytes.data(), bytes.size(), &header), 0) << trvGetErrorMsg();
    DecodedJPX decoded = decodeJPX(bytes);
    ASSERT_EQ(decoded.code, 0) << trvGetErrorMsg();
    EXPECT_EQ(header.components, decoded.layout.components);
    EXPECT_EQ(header.opacity, decoded.layout.opacity);
  }
}

// The opacity channel that a JP2 file's channel definitions name, apart
// from the colours (x 17 across the 16 columns); 255 for an image without.
TEST(JpxDecoder, OpacityChannelRows) {
  DecodedJPX rgba = decodeJPX(codecFixtureBytes("rgba.jp2"));
  ASSERT_EQ(rgba.code, 0) << trvGetErrorMsg();
  EXPECT_EQ(rgba.layout.opacity, 1);
  for (int y = 0; y < rgba.layout.height; ++y)
    for (int x = 0; x < rgba.layout.width; ++x) ASSERT_EQ(rgba.opacity[y * rgba.layout.width + x], x * 17) << x << "," << y;
  DecodedJPX rgb = decodeJPX(codecFixtureBytes("rgb8.jp2"));
  EXPECT_EQ(rgb.layout.opacity, 0);
  EXPECT_EQ(rgb.opacity, std::vector<uint8_t>(rgb.opacity.size(), 255));
}

TEST(JpxDecoder, TwoComponentsWithoutColourSpaceAreRefused) {
  DecodedJPX decoded = decodeJPX(codecFixtureBytes("grey_alpha.j2k"));
  EXPECT_EQ(decoded.code, kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Unsupported colourspace in JPEG2000 image (2 components)");
  EXPECT_EQ(decoded.layout.width, 0);
}

TEST(JpxDecoder, GarbageFailsWithoutShape) {
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(100, 0x5A),
                                            std::vector<uint8_t>{0xFF, 0x4F, 0xFF, 0x51, 0, 2}}) {
    DecodedJPX decoded = decodeJPX(bytes);
    EXPECT_EQ(decoded.code, kErrOpenFailed);
    EXPECT_STREQ(trvGetErrorMsg(), "Unkown error in JPEG2000 library");
    EXPECT_EQ(decoded.layout.width, 0);
  }
}

// Cut anywhere after the header, the decode fails cleanly but still tells
// the shape the header promised.
TEST(JpxDecoder, TruncatedDataFailsWithHeaderShape) {
  for (const char* name : {"rgb8.jp2", "grey16.j2k", "ycc420.jp2"}) {
    std::vector<uint8_t> whole = codecFixtureBytes(name);
    DecodedJPX complete = decodeJPX(whole);
    ASSERT_EQ(complete.code, 0);
    for (std::size_t keep = 0; keep < whole.size(); keep += 7) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(keep));
      DecodedJPX decoded = decodeJPX(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(keep)));
      EXPECT_NE(decoded.code, 0);
      if (decoded.layout.width != 0) {
        EXPECT_EQ(decoded.layout.width, complete.layout.width);
        EXPECT_EQ(decoded.layout.height, complete.layout.height);
      }
    }
  }
}

// An image whose samples take more than its budget is decoded with its
// finest levels left out, a quarter of the samples a level, and widened
// back to its own size; one that would still be over at its coarsest level
// is refused before the library decodes it.
TEST(JpxDecoder, AnImageOverItsBudgetIsDecodedAtALowerResolution) {
  const std::vector<uint8_t> bytes = codecFixtureBytes("rgb8.jp2");
  DecodedJPX whole = decodeJPX(bytes);
  ASSERT_EQ(whole.code, 0) << trvGetErrorMsg();
  const uint64_t samples = static_cast<uint64_t>(whole.layout.width) * whole.layout.height * 3;
  DecodedJPX reduced = decodeJPX(bytes, samples);  // the library holds four bytes a sample
  ASSERT_EQ(reduced.code, 0) << trvGetErrorMsg();
  EXPECT_EQ(reduced.layout.width, whole.layout.width);
  EXPECT_EQ(reduced.layout.height, whole.layout.height);
  ASSERT_EQ(reduced.pixels.size(), whole.pixels.size());
  EXPECT_NE(reduced.pixels, whole.pixels);
  uint64_t difference = 0;
  for (std::size_t i = 0; i < whole.pixels.size(); ++i) difference += std::abs(reduced.pixels[i] - whole.pixels[i]);
  EXPECT_LT(difference / whole.pixels.size(), 16u) << "the same picture, less sharp";
  DecodedJPX refused = decodeJPX(bytes, 16);
  EXPECT_EQ(refused.code, kErrLimitCheck);
  EXPECT_TRUE(refused.pixels.empty());
}

// A codestream header claiming 65536 x 65536 samples is refused before the
// library allocates them.
TEST(JpxDecoder, GiantImageIsRefusedBeforeDecoding) {
  std::vector<uint8_t> bytes = codecFixtureBytes("grey16.j2k");
  ASSERT_GT(bytes.size(), 40u);
  ASSERT_EQ(bytes[2], 0xFF);
  ASSERT_EQ(bytes[3], 0x51);  // SIZ follows SOC
  auto put32 = [&](std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  };
  put32(8, 65536);   // Xsiz
  put32(12, 65536);  // Ysiz
  put32(24, 65536);  // XTsiz: one tile
  put32(28, 65536);  // YTsiz
  DecodedJPX decoded = decodeJPX(bytes);
  EXPECT_EQ(decoded.code, kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Image too large (JPEG2000 65536 x 65536)");
  EXPECT_EQ(decoded.layout.width, 0);
}
