#include "core/filters/jbig2_decoder_internal.h"

#include <gtest/gtest.h>

#include "core/filters/image_limits.h"
#include "core/filters/jbig2_segments_internal.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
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

void putBigEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A segment of page 1 that refers to no other segment.
std::vector<uint8_t> segment(uint32_t number, uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes;
  putBigEndian(bytes, number, 4);
  bytes.insert(bytes.end(), {type, 0, 1});
  putBigEndian(bytes, static_cast<uint32_t>(data.size()), 4);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

constexpr uint32_t kOpenHeight = 0xFFFFFFFF;

std::vector<uint8_t> pageInformation(uint32_t width, uint32_t height, uint16_t striping = 0) {
  std::vector<uint8_t> data;
  putBigEndian(data, width, 4);
  putBigEndian(data, height, 4);
  data.insert(data.end(), 9, 0);  // resolution, flags
  putBigEndian(data, striping, 2);
  return segment(0, 48, data);
}

std::vector<uint8_t> endOfStripe(uint32_t number, uint32_t lastRow) {
  std::vector<uint8_t> data;
  putBigEndian(data, lastRow, 4);
  return segment(number, 50, data);
}

// An immediate generic region of `width` x `height` at the page's corner
// whose arithmetic data is a few zero bytes: the library decodes every
// pixel of it whatever the data holds.
std::vector<uint8_t> genericRegion(uint32_t number, uint32_t width, uint32_t height) {
  std::vector<uint8_t> data;
  putBigEndian(data, width, 4);
  putBigEndian(data, height, 4);
  data.insert(data.end(), 9, 0);  // x, y, combination operator, template 0
  data.insert(data.end(), {3, 0xFF, 0xFD, 0xFF, 2, 0xFE, 0xFE, 0xFE, 0, 0, 0, 0});
  return segment(number, 38, data);
}

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> bytes;
  for (const std::vector<uint8_t>& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// symbol.jb2 with its page's height left open, ended by a stripe at its
// last row instead.
std::vector<uint8_t> openSymbolPage() {
  std::vector<uint8_t> data = codecFixtureBytes("symbol.jb2");
  std::vector<uint8_t> open = pageInformation(399, kOpenHeight, 0x8000 | 400);
  std::copy(open.begin(), open.end(), data.begin());
  return joined({data, endOfStripe(2, 399)});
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
  FPJBIG2Bitmap bitmap;
  EXPECT_EQ(decodeJBIG2(pageInformation(100000, 100000), {}, &bitmap), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Image too large (JBIG2 decoder over 335544320 bytes)");
  EXPECT_EQ(bitmap.bits, nullptr);
}

// A page and a region of 40000 x 40000 pixels over a few bytes of data: the
// page fits what one image may take, the region drawn on it does not, so
// the decoder stops before it fills 1.6 billion pixels (the best part of a
// minute and a gigabyte when the whole-image budget was a gigabyte). The
// decoder's work counts the bytes it takes.
TEST(Jbig2Decoder, ALyingRegionStopsWithinTheWholeImageBudget) {
  FPJBIG2Bitmap bitmap;
  const uint64_t before = trvWorkDone();
  EXPECT_EQ(decodeJBIG2(joined({pageInformation(40000, 40000), genericRegion(1, 40000, 40000)}), {}, &bitmap),
            kErrLimitCheck);
  EXPECT_LE(trvWorkDone() - before, kMaxWholeImageBytes);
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

// The page a stream declares, as its segment headers tell before decoding:
// rows of whole bytes; an open height reaches as far as its stripes and
// regions can.
TEST(Jbig2Segments, DeclaredPageBytes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    uint64_t bytes;
  };
  const Case cases[] = {
      {"known height", codecFixtureBytes("symbol.jb2"), 50 * 400},
      // One stripe ended at row 399 and room for a stripe of 400 rows more.
      {"open height", openSymbolPage(), 50 * 800},
      {"open height, a region below the stripes",
       joined({pageInformation(16, kOpenHeight, 0x8000 | 8), endOfStripe(1, 7), genericRegion(2, 16, 100)}),
       2 * (8 + 100)},
      {"open height, no stripe ended", pageInformation(16, kOpenHeight, 0x8000 | 8), 2 * 8},
      {"open height past the tallest page", joined({pageInformation(16, kOpenHeight, 0x8000 | 8), endOfStripe(1, 0xFFFFFFFE)}),
       2 * uint64_t{0xFFFFFFFF}},
      {"widest and tallest page", pageInformation(0xFFFFFFFF, 0xFFFFFFFE), (uint64_t{1} << 29) * 0xFFFFFFFE},
      {"no page information", genericRegion(1, 16, 16), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fpJBIG2DeclaredPageBytes(c.data.data(), c.data.size()), c.bytes) << c.name;
}

// A region far larger than its page (112 million pixels for a page of 1848)
// is refused before the library fills it, with the rest of the page still
// delivered; the budget follows the page whatever the caller allows.
TEST(Jbig2Decoder, RegionFarBeyondItsPageIsRefused) {
  const std::vector<uint8_t> region = genericRegion(1, 8000000, 14);
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    uint64_t pageBytes;  // the budget: three times these, a megabyte and twice the data
    bool page;
  };
  const Case cases[] = {
      {"page of 132 x 14", joined({pageInformation(132, 14), region}), 17 * 14, true},
      {"open page", joined({pageInformation(132, kOpenHeight, 0x8000 | 14), region, endOfStripe(2, 13)}), 17 * 28,
       true},
      {"no page", region, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FPJBIG2Bitmap bitmap;
    EXPECT_EQ(decodeJBIG2(c.data, {}, &bitmap), kErrLimitCheck);
    const uint64_t budget = 3 * c.pageBytes + (1u << 20) + 2 * c.data.size();
    EXPECT_EQ(trvGetErrorMsg(), "Image too large (JBIG2 decoder over " + std::to_string(budget) + " bytes)");
    EXPECT_EQ(bitmap.bits != nullptr, c.page);
    if (bitmap.bits) {
      EXPECT_EQ(bitmap.width, 132u);
    }
    fpJBIG2BitmapFree(&bitmap);
  }
}

// A page whose height is left open and given by its last stripe decodes as
// the same page with its height declared.
TEST(Jbig2Decoder, OpenHeightPageMatchesDeclaredOne) {
  FPJBIG2Bitmap declared, open;
  ASSERT_EQ(decodeJBIG2(codecFixtureBytes("symbol.jb2"), {}, &declared), 0) << trvGetErrorMsg();
  ASSERT_EQ(decodeJBIG2(openSymbolPage(), {}, &open), 0) << trvGetErrorMsg();
  EXPECT_EQ(open.width, declared.width);
  EXPECT_EQ(open.height, declared.height);
  ASSERT_EQ(open.size, declared.size);
  EXPECT_EQ(std::memcmp(open.bits, declared.bits, open.size), 0);
  fpJBIG2BitmapFree(&declared);
  fpJBIG2BitmapFree(&open);
}
