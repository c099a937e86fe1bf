// Blend modes of ExtGState /BM: a paint over a known backdrop on the grey,
// RGB and CMYK devices (by hand and against poppler), with constant
// alpha, /BM arrays, and one bit a pixel.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "picture_readers.h"
#include "render_test_support.h"
#include "support/shell.h"

namespace {

using folvo::test::RenderTest;

constexpr int kBlendWidth = 200, kBlendHeight = 100;

// The backdrop covers the page, the paint its left half: (50, 50) shows the
// blend, (150, 50) the backdrop.
std::string content(const std::string& backdrop, const std::string& paint) {
  return backdrop + " 0 0 200 100 re f /X gs " + paint + " 0 0 100 100 re f";
}

std::string resources(const std::string& extGState) { return "<< /ExtGState << /X << " + extGState + " >> >> >>"; }

class PaintBlendTest : public RenderTest {
 protected:
  // The samples of pixel (x, y) (y from the top) drawn on `device` of `bytes` a pixel.
  std::vector<int> pixel(int device, int bytes, int x, int y) {
    RenderRequest r = request("out.raw", kRenderFormatRaw, device);
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    std::vector<uint8_t> rows = folvo::test::readBytesOf(file("out.raw"));
    const std::size_t at = (std::size_t{kBlendWidth} * y + x) * bytes;
    if (rows.size() < std::size_t{kBlendWidth} * kBlendHeight * bytes) return {};
    return std::vector<int>(rows.begin() + at, rows.begin() + at + bytes);
  }
};

// Which tools draw a row's RGB colours as the blend formulas say.
enum Oracles { kBoth, kPopplerOnly, kMutoolOnly };

// Grey 0.2 (51) painted over grey 0.6 (153).
struct BlendRow {
  const char* name;
  const char* extGState;
  int grey;  // the blend on the grey device, as 0..255
  Oracles oracles = kBoth;
};

void PrintTo(const BlendRow& row, std::ostream* out) { *out << row.name; }

const BlendRow kBlendRows[] = {
    {"Normal", "/BM /Normal", 51},
    {"Compatible", "/BM /Compatible", 51},
    {"Multiply", "/BM /Multiply", 31},           // 0.6 x 0.2
    {"Screen", "/BM /Screen", 173},              // 0.6 + 0.2 - 0.12
    {"Overlay", "/BM /Overlay", 92},             // the screen of 0.2 and 2 x 0.6 - 1
    {"Darken", "/BM /Darken", 51},
    {"Lighten", "/BM /Lighten", 153},
    {"ColorDodge", "/BM /ColorDodge", 191},      // 0.6 / 0.8
    {"ColorBurn", "/BM /ColorBurn", 0},          // 1 - 0.4 / 0.2, kept to 0
    {"HardLight", "/BM /HardLight", 61},         // 0.6 x 0.4
    {"SoftLight", "/BM /SoftLight", 116},        // 0.6 - 0.6 x 0.6 x 0.4
    {"Difference", "/BM /Difference", 102},
    {"Exclusion", "/BM /Exclusion", 143},        // 0.8 - 2 x 0.12
    // Grey has no hue or saturation: only Luminosity takes the paint's.
    // poppler's saturation step differs from the formula (mutool agrees with it).
    {"Hue", "/BM /Hue", 153, kMutoolOnly},
    {"Saturation", "/BM /Saturation", 153, kMutoolOnly},
    {"Color", "/BM /Color", 153},
    {"Luminosity", "/BM /Luminosity", 51},
    // mutool draws a /BM array as Normal, and (without anti-aliasing) alpha
    // with a blend mode otherwise.
    {"FirstKnownOfArray", "/BM [/Unheard /Multiply /Screen]", 31, kPopplerOnly},
    {"ArrayOfNoneKnown", "/BM [/Unheard]", 51, kPopplerOnly},
    {"WithHalfAlpha", "/BM /Multiply /ca 0.5", 92, kPopplerOnly},  // half way from 153 to 31
};

class BlendModeTest : public PaintBlendTest, public testing::WithParamInterface<BlendRow> {};

TEST_P(BlendModeTest, GreyOverGreyOnEachDevice) {
  const BlendRow& row = GetParam();
  loadContent(content("0.6 g", "0.2 g"), resources(row.extGState), kBlendWidth, kBlendHeight);
  EXPECT_EQ(pixel(kDeviceGrey, 1, 50, 50), std::vector<int>{row.grey});
  EXPECT_EQ(pixel(kDeviceGrey, 1, 150, 50), std::vector<int>{153});
  EXPECT_EQ(pixel(kDeviceRGB, 3, 50, 50), std::vector<int>(3, row.grey));
  EXPECT_EQ(pixel(kDeviceRGB32, 4, 50, 50).at(0), row.grey);
}

// CMYK blends the complements: black 0.8 over black 0.4 as 0.2 over 0.6,
// and cyan, magenta and yellow as white over white (which Difference and
// Exclusion make black).
TEST_P(BlendModeTest, BlackInkOnCMYK) {
  const BlendRow& row = GetParam();
  loadContent(content("0 0 0 0.4 k", "0 0 0 0.8 k"), resources(row.extGState), kBlendWidth, kBlendHeight);
  const std::string mode = row.name;
  const int cmy = mode == "Difference" || mode == "Exclusion" ? 255 : 0;
  EXPECT_EQ(pixel(kDeviceCMYK, 4, 50, 50), (std::vector<int>{cmy, cmy, cmy, 255 - row.grey}));
}

// Colours that differ by component, against poppler's pdftoppm and
// mutool (within a level or two of rounding), each where it follows the
// formulas.
TEST_P(BlendModeTest, RGBAgreesWithPopplerAndMutool) {
  const BlendRow& row = GetParam();
  loadContent(content("0.6 0.2 1 rg", "0.2 0.8 0.4 rg"), resources(row.extGState), kBlendWidth, kBlendHeight);
  const std::vector<int> ours = pixel(kDeviceRGB, 3, 50, 50);
  ASSERT_EQ(ours.size(), 3u);
  int compared = 0;
  for (const char* tool : {"pdftoppm", "mutool"}) {
    const bool poppler = std::string(tool) == "pdftoppm";
    if (row.oracles == (poppler ? kMutoolOnly : kPopplerOnly) || !folvo::test::programAvailable(tool)) continue;
    SCOPED_TRACE(tool);
    const folvo::test::Picture theirs = poppler ? this->poppler(72, false) : mupdf(72, false);
    ASSERT_GT(theirs.width, 50) << theirs.error;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ours[k], theirs.at(50, 50, k), 2) << "component " << k;
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "neither pdftoppm nor mutool is installed";
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendModeTest, testing::ValuesIn(kBlendRows),
                         [](const testing::TestParamInfo<BlendRow>& info) { return std::string(info.param.name); });

// One bit a pixel: white over white in Difference leaves black.
TEST_F(PaintBlendTest, OneBitPixelsBlendAsBlackAndWhite) {
  loadContent(content("1 g", "1 g"), resources("/BM /Difference"), kBlendWidth, kBlendHeight);
  RenderRequest r = request("out.raw", kRenderFormatRaw, kDeviceMono);
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  std::vector<uint8_t> rows = folvo::test::readBytesOf(file("out.raw"));
  const std::size_t stride = kBlendWidth / 8;
  ASSERT_GE(rows.size(), stride * kBlendHeight);
  EXPECT_EQ(rows[50 * stride + 50 / 8], 0x00);
  EXPECT_EQ(rows[50 * stride + 150 / 8], 0xFF);
}

}  // namespace
