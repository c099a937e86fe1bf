#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/filters/dct_feed_internal.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/jbig2_feed_internal.h"
#include "core/filters/jpx_feed_internal.h"
#include "core/filters/feed_raii.h"
#include "core/filters/filter_feed_internal.h"
#include "core/filters/image_limits.h"
#include "support/feed_helpers.h"
#include "support/pnm.h"
#include "support/test_paths.h"

using folvo::FeedPtr;
using folvo::test::codecFixtureBytes;
using folvo::test::fixture;
using folvo::test::memFeed;
using folvo::test::readByBlocks;
using folvo::test::readByGetc;
using folvo::test::readPnm;

namespace {

// Everything the feed delivers, by fpFeedGetc (chunk 0) or reads of `chunk` bytes.
std::vector<uint8_t> drain(FPFeed* feed, long chunk) { return chunk ? readByBlocks(feed, chunk) : readByGetc(feed); }

std::vector<uint8_t> asBytes(const folvo::test::Pnm& pnm) { return {pnm.samples.begin(), pnm.samples.end()}; }

// The JPEG fixtures with the reference decoder's pixels.
const std::pair<const char*, const char*> kJpegCases[] = {{"rgb420.jpg", "rgb420.ppm"},
                                                          {"grey_progressive.jpg", "grey_progressive.pgm"}};

// Offset of the first JPEG marker FF `code`; the size when there is none.
std::size_t firstMarker(const std::vector<uint8_t>& bytes, uint8_t code) {
  for (std::size_t at = 0; at + 1 < bytes.size(); ++at)
    if (bytes[at] == 0xFF && bytes[at + 1] == code) return at;
  return bytes.size();
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------- DCTDecode

// Baseline 4:2:0 colour and progressive grey, read whole, byte by byte and in
// odd blocks, twice through resets: exactly the reference decoder's pixels.
TEST(DctFeed, DecodesLikeReferenceDecoder) {
  for (const auto& [image, reference] : kJpegCases) {
    std::vector<uint8_t> expected = asBytes(readPnm(fixture(std::string("codecs/") + reference)));
    ASSERT_FALSE(expected.empty());
    FeedPtr feed(fpDCTFeedCreate(memFeed(codecFixtureBytes(image)), -1));
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->kind, kFeedDCT);
    for (long chunk : {0L, 7L, 65536L}) {
      SCOPED_TRACE(std::string(image) + " chunk " + std::to_string(chunk));
      ASSERT_EQ(fpFeedReset(feed.get()), 0) << trvGetErrorMsg();
      EXPECT_EQ(drain(feed.get(), chunk), expected);
      EXPECT_EQ(fpFeedEof(feed.get()), 1);
      EXPECT_EQ(fpFeedRead(feed.get(), expected.data(), 1), -1);
    }
  }
}

// An inline image's feed reads its upstream one byte at a time and stops
// right after the end marker, leaving the content that follows unread.
TEST(DctFeed, InlineImageLeavesFollowingBytesUnread) {
  std::vector<uint8_t> bytes = codecFixtureBytes("rgb420.jpg");
  std::size_t imageSize = readPnm(fixture("codecs/rgb420.ppm")).samples.size();
  bytes.insert(bytes.end(), {'E', 'I', '\n'});
  FPFeed* upstream = memFeed(bytes);
  FeedPtr feed(fpDCTFeedCreate(upstream, -1));
  fpFeedSetInline(feed.get(), 1);
  ASSERT_EQ(fpFeedReset(feed.get()), 0) << trvGetErrorMsg();
  std::vector<uint8_t> pixels(imageSize);
  EXPECT_EQ(fpFeedRead(feed.get(), pixels.data(), static_cast<long>(imageSize)), static_cast<long>(imageSize));
  EXPECT_EQ(fpFeedGetc(upstream), 'E');
}

// Cut data still gives every row (the rows before the cut decoded), and the
// end of the data reports the premature end.
TEST(DctFeed, TruncatedDataGivesWholeImageThenError) {
  std::vector<uint8_t> whole = codecFixtureBytes("rgb420.jpg");
  std::vector<uint8_t> expected = asBytes(readPnm(fixture("codecs/rgb420.ppm")));
  std::size_t scan = firstMarker(whole, 0xDA);
  ASSERT_LT(scan, whole.size());
  FeedPtr feed(fpDCTFeedCreate(memFeed(cut(whole, scan + (whole.size() - scan) * 2 / 3)), -1));
  ASSERT_EQ(fpFeedReset(feed.get()), 0) << trvGetErrorMsg();
  trvClearError();
  std::vector<uint8_t> pixels = drain(feed.get(), 4096);
  ASSERT_EQ(pixels.size(), expected.size());
  const std::size_t firstRow = 37 * 3;
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + firstRow, expected.begin()));
  EXPECT_EQ(trvGetError(), kErrSystem);
  EXPECT_STREQ(trvGetErrorMsg(), "JPEG Engine error: Premature end of JPEG file");
}

TEST(DctFeed, UndecodableDataFailsTheReset) {
  const std::vector<uint8_t> inputs[] = {{}, {'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'}, cut(codecFixtureBytes("rgb420.jpg"), 40)};
  for (const std::vector<uint8_t>& input : inputs) {
    SCOPED_TRACE(input.size());
    FeedPtr feed(fpDCTFeedCreate(memFeed(input), -1));
    EXPECT_EQ(fpFeedReset(feed.get()), kErrSystem);
    EXPECT_EQ(std::string(trvGetErrorMsg()).rfind("JPEG Engine error: ", 0), 0u) << trvGetErrorMsg();
    uint8_t byte;
    EXPECT_EQ(fpFeedRead(feed.get(), &byte, 1), -1);
    EXPECT_EQ(fpFeedGetc(feed.get()), -1);
    EXPECT_EQ(fpFeedEof(feed.get()), 1);
  }
}

// A frame header claiming 65000 x 65000 pixels is refused before decoding.
TEST(DctFeed, GiantFrameIsRefused) {
  std::vector<uint8_t> bytes = codecFixtureBytes("rgb420.jpg");
  std::size_t at = firstMarker(bytes, 0xC0);
  ASSERT_LT(at + 9, bytes.size());
  for (std::size_t field : {at + 5, at + 7}) {  // height, width
    bytes[field] = 65000 >> 8;
    bytes[field + 1] = 65000 & 0xFF;
  }
  FeedPtr feed(fpDCTFeedCreate(memFeed(bytes), -1));
  EXPECT_EQ(fpFeedReset(feed.get()), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Image too large (JPEG 65000 x 65000)");
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
}

// Damage anywhere ends cleanly, never with a crash or a hang; damage in the
// coded data never gives more than the image's size.
TEST(DctFeed, DamagedBytesEndCleanly) {
  for (const auto& [image, reference] : kJpegCases) {
    std::vector<uint8_t> whole = codecFixtureBytes(image);
    const std::size_t scan = firstMarker(whole, 0xDA);
    const std::size_t imageSize = readPnm(fixture(std::string("codecs/") + reference)).samples.size();
    ASSERT_GT(imageSize, 0u);
    for (std::size_t at = 0; at < whole.size(); at += 3) {
      SCOPED_TRACE(std::string(image) + " byte " + std::to_string(at));
      std::vector<uint8_t> damaged = whole;
      damaged[at] ^= 0x5A;
      FeedPtr feed(fpDCTFeedCreate(memFeed(damaged), -1));
      if (fpFeedReset(feed.get()) != 0) continue;
      std::size_t size = drain(feed.get(), 1000).size();
      if (at > scan) {
        EXPECT_LE(size, imageSize);
      }
    }
  }
}

// ---------------------------------------------------------------- JPXDecode

TEST(JpxFeed, DeliversRowsAndTellsTheirShape) {
  std::vector<uint8_t> expected = asBytes(readPnm(fixture("codecs/rgb8.ppm")));
  FeedPtr feed(fpJPXFeedCreate(memFeed(codecFixtureBytes("rgb8.jp2")), -1));
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->kind, kFeedJPX);
  int width = 0, height = 0, components = 0;
  EXPECT_EQ(fpJPXFeedGetInfo(feed.get(), &width, &height, &components), kErrNotReady);
  for (long chunk : {0L, 100L}) {
    ASSERT_EQ(fpFeedReset(feed.get()), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpJPXFeedGetInfo(feed.get(), &width, &height, &components), 0);
    EXPECT_EQ(width, 37);
    EXPECT_EQ(height, 23);
    EXPECT_EQ(components, 3);
    EXPECT_EQ(drain(feed.get(), chunk), expected);
    EXPECT_EQ(fpFeedEof(feed.get()), 1);
  }
  FeedPtr other(fpDCTFeedCreate(memFeed({}), -1));
  EXPECT_EQ(fpJPXFeedGetInfo(other.get(), &width, &height, &components), kErrInvalidArgument);
  EXPECT_EQ(fpJPXFeedGetInfo(nullptr, &width, &height, &components), kErrInvalidArgument);
}

// Later resets decode the copy taken at the first one: resetting the JPX feed
// alone, over an upstream that has nothing left, gives the image again.
TEST(JpxFeed, LaterResetsReuseTheEncodedCopy) {
  std::vector<uint8_t> expected = asBytes(readPnm(fixture("codecs/rgb8.ppm")));
  FPFeed* upstream = memFeed(codecFixtureBytes("rgb8.jp2"));
  FeedPtr feed(fpJPXFeedCreate(upstream, -1));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(drain(feed.get(), 512), expected);
  EXPECT_EQ(fpFeedEof(upstream), 1);
  ASSERT_EQ(fpFeedResetChain(feed.get(), upstream), 0) << trvGetErrorMsg();
  EXPECT_EQ(drain(feed.get(), 0), expected);
}

// A decode that fails after a sound header gives white rows of the promised
// size, then ends with the error set again: never an endless run of 0xFF.
TEST(JpxFeed, FailedDecodeGivesBoundedWhiteThenError) {
  std::vector<uint8_t> whole = codecFixtureBytes("rgb8.jp2");
  FeedPtr feed(fpJPXFeedCreate(memFeed(cut(whole, whole.size() / 2)), -1));
  EXPECT_EQ(fpFeedReset(feed.get()), kErrOpenFailed);
  EXPECT_STREQ(trvGetErrorMsg(), "Unkown error in JPEG2000 library");
  int width = 0, height = 0, components = 0;
  ASSERT_EQ(fpJPXFeedGetInfo(feed.get(), &width, &height, &components), 0);
  EXPECT_EQ(width * height * components, 37 * 23 * 3);
  trvClearError();
  std::vector<uint8_t> pixels = drain(feed.get(), 1000);
  EXPECT_EQ(pixels, std::vector<uint8_t>(37 * 23 * 3, 0xFF));
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
}

TEST(JpxFeed, UnreadableDataEndsAtOnce) {
  FeedPtr feed(fpJPXFeedCreate(memFeed(std::vector<uint8_t>(300, 0x42)), -1));
  EXPECT_EQ(fpFeedReset(feed.get()), kErrOpenFailed);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  uint8_t byte;
  EXPECT_EQ(fpFeedRead(feed.get(), &byte, 1), -1);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
}

// ---------------------------------------------------------------- JBIG2Decode

// The page with its global segments (handed over as bytes that the caller
// then drops): the reference bitmap inverted, 0 for black, padding white;
// the same again after a reset.
TEST(Jbig2Feed, DeliversInvertedPage) {
  std::vector<uint8_t> pbm = readPnm(fixture("codecs/p32.pbm")).bits;
  ASSERT_FALSE(pbm.empty());
  std::vector<uint8_t> expected;
  for (uint8_t byte : pbm) expected.push_back(static_cast<uint8_t>(~byte));
  auto globals = std::make_unique<std::vector<uint8_t>>(codecFixtureBytes("p32_globals.jb2"));
  FeedPtr feed(fpJBIG2FeedCreate(memFeed(codecFixtureBytes("p32.jb2")), -1, globals->data(), globals->size()));
  globals.reset();
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->kind, kFeedJBIG2);
  for (long chunk : {0L, 333L}) {
    ASSERT_EQ(fpFeedReset(feed.get()), 0) << trvGetErrorMsg();
    EXPECT_EQ(drain(feed.get(), chunk), expected);
    EXPECT_EQ(fpFeedEof(feed.get()), 1);
  }
}

// The page is decoded once: resetting the feed alone, over an upstream that
// has nothing left, rewinds the same page.
TEST(Jbig2Feed, LaterResetsRewindTheDecodedPage) {
  FPFeed* upstream = memFeed(codecFixtureBytes("symbol.jb2"));
  FeedPtr feed(fpJBIG2FeedCreate(upstream, -1, nullptr, 0));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  std::vector<uint8_t> page = drain(feed.get(), 0);
  ASSERT_EQ(page.size(), 50u * 400);
  EXPECT_EQ(fpFeedEof(upstream), 1);
  ASSERT_EQ(fpFeedResetChain(feed.get(), upstream), 0) << trvGetErrorMsg();
  EXPECT_EQ(drain(feed.get(), 1000), page);
}

TEST(Jbig2Feed, SeeksAndTellsWithinThePage) {
  FeedPtr feed(fpJBIG2FeedCreate(memFeed(codecFixtureBytes("symbol.jb2")), -1, nullptr, 0));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  std::vector<uint8_t> page = drain(feed.get(), 4096);
  ASSERT_EQ(page.size(), 50u * 400);
  EXPECT_EQ(fpFeedSeek(feed.get(), 5000, SEEK_SET), 0);
  EXPECT_EQ(fpFeedTell(feed.get()), 5000);
  EXPECT_EQ(fpFeedGetc(feed.get()), page[5000]);
  EXPECT_EQ(fpFeedSeek(feed.get(), -1, SEEK_END), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), page.back());
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_NE(fpFeedSeek(feed.get(), 1, SEEK_END), 0);
}

// Cut data: the reset reports it, the decoded part of the page comes at full
// size, and its end reports the failure again.
TEST(Jbig2Feed, TruncatedDataGivesPageThenError) {
  std::vector<uint8_t> whole = codecFixtureBytes("symbol.jb2");
  FeedPtr feed(fpJBIG2FeedCreate(memFeed(cut(whole, whole.size() - 10)), -1, nullptr, 0));
  EXPECT_EQ(fpFeedReset(feed.get()), kErrInvalidImage);
  trvClearError();
  EXPECT_EQ(drain(feed.get(), 1000).size(), 50u * 400);
  EXPECT_EQ(trvGetError(), kErrInvalidImage);
  EXPECT_STREQ(trvGetErrorMsg(), "JBIG2 decoder: data ends inside a segment");
}

TEST(Jbig2Feed, UndecodableDataDeliversNothing) {
  FeedPtr feed(fpJBIG2FeedCreate(memFeed(std::vector<uint8_t>(50, 0xEE)), -1, nullptr, 0));
  EXPECT_EQ(fpFeedReset(feed.get()), kErrInvalidImage);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(fpFeedReset(feed.get()), kErrInvalidImage);
}

// ---------------------------------------------------------------- all three

// Running out of memory at any allocation of a constructor or the first
// reset fails with error 4, leaks nothing and leaves nothing half made.
TEST(CodecFeeds, AllocationFailuresAreReported) {
  const std::vector<uint8_t> globals = codecFixtureBytes("p32_globals.jb2");
  struct Case {
    const char* data;
    FPFeed* (*create)(FPFeed* upstream, const std::vector<uint8_t>& globals);
  };
  const Case cases[] = {
      {"rgb420.jpg", [](FPFeed* up, const std::vector<uint8_t>&) { return fpDCTFeedCreate(up, -1); }},
      {"rgb8.jp2", [](FPFeed* up, const std::vector<uint8_t>&) { return fpJPXFeedCreate(up, -1); }},
      {"p32.jb2",
       [](FPFeed* up, const std::vector<uint8_t>& g) { return fpJBIG2FeedCreate(up, -1, g.data(), g.size()); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = codecFixtureBytes(c.data);
    for (long allowed = 0; allowed < 8; ++allowed) {
      SCOPED_TRACE(std::string(c.data) + " allowing " + std::to_string(allowed));
      FPFeed* upstream = memFeed(bytes);
      trvSetAllocationLimit(allowed);
      FeedPtr feed(c.create(upstream, globals));
      int code = feed ? fpFeedReset(feed.get()) : trvGetError();
      trvSetAllocationLimit(-1);
      if (!feed) fpFeedFree(upstream);
      EXPECT_TRUE(code == 0 || code == kErrOutOfMemory) << code << " " << trvGetErrorMsg();
    }
  }
}

// A decoder that reads the whole image first keeps no more encoded bytes
// than a few times what the image's reader can use: an upstream that
// expands beyond that is refused with error 28, not read whole.
TEST(CodecFeeds, EncodedDataStopsAtWhatTheImageCanUse) {
  const std::vector<uint8_t> large((std::size_t{1} << 20) + 1000, 0xEE);
  using Create = FPFeed* (*)(FPFeed*);
  const std::pair<const char*, Create> feeds[] = {
      {"JPX", [](FPFeed* up) { return fpJPXFeedCreate(up, -1); }},
      {"JBIG2", [](FPFeed* up) { return fpJBIG2FeedCreate(up, -1, nullptr, 0); }},
  };
  for (const auto& [name, create] : feeds) {
    for (uint64_t limit : {uint64_t{16}, uint64_t{0}}) {
      SCOPED_TRACE(std::string(name) + " limit " + std::to_string(limit));
      FeedPtr feed(create(memFeed(large)));
      ASSERT_NE(feed, nullptr);
      feed->decodedLimit = limit;
      const int code = fpFeedReset(feed.get());
      EXPECT_NE(code, 0);  // garbage either way
      EXPECT_EQ(code == kErrLimitCheck, limit != 0) << trvGetErrorMsg();
    }
  }
  EXPECT_EQ(fpImageEncodedBudget(0), kMaxEncodedImageBytes);
  EXPECT_EQ(fpImageEncodedBudget(1000), 4000 + (1L << 20));
}

// The whole upstream, or error 28 once it passes the cap.
TEST(CodecFeeds, ReadAllStopsAtTheCap) {
  struct Case {
    std::size_t size;
    long cap;
    bool fits;
  };
  for (const Case& c : {Case{0, 10, true}, Case{100, 100, true}, Case{101, 100, false}, Case{200000, 150000, false},
                        Case{200000, 200000, true}}) {
    SCOPED_TRACE(std::to_string(c.size) + " over cap " + std::to_string(c.cap));
    std::vector<uint8_t> bytes(c.size);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    FeedPtr feed(memFeed(bytes));
    ASSERT_EQ(fpFeedReset(feed.get()), 0);
    std::size_t length = 99;
    uint8_t* all = fpFeedReadAll(feed.get(), c.cap, "Test", &length);
    if (c.fits) {
      ASSERT_NE(all, nullptr);
      EXPECT_EQ(std::vector<uint8_t>(all, all + length), bytes);
    } else {
      EXPECT_EQ(all, nullptr);
      EXPECT_EQ(trvGetError(), kErrLimitCheck);
      EXPECT_EQ(std::string(trvGetErrorMsg()), "Test data over " + std::to_string(c.cap) + " bytes");
    }
    std::free(all);
  }
}
