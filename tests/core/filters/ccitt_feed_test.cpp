/*
 * Checks the feed that wraps the fax decoder: it takes coded bytes from an upstream feed and
 * delivers the decoded rows as one run of bytes. The tests create it over a memory feed, reset it,
 * read it by characters or blocks, and compare the result with rows built from the images.
 * Creating the feed, resetting it and reading it can each meet a failure of their own, and the
 * tests pin down what the caller sees and who frees the upstream in these cases.
 */
#include "core/filters/ccitt_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/feed_raii.h"
#include "fax_samples.h"

namespace {

using folvo::FeedPtr;
using folvo::test::Bitmap;
using folvo::test::bitBytes;
using folvo::test::Bytes;
using folvo::test::CodedSample;
using folvo::test::codedBytes;
using folvo::test::codedSamples;
using folvo::test::expectedRow;
using folvo::test::imageOf;
using folvo::test::memFeed;
using folvo::test::paramsOf;
using folvo::test::readByBlocks;
using folvo::test::readByGetc;

// The whole decoded image as a feed delivers it.
Bytes imageBytes(const Bitmap& image, long rows, bool blackIs1 = false) {
  // Rows follow each other with no separator, so the length is rows times the bytes of a row.
  Bytes out;
  for (long y = 0; y < rows; ++y) {
    Bytes row = expectedRow(image, y, blackIs1);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Builds the fax feed over a memory feed. Once created, the fax feed has charge of the upstream,
// so the tests free the upstream themselves only when creation fails.
FeedPtr faxFeed(const Bytes& coded, const FPFaxParams& params) {
  FPFeed* upstream = memFeed(coded);
  FPFeed* feed = fpCCITTFeedCreate(upstream, static_cast<long>(coded.size()), &params);
  if (!feed) fpFeedFree(upstream);
  return FeedPtr(feed);
}

TEST(FaxFeed, DeliversTheImageByCharactersAndByBlocks) {
  for (const CodedSample& sample : codedSamples()) {
    Bitmap image = imageOf(sample);
    for (bool blackIs1 : {false, true}) {
      FPFaxParams params = paramsOf(sample, image.width);
      params.blackIs1 = blackIs1;
      FeedPtr feed = faxFeed(codedBytes(sample), params);
      ASSERT_TRUE(feed) << sample.file;
      const Bytes want = imageBytes(image, image.height, blackIs1);
      // Cleared once before both passes, so the check at the end covers the character and the
      // block reading together.
      trvClearError();
      ASSERT_EQ(fpFeedReset(feed.get()), 0);
      EXPECT_EQ(readByGetc(feed.get()), want) << sample.file;
      EXPECT_EQ(fpFeedEof(feed.get()), 1) << sample.file;
      uint8_t byte;
      // A read at the end gives -1, not 0 bytes.
      EXPECT_EQ(fpFeedRead(feed.get(), &byte, 1), -1) << sample.file;
      // A reset starts over; blocks of an odd size cut across rows.
      ASSERT_EQ(fpFeedReset(feed.get()), 0);
      // The reset also has to take back the end-of-data state that the first pass left.
      EXPECT_EQ(fpFeedEof(feed.get()), 0);
      EXPECT_EQ(readByBlocks(feed.get(), 77), want) << sample.file;
      EXPECT_EQ(trvGetError(), 0) << sample.file << " " << trvGetErrorMsg();
    }
  }
}

TEST(FaxFeed, RecordFieldsAndIgnoredCalls) {
  // Taken by position, so the order of codedSamples matters here.
  const CodedSample& sample = codedSamples()[4];  // pattern.g4
  Bitmap image = imageOf(sample);
  FPFeed* upstream = memFeed(codedBytes(sample));
  FPFaxParams params = paramsOf(sample, image.width);
  FeedPtr feed(fpCCITTFeedCreate(upstream, 1234, &params));
  ASSERT_TRUE(feed);
  EXPECT_EQ(feed->kind, kFeedCCITT);
  EXPECT_EQ(feed->upstream, upstream);
  // The length is kept as given, even though 1234 is not derived from the coded data.
  EXPECT_EQ(feed->limit, 1234);
  // A read before any reset sets the decoder up first.
  EXPECT_EQ(fpFeedGetc(feed.get()), expectedRow(image, 0, false)[0]);
  EXPECT_EQ(fpFeedSeek(feed.get(), 0, SEEK_SET), 1);
  // One byte has been read by now, yet the position stays 0: the feed does not keep count.
  EXPECT_EQ(fpFeedTell(feed.get()), 0);
  // Close ends delivery; a reset brings it back.
  fpFeedClose(feed.get());
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByBlocks(feed.get(), 4096), imageBytes(image, image.height));
}

TEST(FaxFeed, NamedConstructorsForOneAndTwoDimensionalCoding) {
  // Without parameters: 1,728 columns, rows of 216 bytes.
  FPFeed* upstream = memFeed(bitBytes("010011011 00110101"));
  FeedPtr oneD(fpFaxFeedCreate(upstream, 1728, 0, 0, 0));
  ASSERT_TRUE(oneD);
  ASSERT_EQ(fpFeedReset(oneD.get()), 0);
  // 010011011 is white 1728 and 00110101 white 0, so one row of 1728 / 8 = 216 bytes, all white.
  EXPECT_EQ(readByGetc(oneD.get()), Bytes(216, 0xFF));

  // Two white rows of 10, then an inverted pair with BlackIs1.
  for (int blackIs1 : {0, 1}) {
    // The earlier upstream belongs to its feed by now, so the variable can be used again.
    upstream = memFeed(bitBytes("1 1"));
    FeedPtr twoD(fpFax4FeedCreate(upstream, 10, 0, blackIs1, 0));
    ASSERT_TRUE(twoD);
    ASSERT_EQ(fpFeedReset(twoD.get()), 0);
    uint8_t white = blackIs1 ? 0x00 : 0xFF;
    // Ten columns take 2 bytes, and two rows make 4. The padding is white like the pixels, so all
    // bytes are alike.
    EXPECT_EQ(readByGetc(twoD.get()), Bytes(4, white)) << blackIs1;
  }
}

TEST(FaxFeed, DamagedDataGivesTheGoodRowsThenError17) {
  const CodedSample& sample = codedSamples()[0];  // pattern.g3
  Bitmap image = imageOf(sample);
  Bytes coded = codedBytes(sample);
  coded.resize(coded.size() / 2);
  FPFaxParams params = paramsOf(sample, image.width);
  // The height makes the cut an error: without it, data that stops between two rows could pass for
  // a complete image.
  params.rows = image.height;
  FeedPtr feed = faxFeed(coded, params);
  ASSERT_TRUE(feed);
  trvClearError();
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  Bytes got = readByBlocks(feed.get(), 1000);
  const long rowBytes = image.rowBytes();
  // The row that failed must not be delivered in part, so the output is a whole number of rows.
  ASSERT_EQ(got.size() % rowBytes, 0u);
  long rows = static_cast<long>(got.size()) / rowBytes;
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, image.height);
  EXPECT_EQ(got, imageBytes(image, rows));
  // After an error the feed reports its end as well; only the error status tells the two apart.
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(trvGetError(), kErrInvalidImage);
}

TEST(FaxFeed, ColumnsOutOfRangeAreRefused) {
  for (long columns : {0L, -8L, kFaxMaxColumns + 1}) {
    FPFeed* upstream = memFeed(bitBytes("1"));
    FPFaxParams params;
    fpFaxParamsInit(&params);
    params.columns = columns;
    // Set after the upstream exists, since from here on an allocation would fail. Getting
    // kErrOutOfRange shows that the width is checked before the feed is allocated.
    trvSetAllocationLimit(0);
    EXPECT_EQ(fpCCITTFeedCreate(upstream, -1, &params), nullptr) << columns;
    trvSetAllocationLimit(-1);
    EXPECT_EQ(trvGetError(), kErrOutOfRange) << columns;
    EXPECT_EQ(fpFaxFeedCreate(upstream, columns, 0, 0, 0), nullptr) << columns;
    fpFeedFree(upstream);  // still the caller's
  }
}

TEST(FaxFeed, AllocationFailures) {
  FPFeed* upstream = memFeed(bitBytes("1"));
  trvSetAllocationLimit(0);
  EXPECT_EQ(fpFax4FeedCreate(upstream, 8, 0, 0, 0), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_STREQ(trvGetErrorMsg(), "Fax feed");
  // The same upstream serves again, since the failed creation above left it alone.
  FeedPtr feed(fpFax4FeedCreate(upstream, 8, 0, 0, 0));
  ASSERT_TRUE(feed);
  // Creating the feed did not allocate the decoder's two change lists; the reset does, so their
  // failures show up here, the first with 0 allocations allowed and the second with 1.
  for (auto [allowed, tag] : {std::pair<long, const char*>{0, "fax changes"}, {1, "ref fax changes"}}) {
    trvSetAllocationLimit(allowed);
    EXPECT_EQ(fpFeedReset(feed.get()), kErrOutOfMemory);
    trvSetAllocationLimit(-1);
    EXPECT_STREQ(trvGetErrorMsg(), tag);
    EXPECT_EQ(fpFeedGetc(feed.get()), -1);  // a failed reset leaves nothing to read
    uint8_t byte;
    EXPECT_EQ(fpFeedRead(feed.get(), &byte, 1), -1);
  }
  // The failed resets leave the feed usable: a reset with enough memory delivers the one white row
  // of 8 pixels.
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), Bytes(1, 0xFF));
}

// Knowing the height, reading the image leaves the bytes after its data unread.
TEST(FaxFeed, InlineImageDataIsNotOverrun) {
  for (const CodedSample& sample : codedSamples()) {
    std::string name = sample.file;
    if (name != "pattern.g3" && name != "pattern.mh-aligned" && name != "runs.g3") continue;
    Bitmap image = imageOf(sample);
    Bytes coded = codedBytes(sample);
    coded.insert(coded.end(), {'\n', 'E', 'I'});
    // Kept in a variable because the test reads on from it after the image; the fax feed must stay
    // alive until then.
    FPFeed* upstream = memFeed(coded);
    FPFaxParams params = paramsOf(sample, image.width);
    params.rows = image.height;
    params.endOfBlock = 0;
    FeedPtr feed(fpCCITTFeedCreate(upstream, -1, &params));
    ASSERT_TRUE(feed);
    fpFeedSetInline(feed.get(), 1);
    ASSERT_EQ(fpFeedReset(feed.get()), 0);
    Bytes want = imageBytes(image, image.height);
    Bytes got(want.size());
    // Asks for exactly the image's size in one read, so the feed has no cause to look for more
    // rows.
    EXPECT_EQ(fpFeedRead(feed.get(), got.data(), static_cast<long>(got.size())), static_cast<long>(got.size()));
    EXPECT_EQ(got, want) << name;
    // What is left: the zero fill that ends the coded data, then the text.
    Bytes left = readByGetc(upstream);
    // Has to hold before the iterators below step back 3 bytes from the end.
    ASSERT_GE(left.size(), 3u) << name;
    EXPECT_EQ(Bytes(left.end() - 3, left.end()), Bytes({'\n', 'E', 'I'})) << name;
    EXPECT_EQ(Bytes(left.begin(), left.end() - 3), Bytes(left.size() - 3, 0)) << name;
  }
}

}  // namespace
