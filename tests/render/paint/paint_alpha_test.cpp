// Transparency from the ExtGState: constant alpha on every device, soft
// masks (luminosity and alpha groups, the backdrop colour, /None) and mask
// groups that cannot be drawn. Pages of 200 x 100 points rendered at a
// pixel a point as raw band rows, read back pixel by pixel.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "picture_readers.h"
#include "render_test_support.h"

namespace {

using folvo::test::RenderTest;

constexpr int kWidth = 200, kHeight = 100;

class PaintAlphaTest : public RenderTest {
 protected:
  // The page drawn on `device` into raw rows, in bands of `budgetKB`.
  std::vector<uint8_t> draw(int device, int budgetKB = 20000) {
    RenderRequest r = request("out.raw", kRenderFormatRaw, device);
    r.memoryBudget = budgetKB;
    EXPECT_EQ(render(r), 0) << trvGetErrorMsg();
    return folvo::test::readBytesOf(file("out.raw"));
  }

  // The first sample of the pixel (x, y) (y from the top) of raw rows of
  // `bits` a pixel; a one-bit pixel as 0 or 255.
  static int sample(const std::vector<uint8_t>& rows, int bits, int x, int y) {
    const std::size_t stride = (std::size_t{kWidth} * bits + 7) / 8;
    if (rows.size() < stride * kHeight) return -1;
    if (bits == 1) return (rows[y * stride + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    return rows[y * stride + x * (bits / 8)];
  }
};

// White painted with alpha over a black rectangle (left half) and over the
// white page (right half).
struct AlphaRow {
  const char* name;
  int device;
  int bits;
  const char* alpha;
  int overBlack;  // first sample of the blend over black
  int overWhite;
};

void PrintTo(const AlphaRow& row, std::ostream* out) { *out << row.name; }

const AlphaRow kAlphaRows[] = {
    {"GreyQuarter", kDeviceGrey, 8, "0.25", 64, 255},
    {"GreyHalf", kDeviceGrey, 8, "0.5", 128, 255},
    {"RGBThreeQuarters", kDeviceRGB, 24, "0.75", 191, 255},
    // CMYK holds ink: white over black (K 255) leaves K at (1 - alpha) x 255.
    {"CMYKQuarter", kDeviceCMYK, 32, "0.25", 0, 0},
    // One bit a pixel: the paint shows where its alpha reaches a half.
    {"MonoQuarter", kDeviceMono, 1, "0.25", 0, 255},
    {"MonoThreeQuarters", kDeviceMono, 1, "0.75", 255, 255},
    {"Opaque", kDeviceGrey, 8, "1", 255, 255},
    {"Invisible", kDeviceGrey, 8, "0", 0, 255},
};

class ConstantAlphaTest : public PaintAlphaTest, public testing::WithParamInterface<AlphaRow> {};

TEST_P(ConstantAlphaTest, FillBlendsWithTheBlackBelow) {
  const AlphaRow& row = GetParam();
  loadContent("0 g 0 0 100 100 re f /A gs 1 g 0 0 200 100 re f", std::string("<< /ExtGState << /A << /ca ") +
                                                                     row.alpha + " >> >> >>",
              kWidth, kHeight);
  const int bits = row.bits;
  for (int budget : {20000, 4}) {
    SCOPED_TRACE("bands of " + std::to_string(budget) + " KB");
    std::vector<uint8_t> rows = draw(row.device, budget);
    if (row.device == kDeviceCMYK) {
      // The fourth sample (K) carries the blend.
      const std::size_t stride = std::size_t{kWidth} * 4;
      ASSERT_GE(rows.size(), stride * kHeight);
      EXPECT_EQ(rows[50 * stride + 50 * 4 + 3], 191);
      EXPECT_EQ(rows[50 * stride + 150 * 4 + 3], 0);
      continue;
    }
    EXPECT_EQ(sample(rows, bits, 50, 50), row.overBlack);
    EXPECT_EQ(sample(rows, bits, 150, 50), row.overWhite);
    EXPECT_EQ(sample(rows, bits, 50, 99), row.overBlack);  // rows of every band
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, ConstantAlphaTest, testing::ValuesIn(kAlphaRows),
                         [](const testing::TestParamInfo<AlphaRow>& info) { return std::string(info.param.name); });

// A stroke whose joins and caps overlap is blended once: the stroke alpha
// /CA, not the fill's, and no darker where the pen passes twice.
TEST_F(PaintAlphaTest, StrokeIsBlendedOnceWhereItOverlapsItself) {
  loadContent("/A gs 0 G 20 w 1 j 20 50 m 180 50 l 100 90 l 100 10 l S",
              "<< /ExtGState << /A << /CA 0.5 /ca 0.1 >> >> >>", kWidth, kHeight);
  std::vector<uint8_t> rows = draw(kDeviceGrey);
  EXPECT_EQ(sample(rows, 8, 60, 50), 128);   // one pass
  EXPECT_EQ(sample(rows, 8, 100, 50), 128);  // where the polyline crosses itself
  EXPECT_EQ(sample(rows, 8, 10, 10), 255);
}

// A shading blends as one paint with the alpha of its fill, evenly over
// the black below, however its colours are made.
TEST_F(PaintAlphaTest, ShadingsBlendAsOnePaint) {
  const std::string white = "/Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [1] /N 1 >> /Extend [true true]";
  for (const char* shading : {"/ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] ",
                              "/ShadingType 3 /ColorSpace /DeviceGray /Coords [150 50 0 150 50 40] "}) {
    SCOPED_TRACE(shading);
    loadContent("0 g 0 0 200 100 re f /A gs /Sh sh",
                "<< /ExtGState << /A << /ca 0.5 >> >> /Shading << /Sh << " + std::string(shading) + white +
                    " >> >> >>",
                kWidth, kHeight);
    std::vector<uint8_t> rows = draw(kDeviceGrey);
    for (int y : {5, 50})
      for (int x = 0; x < kWidth; x += 5) ASSERT_EQ(sample(rows, 8, x, y), 128) << x << ", " << y;
  }
}

// Constant alpha applies to text fills as well.
TEST_F(PaintAlphaTest, TextFillTakesTheFillAlpha) {
  loadContent("/A gs BT /F 90 Tf 10 15 Td (\\267) Tj ET",
              "<< /ExtGState << /A << /ca 0.5 >> >> /Font << /F << /Type /Font /Subtype /Type1 /BaseFont "
              "/Helvetica /Encoding /WinAnsiEncoding >> >> >>",
              kWidth, kHeight);
  std::vector<uint8_t> rows = draw(kDeviceGrey);
  int darkest = 255;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) darkest = std::min(darkest, sample(rows, 8, x, y));
  EXPECT_GE(darkest, 126);  // the bullet's inside, half black
  EXPECT_LE(darkest, 129);
}

struct MaskRow {
  const char* name;
  const char* mask;       // the /SMask entry
  const char* group;      // the mask group's content
  int left, right;        // the black fill's samples at x 50 and 150
};

void PrintTo(const MaskRow& row, std::ostream* out) { *out << row.name; }

const MaskRow kMaskRows[] = {
    // The group's white left half lets the paint through, its black backdrop keeps it out.
    {"LuminosityLimitsPaintToTheMasksShape", "<< /S /Luminosity /G 5 0 R >>", "1 g 0 0 100 100 re f", 0, 255},
    {"LuminosityOfGrey", "<< /S /Luminosity /G 5 0 R >>", "0.5 g 0 0 100 100 re f", 127, 255},
    // A white backdrop lets the paint through where the group paints nothing.
    {"BackdropColour", "<< /S /Luminosity /G 5 0 R /BC [1] >>", "0 g 0 0 100 100 re f", 255, 0},
    {"TransferFunctionInverts",
     "<< /S /Luminosity /G 5 0 R /TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>",
     "1 g 0 0 100 100 re f", 255, 0},
    // An alpha mask: where the group paints at all, whatever its colour.
    {"AlphaOfTheGroup", "<< /S /Alpha /G 5 0 R >>", "1 g 100 0 100 100 re f", 255, 0},
    {"None", "/None", "1 g 0 0 100 100 re f", 0, 0},
};

class SoftMaskTest : public PaintAlphaTest, public testing::WithParamInterface<MaskRow> {};

TEST_P(SoftMaskTest, BlackFillOverWhitePage) {
  const MaskRow& row = GetParam();
  addStream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Group << /S /Transparency /CS /DeviceGray >> >>",
            row.group);
  loadContent("/M gs 0 g 0 0 200 100 re f",
              std::string("<< /ExtGState << /M << /SMask ") + row.mask + " >> >> >>", kWidth, kHeight);
  for (int budget : {20000, 4}) {
    SCOPED_TRACE("bands of " + std::to_string(budget) + " KB");
    std::vector<uint8_t> rows = draw(kDeviceGrey, budget);
    EXPECT_NEAR(sample(rows, 8, 50, 50), row.left, 1);
    EXPECT_NEAR(sample(rows, 8, 150, 50), row.right, 1);
    EXPECT_NEAR(sample(rows, 8, 50, 99), row.left, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Masks, SoftMaskTest, testing::ValuesIn(kMaskRows),
                         [](const testing::TestParamInfo<MaskRow>& info) { return std::string(info.param.name); });

// The mask group is placed with the CTM in force at the gs that set the
// mask, not the CTM of the paint it masks: its white left half lets the
// black paint through on the page's left half only.
struct MaskSpaceRow {
  const char* name;
  const char* content;
  int left, right;  // the darkest sample of each half of the page
};

void PrintTo(const MaskSpaceRow& row, std::ostream* out) { *out << row.name; }

const MaskSpaceRow kMaskSpaces[] = {
    {"ShiftedAfterTheGs", "/M gs 1 0 0 1 100 0 cm 0 g -100 0 200 100 re f", 0, 255},
    // The group's white half stretched over the page.
    {"ScaledBeforeTheGs", "2 0 0 1 0 0 cm /M gs 0.5 0 0 1 0 0 cm 0 g 0 0 200 100 re f", 0, 0},
    {"TextAfterTheGs", "1 0 0 1 100 0 cm /M gs 1 0 0 1 -100 0 cm BT /F 100 Tf 10 20 Td (H) Tj 100 0 Td (H) Tj ET",
     255, 0},
    // Applied again after the cm: placed anew.
    {"GsAgainAfterTheCm", "/M gs 1 0 0 1 100 0 cm /M gs 0 g -100 0 200 100 re f", 255, 0},
};

class SoftMaskSpaceTest : public PaintAlphaTest, public testing::WithParamInterface<MaskSpaceRow> {};

TEST_P(SoftMaskSpaceTest, GroupPlacedWhereTheGsSaid) {
  const MaskSpaceRow& row = GetParam();
  addStream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] >>", "1 g 0 0 100 100 re f");
  loadContent(row.content,
              "<< /ExtGState << /M << /SMask << /S /Luminosity /G 5 0 R >> >> >> /Font << /F << /Type /Font "
              "/Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>",
              kWidth, kHeight);
  std::vector<uint8_t> rows = draw(kDeviceGrey);
  int darkest[2] = {255, 255};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) darkest[x / 100] = std::min(darkest[x / 100], sample(rows, 8, x, y));
  EXPECT_NEAR(darkest[0], row.left, 1);
  EXPECT_NEAR(darkest[1], row.right, 1);
}

INSTANTIATE_TEST_SUITE_P(Spaces, SoftMaskSpaceTest, testing::ValuesIn(kMaskSpaces),
                         [](const testing::TestParamInfo<MaskSpaceRow>& info) { return std::string(info.param.name); });

// A later ExtGState with /SMask /None ends the mask.
TEST_F(PaintAlphaTest, SMaskNoneClearsTheMask) {
  addStream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] >>", "1 g 0 0 100 100 re f");
  loadContent("/M gs 0 g 0 0 200 50 re f /N gs 0 50 200 50 re f",
              "<< /ExtGState << /M << /SMask << /S /Luminosity /G 5 0 R >> >> /N << /SMask /None >> >> >>", kWidth,
              kHeight);
  std::vector<uint8_t> rows = draw(kDeviceGrey);
  EXPECT_EQ(sample(rows, 8, 150, 75), 255);  // masked (lower half of the page)
  EXPECT_EQ(sample(rows, 8, 50, 75), 0);
  EXPECT_EQ(sample(rows, 8, 150, 25), 0);  // after /None
}

// An image's own /SMask: a grey image whose samples are the alpha of the
// image's pixels, stretched over the same square whatever its size.
TEST_F(PaintAlphaTest, ImageSoftMaskGivesEachPixelItsAlpha) {
  addStream(5, "<< /Type /XObject /Subtype /Image /Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
               "/SMask 6 0 R >>",
            std::string(4, '\0'));
  addStream(6, "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
            std::string("\xFF\x80", 2));
  loadContent("q 200 0 0 100 0 0 cm /Im Do Q", "<< /XObject << /Im 5 0 R >> >>", kWidth, kHeight);
  for (int budget : {20000, 4}) {
    SCOPED_TRACE("bands of " + std::to_string(budget) + " KB");
    std::vector<uint8_t> rows = draw(kDeviceGrey, budget);
    EXPECT_EQ(sample(rows, 8, 50, 50), 0);
    EXPECT_NEAR(sample(rows, 8, 150, 50), 127, 1);
    EXPECT_NEAR(sample(rows, 8, 150, 99), 127, 1);
  }
}

// /Mask on an image: colour-key ranges leave the samples within them
// unpainted; a stencil shows the image where its samples are 0.
struct ImageMaskRow {
  const char* name;
  const char* mask;  // the image dictionary's /Mask entry
};

void PrintTo(const ImageMaskRow& row, std::ostream* out) { *out << row.name; }

const ImageMaskRow kImageMasks[] = {
    {"ColourKeyRange", "[120 140]"},
    {"StencilImage", "6 0 R"},
};

class ImageMaskTest : public PaintAlphaTest, public testing::WithParamInterface<ImageMaskRow> {};

TEST_P(ImageMaskTest, RightHalfLeftUnpainted) {
  addStream(5, std::string("<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8 /Mask ") + GetParam().mask + " >>",
            std::string("\x00\x80", 2));
  addStream(6, "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ImageMask true >>", std::string("\x40", 1));
  loadContent("q 200 0 0 100 0 0 cm /Im Do Q", "<< /XObject << /Im 5 0 R >> >>", kWidth, kHeight);
  std::vector<uint8_t> rows = draw(kDeviceGrey);
  EXPECT_EQ(sample(rows, 8, 50, 50), 0);
  EXPECT_EQ(sample(rows, 8, 150, 50), 255);
}

INSTANTIATE_TEST_SUITE_P(Images, ImageMaskTest, testing::ValuesIn(kImageMasks),
                         [](const testing::TestParamInfo<ImageMaskRow>& info) { return std::string(info.param.name); });

// A mask whose group is missing, not a stream, or recurses into itself
// leaves the paint opaque and the page drawn.
struct BrokenMaskRow {
  const char* name;
  const char* mask;
};

void PrintTo(const BrokenMaskRow& row, std::ostream* out) { *out << row.name; }

const BrokenMaskRow kBrokenMasks[] = {
    {"MissingGroup", "<< /S /Luminosity /G 99 0 R >>"},
    {"GroupNotAStream", "<< /S /Luminosity /G << /Foo 1 >> >>"},
    {"NoGroup", "<< /S /Luminosity >>"},
    {"BadTransfer", "<< /S /Luminosity /G 5 0 R /TR << /FunctionType 2 /Domain [0] >> >>"},
};

class BrokenMaskTest : public PaintAlphaTest, public testing::WithParamInterface<BrokenMaskRow> {};

TEST_P(BrokenMaskTest, PaintIsDrawnOpaquely) {
  addStream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] >>", "1 g 0 0 100 100 re f");
  loadContent("/M gs 0 g 0 0 200 100 re f",
              std::string("<< /ExtGState << /M << /SMask ") + GetParam().mask + " >> >> >>", kWidth, kHeight);
  std::vector<uint8_t> rows = draw(kDeviceGrey);
  EXPECT_EQ(sample(rows, 8, 50, 50), 0);
  EXPECT_EQ(sample(rows, 8, 150, 50), 0);
}

INSTANTIATE_TEST_SUITE_P(Masks, BrokenMaskTest, testing::ValuesIn(kBrokenMasks),
                         [](const testing::TestParamInfo<BrokenMaskRow>& info) { return std::string(info.param.name); });

// A mask group that paints under its own soft mask, which names the same
// group: the inner mask is not drawn again, and the render ends.
TEST_F(PaintAlphaTest, MaskInsideItsOwnGroupIsNotDrawnAgain) {
  addStream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Resources 4 0 R >>",
            "/M gs 1 g 0 0 100 100 re f");
  loadContent("/M gs 0 g 0 0 200 100 re f", "<< /ExtGState << /M << /SMask << /S /Luminosity /G 5 0 R >> >> >> >>",
              kWidth, kHeight);
  std::vector<uint8_t> rows = draw(kDeviceGrey);
  EXPECT_EQ(sample(rows, 8, 50, 50), 0);
  EXPECT_EQ(sample(rows, 8, 150, 50), 255);
}

}  // namespace
