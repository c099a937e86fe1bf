#include "core/filters/jbig2_decoder_internal.h"

#include <gtest/gtest.h>

#include "core/filters/image_limits.h"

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

int decodeJBIG2(const std::vector<uint8_t>& data, const std::vector<uint8_t>& globals, FPJBIG2Bitmap* bitmap,
                uint64_t budget = kMaxImageBytes) {
  return fpJBIG2DecodePage(data.data(), data.size(), globals.empty() ? nullptr : globals.data(), globals.size(),
                           bitmap, budget);
}

// The number of pixels (padding excluded) where the bitmap, whose 0 is black,
// disagrees with the PBM rows, whose 1 is black.
long mismatches(const FPJBIG2Bitmap& bitmap, const folvo::test::Pnm& pbm) {
  std::size_t rowBytes = (bitmap.width + 7) / 8;
  long count = 0;
  for (uint32_t y = 0; y < bitmap.height; ++y)
    for (uint32_t x = 0; x < bitmap.width; ++x) {
      std::size_t at = y * rowBytes + x / 8;
      int mask = 0x80 >> (x % 8);
      bool black = !(bitmap.bits[at] & mask);
      bool expectedBlack = pbm.bits[at] & mask;
      count += black != expectedBlack;
    }
  return count;
}

}  // namespace

// Pages with and without global segments, against a reference decoder's
// bitmaps; the feed's polarity is 0 for black, and padding bits are white.
TEST(Jbig2Decoder, MatchesReferenceBitmaps) {
  struct Case {
    const char* data;
    const char* globals;
    const char* expected;
  };
  const Case cases[] = {
      {"symbol.jb2", nullptr, "symbol.pbm"},
      {"p32.jb2", "p32_globals.jb2", "p32.pbm"},
      {"halftone.jb2", nullptr, "halftone.pbm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    folvo::test::Pnm expected = readPnm(fixture(std::string("codecs/") + c.expected));
    ASSERT_GT(expected.width, 0);
    FPJBIG2Bitmap bitmap;
    const std::vector<uint8_t> globals = c.globals ? codecFixtureBytes(c.globals) : std::vector<uint8_t>();
    ASSERT_EQ(decodeJBIG2(codecFixtureBytes(c.data), globals, &bitmap), 0) << trvGetErrorMsg();
    EXPECT_EQ(bitmap.width, static_cast<uint32_t>(expected.width));
    EXPECT_EQ(bitmap.height, static_cast<uint32_t>(expected.height));
    ASSERT_EQ(bitmap.size, expected.bits.size());
    EXPECT_EQ(mismatches(bitmap, expected), 0);
    std::size_t rowBytes = (bitmap.width + 7) / 8;
    uint8_t padding = static_cast<uint8_t>(0xFF >> (bitmap.width % 8));
    for (uint32_t y = 0; y < bitmap.height; ++y)
      ASSERT_EQ(bitmap.bits[y * rowBytes + rowBytes - 1] & padding, padding) << "row " << y;
    fpJBIG2BitmapFree(&bitmap);
    EXPECT_EQ(bitmap.bits, nullptr);
  }
}

TEST(Jbig2Decoder, GarbageFailsWithoutPage) {
  for (const std::vector<uint8_t>& data : {std::vector<uint8_t>{}, std::vector<uint8_t>(64, 0xA5)}) {
    FPJBIG2Bitmap bitmap;
    EXPECT_EQ(decodeJBIG2(data, {}, &bitmap), kErrInvalidImage);
    EXPECT_EQ(std::string(trvGetErrorMsg()).rfind("JBIG2 decoder: ", 0), 0u) << trvGetErrorMsg();
    EXPECT_EQ(bitmap.bits, nullptr);
  }
}

// Cut inside a segment, the data fails (the library itself would wait for the
// rest and give a partial page without complaint); the part that was decoded
// is still delivered at full size. Cut between segments, it is a valid page.
TEST(Jbig2Decoder, TruncatedDataFailsButKeepsThePage) {
  std::vector<uint8_t> whole = codecFixtureBytes("symbol.jb2");
  ASSERT_EQ(whole.size(), 372u);
  for (std::size_t keep = 0; keep <= whole.size(); ++keep) {
    SCOPED_TRACE("cut at " + std::to_string(keep));
    FPJBIG2Bitmap bitmap;
    int code = decodeJBIG2(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(keep)), {}, &bitmap);
    // The page information segment takes the first 30 bytes.
    EXPECT_EQ(bitmap.bits != nullptr, keep >= 30);
    if (bitmap.bits) {
      EXPECT_EQ(bitmap.width, 399u);
      EXPECT_EQ(bitmap.height, 400u);
    }
    bool boundary = keep == 30 || keep == 317 || keep == whole.size();
    if (boundary) {
      EXPECT_EQ(code, 0) << trvGetErrorMsg();
    } else {
      EXPECT_EQ(code, kErrInvalidImage);
    }
    fpJBIG2BitmapFree(&bitmap);
  }
}

// A page information segment claiming 100000 x 100000 pixels (1.25 GB) is
// refused by the decoder's memory budget at once.
TEST(Jbig2Decoder, GiantPageIsRefused) {
  const std::vector<uint8_t> pageInfo = {
      0, 0, 0, 0,        // segment number
      0x30,              // page information
      0,                 // no referred-to segments
      1,                 // page 1
      0, 0, 0, 19,       // data length
      0, 1, 0x86, 0xA0,  // width 100000
      0, 1, 0x86, 0xA0,  // height 100000
      0, 0, 0, 0, 0, 0, 0, 0,  // resolution
      0,                 // flags
      0, 0,              // striping
  };
  FPJBIG2Bitmap bitmap;
  EXPECT_EQ(decodeJBIG2(pageInfo, {}, &bitmap), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Image too large (JBIG2 decoder over 1073741824 bytes)");
  EXPECT_EQ(bitmap.bits, nullptr);
}

// A page larger than the memory its image may take is refused before it is
// decoded; the budget follows what the image's reader can use.
TEST(Jbig2Decoder, APageLargerThanItsImageStopsAtTheImagesBudget) {
  std::vector<uint8_t> data = codecFixtureBytes("symbol.jb2");
  FPJBIG2Bitmap bitmap;
  ASSERT_EQ(decodeJBIG2(data, {}, &bitmap), 0) << trvGetErrorMsg();
  const uint64_t pageBytes = bitmap.size;
  fpJBIG2BitmapFree(&bitmap);
  EXPECT_EQ(decodeJBIG2(data, {}, &bitmap, pageBytes / 2), kErrLimitCheck);
  fpJBIG2BitmapFree(&bitmap);
  EXPECT_EQ(fpImageWorkBudget(0, 3), kMaxImageBytes);
  EXPECT_EQ(fpImageWorkBudget(1000, 3), 3000u + (1u << 20));
  EXPECT_EQ(fpImageWorkBudget(kMaxImageBytes / 2, 3), kMaxImageBytes);
}
