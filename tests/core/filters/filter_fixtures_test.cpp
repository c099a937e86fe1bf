// Every decoding feed over real streams (copied from public PDFs, decoded by
// qpdf) and over streams made by tests/fixtures/filters/make_fixtures.py.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/filters.h"
#include "support/feed_helpers.h"
#include "support/test_paths.h"

using folvo::FeedPtr;
using namespace folvo::test;

namespace {

using Builder = std::function<FPFeed*(FPFeed* source, long length)>;

// Takes the parameters by value so that the table can pass brace lists. Their address is valid
// only during the creating call.
FPFeed* flate(FPFeed* upstream, long length, FPPredictorParams params) {
  return fpFlateFeedCreateWithParams(upstream, length, &params);
}

// Ties a stream to the chain that decodes it. The name selects the .raw input and the .out result
// under filters/, and labels failures.
struct Fixture {
  const char* name;
  Builder build;
};

// Parameters are predictor, components, bits per component, columns and a last value that is 0 for
// lzw-early0 and 1 for the other LZW entry with parameters. They fix the row size: png-rgb-sub has
// 32 * 3 = 96 bytes after its filter byte, while tiff4-gray has 9 * 4 = 36 bits, which fill 5
// bytes with padding.
const Fixture kFixtures[] = {
    {"ahx-content", [](FPFeed* s, long n) { return fpAHxFeedCreate(s, n); }},
    {"a85-image", [](FPFeed* s, long n) { return fpA85FeedCreate(s, n); }},
    {"a85-flate-content",
     [](FPFeed* s, long n) { return fpFlateFeedCreateWithParams(fpA85FeedCreate(s, n), n, nullptr); }},
    {"a85-lzw-content", [](FPFeed* s, long n) { return fpLZWFeedCreate(fpA85FeedCreate(s, n), nullptr); }},
    {"a85-lzw-palette", [](FPFeed* s, long n) { return fpLZWFeedCreate(fpA85FeedCreate(s, n), nullptr); }},
    {"lzw-image", [](FPFeed* s, long) { return fpLZWFeedCreate(s, nullptr); }},
    {"lzw-full-table", [](FPFeed* s, long) { return fpLZWFeedCreate(s, nullptr); }},
    {"lzw-png-rgb-paeth",
     [](FPFeed* s, long) {
       FPPredictorParams params{15, 3, 8, 32, 1};
       return fpLZWFeedCreate(s, &params);
     }},
    {"lzw-early0",
     [](FPFeed* s, long) {
       // Predictor 1 means none, so these parameters are passed only for their last value.
       FPPredictorParams params{1, 1, 8, 1, 0};
       return fpLZWFeedCreate(s, &params);
     }},
    {"rl-image", [](FPFeed* s, long n) { return fpRLFeedCreate(s, n); }},
    {"png16-rgb-paeth", [](FPFeed* s, long n) { return flate(s, n, {15, 3, 16, 32, 0}); }},
    {"png-rgb-sub", [](FPFeed* s, long n) { return flate(s, n, {15, 3, 8, 32, 0}); }},
    {"png-rgb-up", [](FPFeed* s, long n) { return flate(s, n, {15, 3, 8, 32, 0}); }},
    {"png-rgb-average", [](FPFeed* s, long n) { return flate(s, n, {15, 3, 8, 32, 0}); }},
    {"png-rgb-paeth", [](FPFeed* s, long n) { return flate(s, n, {15, 3, 8, 32, 0}); }},
    {"png4-gray-mixed", [](FPFeed* s, long n) { return flate(s, n, {15, 1, 4, 32, 0}); }},
    {"tiff8-rgb", [](FPFeed* s, long n) { return flate(s, n, {2, 3, 8, 7, 0}); }},
    {"tiff16-cmyk", [](FPFeed* s, long n) { return flate(s, n, {2, 4, 16, 5, 0}); }},
    {"tiff4-gray", [](FPFeed* s, long n) { return flate(s, n, {2, 1, 4, 9, 0}); }},
    {"tiff1-gray", [](FPFeed* s, long n) { return flate(s, n, {2, 1, 1, 21, 0}); }},
};

std::string rawPath(const Fixture& f) { return fixture(std::string("filters/") + f.name + ".raw").string(); }
Bytes expected(const Fixture& f) { return readBytes(fixture(std::string("filters/") + f.name + ".out")); }

// The chain over the raw bytes in a file, as streams are read.
FeedPtr openChain(const Fixture& f) {
  std::string path = rawPath(f);
  long length = static_cast<long>(readBytes(path).size());
  FPFeed* source = fpFileFeedCreate(path.c_str(), 0, -1);
  // EXPECT and not ASSERT, since ASSERT can only return from a function without a result. The
  // build call takes over `source`, so only the top of the chain goes into a FeedPtr.
  EXPECT_NE(source, nullptr) << f.name;
  return FeedPtr(f.build(source, length));
}

TEST(FilterFixtures, DecodeByteByByteAndInBlocks) {
  for (const Fixture& f : kFixtures) {
    const Bytes want = expected(f);
    // Without this, an expected file that reads as empty would match a chain that delivers
    // nothing.
    ASSERT_FALSE(want.empty()) << f.name;
    FeedPtr feed = openChain(f);
    ASSERT_TRUE(feed) << f.name;
    // Cleared here so that the check after the reads sees only errors raised by this reset and
    // decoding.
    trvClearError();
    ASSERT_EQ(fpFeedReset(feed.get()), 0) << f.name;
    EXPECT_EQ(readByGetc(feed.get()), want) << f.name;
    EXPECT_EQ(fpFeedEof(feed.get()), 1) << f.name;
    EXPECT_EQ(trvGetError(), 0) << f.name << ": " << trvGetErrorMsg();
    for (long block : {1L, 13L, 4096L, 100000L}) {
      ASSERT_EQ(fpFeedReset(feed.get()), 0) << f.name;
      EXPECT_EQ(readByBlocks(feed.get(), block), want) << f.name << " block " << block;
    }
  }
}

TEST(FilterFixtures, MixedGetcAndReadAfterReset) {
  for (const Fixture& f : kFixtures) {
    FeedPtr feed = openChain(f);
    ASSERT_EQ(fpFeedReset(feed.get()), 0) << f.name;
    // The three parts are taken by different calls from one running decoder, so a byte lost or
    // repeated at a switch spoils the joined result.
    Bytes got = readByGetc(feed.get(), 5);
    Bytes middle = readByBlocks(feed.get(), 7, 30);
    Bytes rest = readByGetc(feed.get());
    got.insert(got.end(), middle.begin(), middle.end());
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected(f)) << f.name;
  }
}

TEST(FilterFixtures, ClosedChainDeliversNothingUntilReset) {
  for (const Fixture& f : kFixtures) {
    FeedPtr feed = openChain(f);
    ASSERT_EQ(fpFeedReset(feed.get()), 0) << f.name;
    // Moves the chain off its beginning, so that the reset after the close has something to
    // rewind.
    fpFeedGetc(feed.get());
    fpFeedClose(feed.get());
    EXPECT_EQ(fpFeedGetc(feed.get()), -1) << f.name;
    EXPECT_EQ(fpFeedEof(feed.get()), 1) << f.name;
    ASSERT_EQ(fpFeedReset(feed.get()), 0) << f.name;
    EXPECT_EQ(readByBlocks(feed.get(), 512), expected(f)) << f.name;
  }
}

// Damaged input: cut short, or with bytes overwritten. Every chain must end
// (never hang, never read out of bounds), whatever it delivers on the way.
TEST(FilterFixtures, DamagedDataEndsCleanly) {
  for (const Fixture& f : kFixtures) {
    const Bytes raw = readBytes(rawPath(f));
    std::vector<Bytes> variants;
    // The clamp keeps each cut within the data. For an empty stream raw.size() - 1 wraps to a huge
    // value, and the clamp turns it back into 0.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, raw.size() / 3, raw.size() / 2, raw.size() - 1})
      variants.emplace_back(raw.begin(), raw.begin() + std::min(cut, raw.size()));
    for (size_t step : {size_t{3}, size_t{17}, size_t{61}}) {
      Bytes damaged = raw;
      // The change is fixed, so failures repeat. It alters each byte it touches: x * 31 + 7 equals
      // x only if 30 * x is -7 modulo 256, and an even number cannot equal an odd one there. Step
      // 17 touches bytes 8, 25, 42 and so on.
      for (size_t k = step / 2; k < damaged.size(); k += step) damaged[k] = static_cast<uint8_t>(damaged[k] * 31 + 7);
      variants.push_back(damaged);
    }
    for (size_t v = 0; v < variants.size(); ++v) {
      FeedPtr feed(f.build(memFeed(variants[v]), static_cast<long>(variants[v].size())));
      ASSERT_TRUE(feed) << f.name;
      // Refusing damaged data at the reset is as good an end as stopping later.
      if (fpFeedReset(feed.get()) != 0) continue;
      // 64 MiB stands for "endless": a chain that delivers that much is taken not to end by
      // itself.
      const size_t cap = 64u << 20;
      EXPECT_LT(readByBlocks(feed.get(), 1000, cap).size(), cap) << f.name << " variant " << v;
      EXPECT_EQ(fpFeedGetc(feed.get()), -1) << f.name << " variant " << v;
    }
  }
}

}  // namespace
