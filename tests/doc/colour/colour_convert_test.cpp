#include "doc/colour/colour_convert.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "colour_test_support.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

using ByteConversion = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t);

Bytes convert(ByteConversion conversion, const Bytes& in, std::size_t outSize) {
  Bytes out(outSize, 0xEE);
  conversion(out.data(), in.data(), in.size());
  return out;
}

// The Lab conversions for D50 Lab, the byte Lab of the transforms.
void labD50toRGB(std::uint8_t* out, const std::uint8_t* in, std::size_t len) { convertLabtoRGB(out, in, len, nullptr); }
void labD50toCMYK(std::uint8_t* out, const std::uint8_t* in, std::size_t len) {
  convertLABtoCMYK(out, in, len, nullptr);
}

// Expected values come from Little CMS's own calculator, in floating point,
// perceptual intent, the CMYK profile being Debian's Ghostscript default_cmyk.icc:
//   printf '255 0 0\n' | transicc -t0 -n -i'*sRGB' -o'*Lab'
//   printf '50.196 20 -30\n' | transicc -t0 -n -s -i'*Lab' -o'*sRGB'
//   printf '255 0 0\n' | transicc -t0 -n -i'*sRGB' -o default_cmyk.icc
//   printf '20 40 0 9.804\n' | transicc -t0 -n -s -i default_cmyk.icc -o'*sRGB'
// turned into bytes by hand: Lab L x 2.55, a + 128, b + 128; CMYK percent x 2.55
// (and input bytes x 100 / 255). The 8-bit transforms may differ by rounding.
constexpr int kTolerance = 2;

struct ReferenceRow {
  Bytes in, expected;
};

void checkAgainstReference(ByteConversion conversion, const std::vector<ReferenceRow>& rows) {
  for (const ReferenceRow& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.in));
    EXPECT_BYTES_NEAR(convert(conversion, row.in, row.expected.size()), row.expected, kTolerance);
  }
}

TEST_F(ColourTest, RgbAndLabMatchLittleCmsWithBuiltInProfiles) {
  ASSERT_EQ(fpColourSetUp(nullptr, nullptr), 0);
  checkAgainstReference(convertRGBtoLab, {
                                             {{255, 0, 0}, {138, 209, 198}},     // 54.29 80.81 69.89
                                             {{0, 128, 255}, {137, 137, 55}},    // 53.53 8.66 -72.56
                                             {{200, 150, 50}, {167, 141, 185}},  // 65.68 12.55 57.14
                                             {{30, 200, 90}, {181, 68, 170}},    // 71.09 -59.67 42.33
                                             {{255, 255, 255}, {255, 128, 128}},
                                             {{0, 0, 0}, {0, 128, 128}},
                                         });
  checkAgainstReference(labD50toRGB, {
                                             {{128, 148, 98}, {133, 109, 171}},   // L 50.196 a 20 b -30
                                             {{200, 100, 170}, {161, 208, 112}},  // L 78.431 a -28 b 42
                                             {{64, 160, 128}, {101, 36, 61}},     // L 25.098 a 32 b 0
                                             {{230, 118, 148}, {219, 232, 188}},  // L 90.196 a -10 b 20
                                         });
}

// Lab is relative to its space's white point. Expected values by hand
// arithmetic, in doubles: Lab to XYZ under the white, Bradford-adapted to D65
// where the white is another, the sRGB matrix and curve. The D50 rows are
// transicc's answers above; the first D65 row is poppler's for that colour.
TEST_F(ColourTest, LabConvertsRelativeToItsWhitePoint) {
  ASSERT_EQ(fpColourSetUp(nullptr, nullptr), 0);
  const float d65[3] = {0.9505f, 1, 1.089f}, d50[3] = {0.9642f, 1, 0.8249f};
  const struct {
    const float* white;
    Bytes lab, rgb;
  } rows[] = {
      {d65, {180, 128, 90}, {122, 176, 241}},   // L 70.6 a 0 b -38
      {d65, {255, 128, 128}, {255, 255, 255}},  // the white stays white
      {d65, {0, 128, 128}, {0, 0, 0}},          {d65, {128, 148, 98}, {127, 110, 171}},
      {d65, {200, 100, 170}, {168, 207, 114}},  {d65, {64, 160, 128}, {102, 36, 61}},
      {d65, {230, 118, 148}, {223, 231, 188}},  {d50, {180, 128, 90}, {137, 175, 242}},
      {d50, {255, 128, 128}, {255, 255, 255}},  {d50, {128, 148, 98}, {133, 109, 171}},
      {d50, {200, 100, 170}, {161, 208, 112}},  {nullptr, {180, 128, 90}, {137, 175, 242}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.lab) + (row.white == d65 ? " D65" : row.white ? " D50" : " none"));
    Bytes rgb(3);
    convertLabtoRGB(rgb.data(), row.lab.data(), 3, row.white);
    EXPECT_BYTES_NEAR(rgb, row.rgb, kTolerance);
    float r, g, b;
    fpColourLabToRGB(&r, &g, &b, row.lab[0] / 255.0f + 1e-4f, (row.lab[1] + 1e-2f) / 255.0f,
                     (row.lab[2] + 1e-2f) / 255.0f, row.white);
    EXPECT_BYTES_NEAR((Bytes{static_cast<std::uint8_t>(r * 255 + 0.5f), static_cast<std::uint8_t>(g * 255 + 0.5f),
                             static_cast<std::uint8_t>(b * 255 + 0.5f)}),
                      rgb, 0);
  }
}

// Lab to CMYK adapts the same way: it lands where its RGB answer does.
TEST_F(ColourTest, LabToCmykConvertsRelativeToItsWhitePoint) {
  if (!setUpWithCmykProfile()) GTEST_SKIP() << "no CMYK profile on this machine";
  const float d65[3] = {0.9505f, 1, 1.089f};
  for (const Bytes& lab : {Bytes{180, 128, 90}, Bytes{255, 128, 128}, Bytes{200, 100, 170}}) {
    SCOPED_TRACE(::testing::PrintToString(lab));
    Bytes cmyk(4), rgb(3), viaRgb(4);
    convertLABtoCMYK(cmyk.data(), lab.data(), 3, d65);
    convertLabtoRGB(rgb.data(), lab.data(), 3, d65);
    convertRGBtoCMYK(viaRgb.data(), rgb.data(), 3);
    EXPECT_BYTES_NEAR(cmyk, viaRgb, 4);
  }
}

TEST_F(ColourTest, CmykMatchesLittleCmsWithInstalledProfile) {
  if (!setUpWithCmykProfile()) GTEST_SKIP() << "no CMYK profile on this machine";
  checkAgainstReference(convertRGBtoCMYK, {
                                              {{255, 0, 0}, {0, 255, 255, 0}},
                                              {{0, 0, 255}, {236, 204, 0, 0}},         // 92.37 79.82 0 0
                                              {{128, 128, 128}, {134, 115, 115, 25}},  // 52.53 45.19 45.21 9.61
                                              {{255, 255, 255}, {0, 0, 0, 0}},
                                              {{0, 0, 0}, {190, 173, 167, 230}},  // 74.61 67.99 65.34 90.05
                                              {{30, 200, 90}, {190, 0, 239, 0}},  // 74.35 0 93.80 0
                                          });
  checkAgainstReference(convertCMYKtoRGB, {
                                              {{0, 0, 0, 255}, {44, 41, 42}},
                                              {{255, 0, 0, 0}, {0, 175, 239}},
                                              {{0, 255, 255, 0}, {237, 39, 45}},
                                              {{51, 102, 0, 25}, {183, 148, 186}},
                                              {{0, 0, 0, 0}, {255, 255, 255}},
                                          });
}

// Lab and CMYK meet only through the CMYK profile; the round trip through both
// directions lands near the RGB conversions' answers.
TEST_F(ColourTest, LabAndCmykAgreeWithTheRgbPaths) {
  if (!setUpWithCmykProfile()) GTEST_SKIP() << "no CMYK profile on this machine";
  for (const Bytes& rgb : {Bytes{255, 0, 0}, Bytes{0, 128, 255}, Bytes{200, 150, 50}}) {
    SCOPED_TRACE(::testing::PrintToString(rgb));
    Bytes lab = convert(convertRGBtoLab, rgb, 3);
    EXPECT_BYTES_NEAR(convert(labD50toCMYK, lab, 4), convert(convertRGBtoCMYK, rgb, 4), 4);
    Bytes cmyk = convert(convertRGBtoCMYK, rgb, 4);
    EXPECT_BYTES_NEAR(convert(convertCMYKtoLAB, cmyk, 3),
                      convert(convertRGBtoLab, convert(convertCMYKtoRGB, cmyk, 3), 3), 3);
  }
}

struct Conversion {
  const char* name;
  ByteConversion convert;
  int inSize, outSize;
  bool hasFormula;
};

const Conversion kConversions[] = {
    {"convertRGBtoLab", convertRGBtoLab, 3, 3, false},   {"convertCMYKtoRGB", convertCMYKtoRGB, 4, 3, true},
    {"convertCMYKtoLAB", convertCMYKtoLAB, 4, 3, false}, {"convertLABtoCMYK", labD50toCMYK, 3, 4, false},
    {"convertLabtoRGB", labD50toRGB, 3, 3, true},    {"convertRGBtoCMYK", convertRGBtoCMYK, 3, 4, true},
};

// Pixels of every kind of colour, enough of them that an in-place conversion
// that wrote ahead of its reading would show.
Bytes samplePixels(int pixelSize, int pixels) {
  Bytes in(pixelSize * pixels);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 37 + i / 5);
  return in;
}

// In place, every conversion gives what it gives into a separate buffer, with
// the converters (when given) and with the formulas.
void checkInPlaceMatchesSeparate(bool withConverters) {
  constexpr int kPixels = 64;
  for (const Conversion& c : kConversions) {
    if (!withConverters && !c.hasFormula) continue;
    SCOPED_TRACE(c.name);
    Bytes in = samplePixels(c.inSize, kPixels);
    Bytes separate = convert(c.convert, in, c.outSize * kPixels);
    Bytes inPlace = in;
    inPlace.resize(std::max(c.inSize, c.outSize) * kPixels);
    c.convert(inPlace.data(), inPlace.data(), in.size());
    inPlace.resize(c.outSize * kPixels);
    EXPECT_EQ(inPlace, separate);
  }
}

TEST_F(ColourTest, InPlaceMatchesSeparateOutputWithFormulas) { checkInPlaceMatchesSeparate(false); }

TEST_F(ColourTest, InPlaceMatchesSeparateOutputWithProfiles) {
  if (!setUpWithCmykProfile()) GTEST_SKIP() << "no CMYK profile on this machine";
  checkInPlaceMatchesSeparate(true);
}

// When the copy for in-place use cannot be made, nothing is converted and the
// out-of-memory error names the conversion.
TEST_F(ColourTest, InPlaceCopyFailureLeavesBufferAndNamesConversion) {
  bool withConverters = setUpWithCmykProfile();
  for (const Conversion& c : kConversions) {
    if (!withConverters && !c.hasFormula) continue;
    SCOPED_TRACE(c.name);
    Bytes buffer = samplePixels(std::max(c.inSize, c.outSize), 4);
    Bytes before = buffer;
    trvClearError();
    trvSetAllocationLimit(0);
    c.convert(buffer.data(), buffer.data(), 4 * c.inSize);
    trvSetAllocationLimit(-1);
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(trvGetError(), kErrOutOfMemory);
    EXPECT_STREQ(trvGetErrorMsg(), c.name);
  }
}

// Without converters the conversions that have no formula leave their output
// alone and, in place, do not even copy (so no allocation can fail).
TEST_F(ColourTest, WithoutConvertersTransformOnlyConversionsDoNothing) {
  for (const Conversion& c : kConversions) {
    if (c.hasFormula) continue;
    SCOPED_TRACE(c.name);
    Bytes in = samplePixels(c.inSize, 3);
    EXPECT_EQ(convert(c.convert, in, c.outSize * 3), Bytes(c.outSize * 3, 0xEE));
    trvSetAllocationLimit(0);
    Bytes buffer = samplePixels(std::max(c.inSize, c.outSize), 3);
    Bytes before = buffer;
    c.convert(buffer.data(), buffer.data(), 3 * c.inSize);
    trvSetAllocationLimit(-1);
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(trvGetError(), 0);
  }
}

TEST_F(ColourTest, PartPixelsAreIgnored) {
  // Seven bytes of RGB are two pixels; eleven of CMYK are two.
  Bytes rgbOut = convert(convertRGBtoCMYK, {255, 0, 0, 0, 0, 0, 9}, 12);
  EXPECT_EQ(rgbOut, (Bytes{0, 255, 255, 0, 0, 0, 0, 255, 0xEE, 0xEE, 0xEE, 0xEE}));
  Bytes cmykOut = convert(convertCMYKtoRGB, {0, 0, 0, 0, 0, 0, 0, 255, 1, 2, 3}, 9);
  EXPECT_EQ(cmykOut, (Bytes{255, 255, 255, 0, 0, 0, 0xEE, 0xEE, 0xEE}));
}

// Profiles that tests write into their scratch folder `dir`.
std::string saveProfile(cmsHPROFILE profile, const std::filesystem::path& dir, const std::string& name) {
  std::string path = (dir / (name + ".icc")).string();
  EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str())) << name;
  cmsCloseProfile(profile);
  return path;
}

std::string grayProfile(const std::filesystem::path& dir) {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
  cmsFreeToneCurve(gamma);
  return saveProfile(profile, dir, "gray");
}

std::string srgbProfile(const std::filesystem::path& dir) { return saveProfile(cmsCreate_sRGBProfile(), dir, "srgb"); }

// A CMYK output profile that can only be written to: it holds the Lab-to-CMYK
// table and no CMYK-to-Lab table.
std::string writeOnlyCmykProfile(const std::filesystem::path& dir) {
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 2.1);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsPipeline* table = cmsPipelineAlloc(nullptr, 3, 4);
  cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 4, nullptr));
  cmsWriteTag(profile, cmsSigBToA0Tag, table);
  cmsPipelineFree(table);
  return saveProfile(profile, dir, "write-only-cmyk");
}

std::string notAProfile(const std::filesystem::path& dir) {
  std::string path = (dir / "text.icc").string();
  std::ofstream(path) << "this is not an ICC profile\n";
  return path;
}

// After a failed set-up no converter is left: the transform-only conversions
// do nothing and the others use their formulas.
void expectNoConverters() {
  EXPECT_EQ(convert(convertRGBtoLab, {255, 0, 0}, 3), Bytes(3, 0xEE));
  EXPECT_EQ(convert(convertCMYKtoRGB, {0, 0, 0, 255}, 3), (Bytes{0, 0, 0}));
}

TEST_F(ColourTest, SetUpFailuresReportAndKeepNothing) {
  std::filesystem::path dir = scratchDir("colour-setup");
  struct Row {
    const char* what;
    std::string rgb;
    bool builtInRgb;
    std::string cmyk;
    int result, code;
    const char* message;
  } rows[] = {
      {"missing rgb file", "/nonexistent/rgb.icc", false, "", 5, 5, "Could not open the rgb colour profile"},
      {"empty rgb path", "", false, "", 5, 5, "Could not open the rgb colour profile"},
      {"rgb file not a profile", notAProfile(dir), false, "", 5, 5, "Could not open the rgb colour profile"},
      {"missing cmyk file", "", true, "/nonexistent/cmyk.icc", 5, 5, "Could not open the cmyk colour profile"},
      {"cmyk path holds an rgb profile", "", true, srgbProfile(dir), 16, 16,
       "Could not create the rgb to cmyk transform"},
      {"cmyk profile without its input table", "", true, writeOnlyCmykProfile(dir), 16, 16,
       "Could not create the cmyk to rgb transform"},
      {"rgb path holds a gray profile", grayProfile(dir), false, "", 16, 16,
       "Could not create the lab to rgb transform"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A working set-up first, so the failure must also free what existed.
    ASSERT_EQ(fpColourSetUp(nullptr, nullptr), 0);
    trvClearError();
    EXPECT_EQ(fpColourSetUp(row.builtInRgb ? nullptr : row.rgb.c_str(), row.cmyk.c_str()), row.result);
    EXPECT_EQ(trvGetError(), row.code);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
    expectNoConverters();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ColourTest, EmptyOrNullCmykPathMakesNoCmykTransforms) {
  for (const char* cmyk : {static_cast<const char*>(nullptr), ""}) {
    ASSERT_EQ(fpColourSetUp(nullptr, cmyk), 0);
    EXPECT_EQ(convert(convertCMYKtoLAB, {0, 0, 0, 255}, 3), Bytes(3, 0xEE));
    EXPECT_EQ(convert(convertCMYKtoRGB, {100, 0, 0, 200}, 3), (Bytes{0, 55, 55}));
    EXPECT_NE(convert(convertRGBtoLab, {0, 0, 0}, 3), Bytes(3, 0xEE));
  }
}

TEST_F(ColourTest, RgbProfileFromFileIsUsed) {
  std::filesystem::path dir = scratchDir("colour-rgb-file");
  EXPECT_EQ(fpColourSetUp(srgbProfile(dir).c_str(), nullptr), 0);
  EXPECT_BYTES_NEAR(convert(convertRGBtoLab, {255, 0, 0}, 3), (Bytes{138, 209, 198}), kTolerance);
  std::filesystem::remove_all(dir);
}

TEST_F(ColourTest, FreeingReturnsToFormulas) {
  if (!setUpWithCmykProfile()) GTEST_SKIP() << "no CMYK profile on this machine";
  EXPECT_BYTES_NEAR(convert(convertCMYKtoRGB, {0, 0, 0, 255}, 3), (Bytes{44, 41, 42}), kTolerance);
  freeColourConverters();
  EXPECT_EQ(convert(convertCMYKtoRGB, {0, 0, 0, 255}, 3), (Bytes{0, 0, 0}));
  EXPECT_EQ(convert(convertRGBtoCMYK, {255, 0, 0}, 4), (Bytes{0, 255, 255, 0}));
  freeColourConverters();  // freeing twice is harmless
}

// The CMYK-to-RGB transform made ahead on a thread of its own gives the
// pixels of the one the converters make at first use: taken once, by the
// first set-up of the same profiles after it; a later set-up makes its own.
TEST_F(ColourTest, TransformMadeAheadGivesTheSamePixels) {
  const std::string path = cmykProfilePath();
  if (path.empty()) GTEST_SKIP() << "no CMYK profile on this machine";
  Bytes cmyk;
  for (int c = 0; c < 256; c += 15)
    for (int m = 0; m < 256; m += 15)
      for (int y = 0; y < 256; y += 15)
        for (int k = 0; k < 256; k += 15) cmyk.insert(cmyk.end(), {std::uint8_t(c), std::uint8_t(m), std::uint8_t(y), std::uint8_t(k)});
  const std::size_t rgbSize = cmyk.size() / 4 * 3;
  ASSERT_EQ(fpColourSetUp(nullptr, path.c_str()), 0);
  const Bytes own = convert(convertCMYKtoRGB, cmyk, rgbSize);
  reset();
  fpColourMakeAhead(nullptr, path.c_str());
  for (int setUp = 0; setUp < 2; ++setUp) {
    ASSERT_EQ(fpColourSetUp(nullptr, path.c_str()), 0);
    EXPECT_EQ(convert(convertCMYKtoRGB, cmyk, rgbSize), own) << setUp;
  }
  // One made for other profiles is left to them.
  fpColourMakeAhead("/nonexistent/rgb.icc", path.c_str());
  ASSERT_EQ(fpColourSetUp(nullptr, path.c_str()), 0);
  EXPECT_EQ(convert(convertCMYKtoRGB, cmyk, rgbSize), own);
}

// The float conversions go through the same transforms on truncated bytes.
TEST_F(ColourTest, FloatConversionsUseTransformsOnTruncatedBytes) {
  if (!setUpWithCmykProfile()) GTEST_SKIP() << "no CMYK profile on this machine";
  const float rgbIn[3] = {1.0f, 0.5f, 0.2f};  // bytes 255, 127, 51
  float cmyk[4];
  fpColourRGBToCMYKf(cmyk, rgbIn);
  Bytes cmykBytes = convert(convertRGBtoCMYK, {255, 127, 51}, 4);
  for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(cmyk[c], cmykBytes[c] / 255.0f) << c;

  const float cmykIn[4] = {0.2f, 0.4f, 0.0f, 0.1f};  // bytes 51, 102, 0, 25
  float rgb[3];
  fpColourCMYKToRGBf(rgb, cmykIn);
  Bytes rgbBytes = convert(convertCMYKtoRGB, {51, 102, 0, 25}, 3);
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(rgb[c], rgbBytes[c] / 255.0f) << c;

  float r, g, b;
  fpColourLabToRGB(&r, &g, &b, 0.5f, 0.5f, 0.5f, nullptr);  // bytes 127, 127, 127
  Bytes labRgb = convert(labD50toRGB, {127, 127, 127}, 3);
  EXPECT_FLOAT_EQ(r, labRgb[0] / 255.0f);
  EXPECT_FLOAT_EQ(g, labRgb[1] / 255.0f);
  EXPECT_FLOAT_EQ(b, labRgb[2] / 255.0f);
}

TEST_F(ColourTest, FloatFormulasWithoutConverters) {
  struct Row {
    float rgb[3];
    float cmyk[4];
  } rows[] = {
      {{1, 0, 0}, {0, 1, 1, 0}},
      {{0, 0, 0}, {0, 0, 0, 1}},
      {{1, 1, 1}, {0, 0, 0, 0}},
      {{0.25f, 0.5f, 0.75f}, {0.5f, 0.25f, 0, 0.25f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.rgb));
    float cmyk[4];
    fpColourRGBToCMYKf(cmyk, row.rgb);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(cmyk[c], row.cmyk[c]) << c;
    float rgb[3];
    fpColourCMYKToRGBf(rgb, row.cmyk);
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(rgb[c], row.rgb[c]) << c;
  }
  // Ink beyond full coverage still gives black, never a negative component.
  const float heavy[4] = {0.8f, 0.1f, 0, 0.5f};
  float rgb[3];
  fpColourCMYKToRGBf(rgb, heavy);
  EXPECT_FLOAT_EQ(rgb[0], 0);
  EXPECT_FLOAT_EQ(rgb[1], 0.4f);
  EXPECT_FLOAT_EQ(rgb[2], 0.5f);
}

TEST_F(ColourTest, ByteFormulasWithoutConverters) {
  struct Row {
    Bytes cmyk, rgb;
  } toRgb[] = {
      {{0, 0, 0, 255}, {0, 0, 0}},
      {{100, 0, 0, 200}, {0, 55, 55}},
      {{0, 0, 0, 0}, {255, 255, 255}},
      {{10, 20, 30, 40}, {205, 195, 185}},
  };
  for (const Row& row : toRgb) EXPECT_EQ(convert(convertCMYKtoRGB, row.cmyk, 3), row.rgb);
  struct {
    Bytes rgb, cmyk;
  } toCmyk[] = {
      {{255, 0, 0}, {0, 255, 255, 0}},
      {{0, 0, 0}, {0, 0, 0, 255}},
      {{255, 255, 255}, {0, 0, 0, 0}},
      {{205, 195, 185}, {0, 10, 20, 50}},
  };
  for (const auto& row : toCmyk) EXPECT_EQ(convert(convertRGBtoCMYK, row.rgb, 4), row.cmyk);
}

}  // namespace
}  // namespace folvo::test
