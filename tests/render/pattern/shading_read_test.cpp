// Reading shadings: a shading's function objects are read once per page
// parse, however many `sh` name the shading (a sampled function decodes its
// samples each time it is read). Memory is counted in the bytes the
// toolkit's allocator hands out.
#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "render_test_support.h"
#include "support/alloc_budget.h"
#include "support/encode_helpers.h"

namespace {

using folvo::test::AllocationBudget;
using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;

TEST_F(RenderTest, AShadingsFunctionsAreReadOncePerPage) {
  // A sampled function of 65,536 samples of three 16-bit outputs (384 KB),
  // from red to blue.
  constexpr int kSamples = 65536;
  std::string samples;
  for (int i = 0; i < kSamples; ++i) {
    const int blue = i, red = kSamples - 1 - i;
    for (int value : {red, 0, blue}) {
      samples += static_cast<char>(value >> 8);
      samples += static_cast<char>(value & 0xFF);
    }
  }
  addStream(5, "<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [65536] /BitsPerSample 16"
               " /Filter /FlateDecode >>",
            folvo::test::deflate(samples));
  std::string content;
  for (int i = 0; i < 200; ++i)
    content += "q " + std::to_string(i % 20 * 10) + " " + std::to_string(i / 20 * 10) + " 10 10 re W n /Sh1 sh Q ";
  loadContent(content,
              "<< /Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function 5 0 R"
              " /Extend [true true] >> >> >>",
              200, 100);
  RenderRequest r = request("shaded.png");
  AllocationBudget measure(int64_t{1} << 30);
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  EXPECT_LT(measure.used(), std::size_t{24} << 20);
  const Picture picture = readPng(file("shaded.png"));
  EXPECT_GT(picture.at(2, 50, 0), 200);    // red at the start
  EXPECT_GT(picture.at(197, 50, 2), 200);  // blue at the end
}

}  // namespace
