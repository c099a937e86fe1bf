// Sampled functions: samples of every depth, interpolation over one, two and
// three inputs, Encode and Decode, clipping, short streams and damaged
// dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/functions/math_func.h"
#include "math_func_helpers.h"

namespace {

using folvo::test::FunctionTest;

// Samples packed big-endian at `bits` bits each, the last byte padded with zeros.
std::string pack(const std::vector<uint32_t>& values, int bits) {
  // Rounds up to whole bytes: three 12-bit samples are 36 bits, and (36 + 7) / 8 gives 5 bytes.
  // Starting from zeros lets the loop set only the one bits.
  std::string bytes((values.size() * static_cast<std::size_t>(bits) + 7) / 8, '\0');
  std::size_t bit = 0;
  for (uint32_t value : values) {
    // Takes the highest bit of a sample first, while `bit` runs on across samples without
    // realigning to a byte. The second 12-bit sample thus starts at bit 12, which is byte 1 with
    // mask 0x08.
    for (int b = bits - 1; b >= 0; --b, ++bit)
      if ((value >> b) & 1) bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | (0x80 >> (bit % 8)));
  }
  return bytes;
}

// The depths that the two sweeps below run through; 0, 3 and 64 appear among the damaged
// dictionaries as refused.
constexpr int kDepths[] = {1, 2, 4, 8, 12, 16, 24, 32};

// One evaluation. The number of expected outputs is also the number requested from the function.
struct Point {
  std::vector<float> inputs;
  std::vector<double> outputs;
};

class SampledFunctionTest : public FunctionTest {
 protected:
  // Loads once and evaluates the points in turn on the same function. A failure is labelled with
  // the dictionary and the first input only, so points that share it look alike in the log.
  void expectPoints(const std::string& dictText, const std::string& data, const std::vector<Point>& points) {
    MathFunc function;
    ASSERT_EQ(loadStream(dictText, data, &function), 0) << dictText << ": " << trvGetErrorMsg();
    for (const Point& point : points)
      expectNear(eval(&function, point.inputs, static_cast<int>(point.outputs.size())), point.outputs,
                 dictText + " at " + std::to_string(point.inputs[0]));
  }

  // `rest` supplies the other dictionary entries. The depth is not checked here, which lets the
  // damaged cases ask for impossible ones.
  static std::string dictionary(int bits, const char* rest) {
    return "<< /FunctionType 0 /BitsPerSample " + std::to_string(bits) + " " + rest + " >>";
  }
};

TEST_F(SampledFunctionTest, EightBitRampGoesThroughItsMiddle) {
  // The explicit length of 2 is needed because the data begins with a zero byte, where a plain
  // string literal would end. The input 0.5 lies halfway between samples 0 and 255, so 127.5 / 255
  // gives 0.5.
  expectPoints(dictionary(8, "/Domain [0 1] /Range [0 1] /Decode [0 1] /Size [2]"), std::string("\x00\xFF", 2),
               {{{0.0f}, {0.0}}, {{0.5f}, {0.5}}, {{1.0f}, {1.0}}});
}

TEST_F(SampledFunctionTest, HandPackedSamplesOfEachDepth) {
  struct Case {
    int bits;
    const char* rest;
    std::string data;
    std::vector<Point> points;
  };
  // The byte A0 is 1010 0000 in binary, so its one-bit samples are 1, 0, 1; 1B splits into 0, 1,
  // 2, 3 and 1F into 1 and 15. The 12-bit samples cross byte borders: 12 34 56 78 90 reads as
  // 0x123, 0x456, 0x789 and four bits of padding. Input 0.25 falls halfway between the first two,
  // (291 + 1110) / 2 = 700.5. From two bits up, Decode spans the full sample range, so raw sample
  // values come out. With a Size of 1 the input makes no difference.
  const std::vector<Case> cases = {
      {1, "/Domain [0 1] /Range [0 1] /Size [3]", "\xA0", {{{0.0f}, {1}}, {{0.25f}, {0.5}}, {{0.5f}, {0}}, {{1.0f}, {1}}}},
      {2, "/Domain [0 3] /Range [0 3] /Decode [0 3] /Size [4]", "\x1B", {{{1.0f}, {1}}, {{2.5f}, {2.5}}, {{3.0f}, {3}}}},
      {4, "/Domain [0 1] /Range [0 15] /Decode [0 15] /Size [2]", "\x1F", {{{0.0f}, {1}}, {{1.0f}, {15}}}},
      {12, "/Domain [0 1] /Range [0 4095] /Decode [0 4095] /Size [3]", std::string("\x12\x34\x56\x78\x90", 5),
       {{{0.0f}, {0x123}}, {{0.25f}, {700.5}}, {{0.5f}, {0x456}}, {{1.0f}, {0x789}}}},
      {16, "/Domain [0 1] /Range [0 65535] /Decode [0 65535] /Size [2]", "\x01\x02\xFF\xFE",
       {{{0.0f}, {258}}, {{1.0f}, {65534}}}},
      {24, "/Domain [0 1] /Range [0 16777215] /Decode [0 16777215] /Size [1]", std::string("\x01\x00\x00", 3),
       {{{0.5f}, {65536}}}},
      {32, "/Domain [0 1] /Range [0 4294967295.0] /Decode [0 4294967295.0] /Size [1]", std::string("\x80\x00\x00\x00", 4),
       {{{0.5f}, {2147483648.0}}}},
  };
  for (const Case& row : cases) expectPoints(dictionary(row.bits, row.rest), row.data, row.points);
}

// Samples 0, the largest value and a third of it at each depth: the values
// between grid points are the weighted means of their neighbours.
TEST_F(SampledFunctionTest, OneInputAtEveryDepth) {
  for (int bits : kDepths) {
    // The shift is done in 64 bits because a depth of 32 would overflow a 32-bit one.
    double top = static_cast<double>((uint64_t{1} << bits) - 1);
    auto third = static_cast<uint32_t>(top / 3);
    // Uses the truncated integer, not an ideal third. At 8 bits it is 85 / 255, exactly a third,
    // but at one bit 1 / 3 truncates to 0 and the expected share is 0 as well.
    double thirdShare = third / top;
    // Three samples over a Domain of 0 to 1 put the grid points at 0, 0.5 and 1, so 0.25 and 0.75
    // are midpoints and expect plain means of their two neighbours.
    expectPoints(dictionary(bits, "/Domain [0 1] /Range [0 1] /Size [3]"),
                 pack({0, static_cast<uint32_t>(top), third}, bits),
                 {{{0.0f}, {0.0}},
                  {{0.25f}, {0.5}},
                  {{0.5f}, {1.0}},
                  {{0.75f}, {(1.0 + thirdShare) / 2}},
                  {{1.0f}, {thirdShare}}});
  }
}

// Corners (0,0) 0, (1,0) the largest value, (0,1) a third, (1,1) half of it.
TEST_F(SampledFunctionTest, TwoInputsInterpolateBilinearlyAtEveryDepth) {
  for (int bits : kDepths) {
    double top = static_cast<double>((uint64_t{1} << bits) - 1);
    auto third = static_cast<uint32_t>(top / 3);
    // Truncated like the third: 127 at 8 bits, so f11 is 127 / 255, slightly under a half.
    auto half = static_cast<uint32_t>(top / 2);
    double f10 = 1.0, f01 = third / top, f11 = half / top;
    // The term for corner (0,0) is left out because its sample is 0. At 8 bits the centre comes to
    // (1 + 0.3333 + 0.4980) / 4, about 0.458.
    auto bilinear = [&](double x, double y) { return x * (1 - y) * f10 + (1 - x) * y * f01 + x * y * f11; };
    // The packing order matters: the first input varies fastest, so the second sample belongs to
    // (1,0) and the third to (0,1). Swapping them would exchange f10 and f01.
    expectPoints(dictionary(bits, "/Domain [0 1 0 1] /Range [0 1] /Size [2 2]"),
                 pack({0, static_cast<uint32_t>(top), third, half}, bits),
                 {{{0.0f, 0.0f}, {0.0}},
                  {{1.0f, 0.0f}, {f10}},
                  {{0.0f, 1.0f}, {f01}},
                  {{1.0f, 1.0f}, {f11}},
                  {{0.5f, 0.5f}, {bilinear(0.5, 0.5)}},
                  {{0.25f, 0.75f}, {bilinear(0.25, 0.75)}}});
  }
}

// At (1.5, 0.5) the first grid gives 150 in the lower row and 200 in the upper, hence 175. In the
// cube, the sample number is x + 2y + 4z, so (1, 0, 1) is sample 5 with value 50, and (0.5, 1, 1)
// lies between 60 and 70. With two outputs the samples alternate between them: the first grid
// point holds 0 and 255, the second 255 and 0. Along a dimension with one sample point the input
// has no effect, so only the second input blends 10 and 20 into 15.
TEST_F(SampledFunctionTest, GridsOfSeveralInputsAndOutputs) {
  // 3 × 2 grid, first input fastest: row y=0 is 0 100 200, row y=1 is 50 150 250.
  expectPoints(dictionary(8, "/Domain [0 2 0 1] /Range [0 255] /Decode [0 255] /Size [3 2]"),
               std::string("\x00\x64\xC8\x32\x96\xFA", 6),
               {{{2.0f, 0.0f}, {200}},
                {{0.0f, 1.0f}, {50}},
                {{1.5f, 0.0f}, {150}},
                {{1.5f, 0.5f}, {175}},
                {{0.25f, 0.75f}, {0.75 * 0.25 * 0 + 0.25 * 0.25 * 100 + 0.75 * 0.75 * 50 + 0.25 * 0.75 * 150}}});
  // Corner samples 0, 10, ... 70 over a cube: the centre is their mean.
  expectPoints(dictionary(8, "/Domain [0 1 0 1 0 1] /Range [0 255] /Decode [0 255] /Size [2 2 2]"),
               std::string("\x00\x0A\x14\x1E\x28\x32\x3C\x46", 8),
               {{{0.5f, 0.5f, 0.5f}, {35}}, {{1.0f, 0.0f, 1.0f}, {50}}, {{0.5f, 1.0f, 1.0f}, {65}}});
  // Two outputs at each grid point.
  expectPoints(dictionary(8, "/Domain [0 1] /Range [0 255 0 255] /Decode [0 255 0 255] /Size [2]"),
               std::string("\x00\xFF\xFF\x00", 4), {{{0.25f}, {63.75, 191.25}}});
  // A dimension of one sample point.
  expectPoints(dictionary(8, "/Domain [0 1 0 1] /Range [0 255] /Decode [0 255] /Size [1 2]"), "\x0A\x14",
               {{{0.7f, 0.5f}, {15}}});
}

TEST_F(SampledFunctionTest, EncodeDecodeAndClipping) {
  const std::string ramp("\x00\xFF", 2);
  // The reversed Encode sends 0.25 to grid position 0.75, so the ramp is read backwards.
  expectPoints(dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2] /Encode [1 0]"), ramp,
               {{{0.0f}, {1.0}}, {{0.25f}, {0.75}}});
  // Encode stretches the input to -1 through 2, beyond the two samples. Input 0 lands on -1 and is
  // held at the first sample, input 1 lands on 2 and is held at the last, and 0.5 still falls in
  // the middle.
  expectPoints(dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2] /Encode [-1 2]"), ramp,
               {{{0.0f}, {0.0}}, {{0.5f}, {0.5}}, {{1.0f}, {1.0}}});
  // Here the samples are read in order and their values are turned round: 0.25 is decoded as 1 -
  // 0.25.
  expectPoints(dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2] /Decode [1 0]"), ramp, {{{0.25f}, {0.75}}});
  expectPoints(dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2]"), ramp, {{{-1.0f}, {0.0}}, {{2.0f}, {1.0}}});
  // Decode doubles the values, so 0.75 becomes 1.5 and is then cut to 1 by the Range, while 0.25
  // gives an unclipped 0.5.
  expectPoints(dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2] /Decode [0 2]"), ramp,
               {{{0.25f}, {0.5}}, {{0.75f}, {1.0}}});
  // A Domain shorter than 0.0001 sends every input to the Encode start.
  expectPoints(dictionary(8, "/Domain [0.5 0.50001] /Range [0 1] /Size [2] /Encode [1 0]"), ramp,
               {{{0.5f}, {1.0}}, {{0.50001f}, {1.0}}});
}

TEST_F(SampledFunctionTest, AShortStreamLeavesZeroSamples) {
  // One byte is given for four samples. The Domain of 0 to 3 matches the grid positions, so 0.5 is
  // the mean of the real sample 1 and a missing one that counts as 0.
  expectPoints(dictionary(8, "/Domain [0 3] /Range [0 1] /Size [4]"), "\xFF",
               {{{0.0f}, {1.0}}, {{0.5f}, {0.5}}, {{3.0f}, {0.0}}});
  // Even a stream without a single byte loads, and its samples read as zero.
  expectPoints(dictionary(16, "/Domain [0 1 0 1] /Range [0 1] /Size [2 2]"), "",
               {{{0.0f, 1.0f}, {0.0}}});
}

TEST_F(SampledFunctionTest, TwoInputsNeedTwoInputs) {
  MathFunc function;
  // The sample values are of no account: the evaluation is refused on its input count.
  ASSERT_EQ(loadStream(dictionary(8, "/Domain [0 1 0 1] /Range [0 1] /Size [2 2]"), "\x00\x01\x02\x03", &function),
            0);
  float input = 0.5f, output = 0.0f;
  EXPECT_EQ(fpMathFuncEval(&function, &input, &output, 1, 1), kErrInvalidArgument);
  EXPECT_STREQ(trvGetErrorMsg(), "Function needs 2 inputs, got 1");
}

TEST_F(SampledFunctionTest, DamagedDictionariesFailClearly) {
  // `function` holds the text of the dictionary, as a std::string because the rows are put
  // together by dictionary().
  struct Case {
    std::string function;
    int code;
    const char* message;
  };
  // The size rows guard the arithmetic as well as the limit. 65536 × 65536 is 2^32, which would
  // wrap to 0 in 32 bits and look tiny; four sizes of 2147483647 pass 2^64 too. The expected
  // answer is the limit error in both cases. 3000000000.0 is a valid real number but larger than
  // the greatest Size allowed. /Size needs one number per input, /Encode two per input and /Decode
  // two per output.
  const std::vector<Case> cases = {
      {dictionary(3, "/Domain [0 1] /Range [0 1] /Size [2]"), kErrUnexpectedFormat, "type0 function bits per sample"},
      {dictionary(0, "/Domain [0 1] /Range [0 1] /Size [2]"), kErrUnexpectedFormat, "type0 function bits per sample"},
      {dictionary(64, "/Domain [0 1] /Range [0 1] /Size [2]"), kErrUnexpectedFormat, "type0 function bits per sample"},
      {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] >>", kErrMissingKey,
       "/BitsPerSample Missing from dictionary"},
      {dictionary(8, "/Domain [0 1] /Size [2]"), kErrMissingKey, "/Range Missing from dictionary"},
      {dictionary(8, "/Domain [0 1] /Range [0 1]"), kErrMissingKey, "/Size Missing from dictionary"},
      {dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2 2]"), kErrOutOfRange, "/Size must hold 1 numbers"},
      {dictionary(8, "/Domain [0 1] /Range [0 1] /Size [0]"), kErrOutOfRange,
       "/Size values must be from 1 to 2147483647"},
      {dictionary(8, "/Domain [0 1] /Range [0 1] /Size [-3]"), kErrOutOfRange,
       "/Size values must be from 1 to 2147483647"},
      {dictionary(8, "/Domain [0 1] /Range [0 1] /Size [3000000000.0]"), kErrOutOfRange,
       "/Size values must be from 1 to 2147483647"},
      {dictionary(8, "/Domain [0 1] /Range [0 1] /Size [/a]"), kErrTypeCheck, "/Size must hold numbers"},
      {dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2] /Encode [0 1 2 3]"), kErrOutOfRange,
       "/Encode must hold 2 numbers"},
      {dictionary(8, "/Domain [0 1] /Range [0 1] /Size [2] /Decode [0 1 0 1]"), kErrOutOfRange,
       "/Decode must hold 2 numbers"},
      {dictionary(8, "/Domain [0 1 0 1] /Range [0 1] /Size [65536 65536]"), kErrLimitCheck,
       "Function samples exceed 67108864 bytes"},
      {dictionary(32, "/Domain [0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Size [2147483647 2147483647 2147483647 "
                      "2147483647]"),
       kErrLimitCheck, "Function samples exceed 67108864 bytes"},
  };
  for (const Case& row : cases) {
    MathFunc function;
    // The stream data plays no part in these rows, which must fail on their dictionary.
    EXPECT_EQ(loadStream(row.function, "\x00", &function), row.code) << row.function;
    EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.function;
  }
}

}  // namespace
