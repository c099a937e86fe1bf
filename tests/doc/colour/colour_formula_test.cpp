#include "doc/colour/colour_formula.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "colour_test_support.h"

namespace folvo::test {
namespace {

TEST(ColourFormula, GrayOf) {
  struct Row {
    int count;
    float comps[4];
    float gray;
  } rows[] = {
      {3, {1, 1, 1}, 1},          {3, {0.5f, 0.5f, 0.5f}, 0.5f}, {3, {1, 0, 0}, 0.3f},
      {3, {1, 1, 1.5f}, 1},                                                             // at most 1
      {4, {0, 0, 0, 0.5f}, 0.5f}, {4, {0, 1, 0, 0}, 0.41f},      {4, {1, 1, 1, 1}, 0},  // never below 0
      {1, {0.25f}, 0.25f},        {2, {0.75f, 0.1f}, 0.75f},
  };
  for (const Row& row : rows) EXPECT_NEAR(fpColourGrayOf(row.count, row.comps), row.gray, 1e-6) << row.count;
}

TEST(ColourFormula, Min3AndSplitRGB) {
  EXPECT_EQ(fpMin3(1, 2, 3), 1);
  EXPECT_EQ(fpMin3(2, 1, 3), 1);
  EXPECT_EQ(fpMin3(3, 2, 1), 1);
  EXPECT_EQ(fpMin3(-0.5f, 0, 0.5f), -0.5f);

  std::uint8_t r, g, b;
  fpSplitRGB(0x123456, &r, &g, &b);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
  fpSplitRGB(0xFF00FF00u, &r, &g, &b);  // the top byte is not part of the colour
  EXPECT_EQ(r, 0x00);
  EXPECT_EQ(g, 0xFF);
  EXPECT_EQ(b, 0x00);
}

TEST(ColourFormula, LabInverseFBothBranches) {
  struct Row {
    float t, expected;
  } rows[] = {
      {1, 1},
      {0.5f, 0.125f},
      {6.0f / 29, 0.0088564517f},  // the cube at the joint
      {0.2f, 0.0079708f},          // linear just below it, continuous with the cube
      {4.0f / 29, 0},
      {0, -0.017712903f},
  };
  for (const Row& row : rows) EXPECT_NEAR(fpLabInverseF(row.t), row.expected, 1e-6) << row.t;
}

TEST(ColourFormula, XYZToRGBBytesClampsAndRounds) {
  struct Row {
    float x, y, z;
    std::uint8_t rgb[3];
  } rows[] = {
      {0.9505f, 1, 1.089f, {255, 255, 255}},  // D65 white
      {0, 0, 0, {0, 0, 0}},
      {0.9505f * 0.4f, 0.4f, 1.089f * 0.4f, {102, 102, 102}},  // rounded, not truncated: 101.99 + 0.5
      {2, 2, 2, {255, 255, 255}},
      {-1, -1, -1, {0, 0, 0}},
      {0.4124f, 0.2126f, 0.0193f, {255, 0, 0}},
  };
  for (const Row& row : rows) {
    std::uint8_t r, g, b;
    fpXYZToRGBBytes(row.x, row.y, row.z, &r, &g, &b);
    EXPECT_EQ(r, row.rgb[0]) << row.x << " " << row.y << " " << row.z;
    EXPECT_EQ(g, row.rgb[1]) << row.x << " " << row.y << " " << row.z;
    EXPECT_EQ(b, row.rgb[2]) << row.x << " " << row.y << " " << row.z;
  }
}

// Expected bytes computed independently in double precision from the formula:
// t = ((100 L + 16) / 116)^0.6, the inverse companding on t + 0.0013 a* and
// t - 0.00325 b*, the D65 white and the linear sRGB matrix.
TEST_F(ColourTest, LabFormulaWithoutConverters) {
  struct Row {
    Bytes lab, rgb;
  } rows[] = {
      {{255, 128, 128}, {255, 255, 255}}, {{0, 128, 128}, {7, 7, 7}},  // the power lifts black
      {{128, 148, 98}, {102, 85, 144}},   {{200, 100, 170}, {150, 192, 95}}, {{64, 160, 128}, {70, 30, 40}},
      {{10, 255, 0}, {28, 0, 130}},       {{0, 0, 255}, {0, 13, 0}},  // both linear branches, one below zero
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.lab));
    Bytes out(3);
    convertLabtoRGB(out.data(), row.lab.data(), 3, nullptr);
    EXPECT_BYTES_NEAR(out, row.rgb, 1);
    // The float form agrees with the byte form.
    float r, g, b;
    fpColourLabToRGB(&r, &g, &b, row.lab[0] / 255.0f, row.lab[1] / 255.0f, row.lab[2] / 255.0f, nullptr);
    EXPECT_NEAR(r * 255, out[0], 0.5f);
    EXPECT_NEAR(g * 255, out[1], 0.5f);
    EXPECT_NEAR(b * 255, out[2], 0.5f);
  }
}

TEST(ColourFormula, LabBytesToXYZ) {
  float x, y, z;
  fpLabBytesToXYZ(255, 128, 128, &x, &y, &z);
  EXPECT_NEAR(x, 0.9505f, 1e-5);
  EXPECT_NEAR(y, 1, 1e-5);
  EXPECT_NEAR(z, 1.089f, 1e-5);
  fpLabBytesToXYZ(0, 0, 255, &x, &y, &z);
  EXPECT_NEAR(x, 3.8592e-05f, 1e-6);
  EXPECT_NEAR(y, 0.0282743f, 1e-6);
  EXPECT_NEAR(z, -0.0344073f, 1e-6);
}

// Hostile components (out of range, NaN) give colours in range, never a wild byte.
TEST_F(ColourTest, LabToRGBOutOfRangeInputsStayInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inputs[][3] = {{-5, 0.5f, 0.5f}, {nan, nan, nan}, {3, -2, 7}};
  for (bool withTransform : {false, true}) {
    if (withTransform) {
      ASSERT_EQ(fpColourSetUp(nullptr, nullptr), 0);
    }
    for (const auto& in : inputs) {
      float rgb[3];
      fpColourLabToRGB(&rgb[0], &rgb[1], &rgb[2], in[0], in[1], in[2], nullptr);
      for (float c : rgb) {
        EXPECT_GE(c, 0) << withTransform;
        EXPECT_LE(c, 1) << withTransform;
      }
    }
  }
}

}  // namespace
}  // namespace folvo::test
