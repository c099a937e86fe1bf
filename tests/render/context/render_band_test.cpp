// Bands: their height follows from the memory budget, and how a page is cut
// into bands never changes its pixels.
#include <gtest/gtest.h>

#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "render/context/render_band.h"
#include "render_test_support.h"

namespace {

using folvo::test::readBytesOf;
using folvo::test::RenderTest;

struct StripeRow {
  int bits, width, height;
  int64_t budget;
  int rows, covered, stripes;
};

TEST(RenderBand, StripesFollowTheBudget) {
  const StripeRow rows[] = {
      {24, 100, 50, 1 << 20, 50, 50, 1},   // the whole output fits: one stripe
      {24, 100, 50, 3000, 10, 50, 5},      // an exact multiple: no short stripe
      {24, 100, 50, 3300, 11, 44, 5},      // 4 full stripes and a short one
      {24, 100, 50, 100, 1, 50, 50},       // less than a row: a row a band
      {1, 10, 7, 2, 1, 7, 7},              // one-bit rows of 2 bytes
      {8, 3, 9, 9, 3, 9, 3},
  };
  for (const StripeRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " in " + std::to_string(row.budget));
    RendStruct context = {};
    context.device.bitsPerPixel = static_cast<uint8_t>(row.bits);
    context.outWidth = row.width;
    context.outHeight = row.height;
    context.budget = row.budget;
    renderComputeStripes(&context);
    EXPECT_EQ(context.stripeRows, row.rows);
    EXPECT_EQ(context.fullStripeRows, row.covered);
    EXPECT_EQ(context.stripeCount, row.stripes);
  }
}

// Fills across band boundaries, clips through the clip maps (rectangles
// drawn from their left edge upwards), nested saves and a restore before a
// clip, and a fill run of near-identical greys (skipped on one-bit output).
std::string bandedPage() {
  std::string content =
      "1 0 0 rg 10 10 50 30 re f "
      "q 20 5 m 20 95 l 150 95 l 150 5 l h W n 0 0.6 0.2 rg 0 40 200 20 re f "
      "q 60 0 m 60 100 l 70 100 l 70 0 l h W n 0 0 1 rg 0 0 200 100 re f Q "
      "q Q 30 30 m 30 80 l 180 80 l 180 30 l h W n 0.3 g 0 70 200 30 re f Q "
      "0.2 0.4 0.6 0.1 k 150 0 40 100 re f ";
  for (int i = 0; i < 60; ++i)
    content += std::to_string(0.5 + i * 0.001) + " g " + std::to_string(i * 3) + " 2 3 3 re f ";
  return content;
}

TEST_F(RenderTest, TheBudgetNeverChangesThePixels) {
  loadContent(bandedPage());
  for (int device : {kDeviceRGB, kDeviceRGB32, kDeviceGrey, kDeviceDitheredGrey, kDeviceMono, kDeviceCMYK}) {
    SCOPED_TRACE(device);
    std::vector<uint8_t> reference;
    for (int budget : {20000, 64, 1}) {
      RenderRequest r = request("out.raw", 'c', device);
      r.width = 1600;  // 8 pixels a point: 1600 x 800
      r.height = 800;
      r.memoryBudget = budget;
      ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
      std::vector<uint8_t> pixels = readBytesOf(file("out.raw"));
      if (reference.empty()) {
        reference = pixels;
        int bits = device == kDeviceMono || device == kDeviceDitheredGrey ? 1
                   : device == kDeviceGrey                                ? 8
                   : device == kDeviceRGB                                 ? 24
                                                                          : 32;
        EXPECT_EQ(reference.size(), std::size_t((1600 * bits + 7) / 8) * 800);
      } else {
        EXPECT_TRUE(pixels == reference) << "budget " << budget << " KB";
      }
    }
  }
}

// Memory that cannot hold the bands the budget asks for: the bands are
// halved until they can be had, and the pixels are those of any budget.
TEST_F(RenderTest, BandsTooLargeForMemoryAreHalvedUntilTheyFit) {
  loadContent(bandedPage());
  std::vector<uint8_t> reference;
  for (long long largest : {-1LL, 30000LL, 20000LL}) {
    SCOPED_TRACE(largest);
    RenderRequest r = request("out.raw", 'c', kDeviceGrey);
    r.width = 400;  // 400 x 200 grey pixels: 80,000 bytes in one band
    r.height = 200;
    trvSetAllocationMaxBlock(largest);
    const int rc = render(r);
    trvSetAllocationMaxBlock(-1);
    ASSERT_EQ(rc, 0) << trvGetErrorMsg();
    std::vector<uint8_t> pixels = readBytesOf(file("out.raw"));
    if (reference.empty()) reference = pixels;
    EXPECT_TRUE(pixels == reference);
  }
}

}  // namespace

// Memory that runs short only at the last band, after the full stripes were
// drawn: the rows left are drawn in smaller bands, carrying on from where the
// full stripes ended.
int shrinkBlocksOnce(void*) {
  trvSetAllocationMaxBlock(15000);
  return 0;
}

TEST_F(RenderTest, MemoryRunningShortAtTheLastBandCarriesOn) {
  std::string content;
  for (int i = 0; i < 50; ++i) content += std::to_string(i * 0.02) + " g 0 " + std::to_string(i * 2) + " 200 2 re f ";
  loadContent(content);
  RenderRequest r = request("out.raw", 'c', kDeviceGrey);
  r.width = 400;  // 400 x 200 grey pixels: full stripes of 153 rows in 60 KB,
  r.height = 200;  // then 47 rows (18,800 bytes) that fail and are halved
  r.memoryBudget = 1000;
  ASSERT_EQ(render(r), 0) << trvGetErrorMsg();
  const std::vector<uint8_t> reference = readBytesOf(file("out.raw"));
  ProgBar* bar = trvProgressCreate(1);
  ASSERT_NE(bar, nullptr);
  trvProgressSetCallbacks(bar, nullptr, nullptr, shrinkBlocksOnce, nullptr, nullptr);
  r.memoryBudget = 60;
  r.progress = bar;
  const int rc = render(r);
  trvSetAllocationMaxBlock(-1);
  trvProgressFree(bar);
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  EXPECT_TRUE(readBytesOf(file("out.raw")) == reference);
}
