/*
 * Checks feeds that deliver the bytes of a file on disk, from creation over a path through reset,
 * reads, seeks and close to release. A fixture gives the tests a scratch directory, and their
 * input files are written there. A feed delivers nothing until fpFeedReset has opened it, so the
 * tests reset before reading and reset again to start over. Expected data comes mostly from a
 * fixed byte pattern, so a wrong offset or a repeated block shows up as a mismatch.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/security/rc4.h"
#include "core/filters/stream_record.h"
#include "support/feed_helpers.h"
#include "support/test_paths.h"

using folvo::FeedPtr;
using namespace folvo::test;

namespace {

// Bytes 0, 1, 2, ... (mod 251, so that no period lines up with a buffer).
Bytes counting(size_t n) {
  Bytes bytes(n);
  // A block of 4096 bytes delivered twice would show: 4096 % 251 is 80, so the repeat would start
  // with 0 where 80 is due.
  for (size_t k = 0; k < n; ++k) bytes[k] = static_cast<uint8_t>(k % 251);
  return bytes;
}

class FileFeed : public ::testing::Test {
 protected:
  void SetUp() override { dir = scratchDir("file-feed"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Returns the path by value. Callers take c_str() from that temporary inside the creating call,
  // so the pointer is valid only until their statement ends, well before the reset that opens the
  // file.
  std::string makeFile(const std::string& name, const Bytes& bytes) {
    auto path = dir / name;
    writeBytes(path, bytes);
    return path.string();
  }

  std::filesystem::path dir;
};

TEST_F(FileFeed, DeliversNothingBeforeTheFirstReset) {
  FeedPtr feed(fpFileFeedCreate(makeFile("f", counting(20)).c_str(), 0, -1));
  ASSERT_TRUE(feed);
  EXPECT_EQ(feed->kind, kFeedFile);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  // The null destination is acceptable only because a feed that has not been reset must refuse
  // before it writes anything.
  EXPECT_EQ(fpFeedRead(feed.get(), nullptr, 4), -1);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), counting(20));
}

TEST_F(FileFeed, LimitAndStartBoundWhatIsDelivered) {
  const Bytes data = counting(10000);
  struct Case {
    long start, limit;
    size_t expected;  // bytes delivered from `start`
  };
  // A limit of -1 means up to the end of the file. {9995, 100, 5} has the file end before the
  // limit does, 8193 is twice 4096 plus one, and {20000, 5, 0} starts beyond the end, which still
  // resets without error and gives an empty stream.
  const Case cases[] = {{0, 10, 10}, {5, 10, 10}, {0, -1, 10000}, {9990, -1, 10}, {9995, 100, 5},
                        {0, 4096, 4096}, {100, 8193, 8193}, {10000, -1, 0}, {20000, 5, 0}};
  for (const Case& c : cases) {
    for (long block : {0L, 1L, 7L, 4096L, 5000L}) {
      FeedPtr feed(fpFileFeedCreate(makeFile("f", data).c_str(), c.start, c.limit));
      ASSERT_EQ(fpFeedReset(feed.get()), 0);
      // Block size 0 is not a read size but selects reading byte by byte.
      Bytes got = block ? readByBlocks(feed.get(), block) : readByGetc(feed.get());
      // Clamped so that the iterators stay inside `data`: a start of 20000 becomes 10000, and with
      // 0 bytes expected the range is empty.
      size_t from = std::min<size_t>(c.start, data.size());
      Bytes expected(data.begin() + from, data.begin() + from + c.expected);
      EXPECT_EQ(got, expected) << c.start << " " << c.limit << " block " << block;
      EXPECT_EQ(fpFeedEof(feed.get()), 1);
      EXPECT_EQ(fpFeedGetc(feed.get()), -1);
    }
  }
}

TEST_F(FileFeed, LimitTenGivesTenBytesThenTheEnd) {
  FeedPtr feed(fpFileFeedCreate(makeFile("f", counting(50)).c_str(), 0, 10));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(fpFeedGetc(feed.get()), k);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  EXPECT_EQ(feed->atEnd, 1);
}

// Zero is a real limit, unlike -1: the reset succeeds and the first read already reports the end.
TEST_F(FileFeed, LimitZeroIsAnEmptyStream) {
  FeedPtr feed(fpFileFeedCreate(makeFile("f", counting(50)).c_str(), 3, 0));
  EXPECT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
}

TEST_F(FileFeed, MissingFileFailsWithItsPath) {
  std::string path = (dir / "missing.pdf").string();
  // Cleared first, so that the code and message checked below can only come from this failed
  // creation.
  trvClearError();
  EXPECT_EQ(fpFileFeedCreate(path.c_str(), 0, -1), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  EXPECT_NE(std::string(trvGetErrorMsg()).find("missing.pdf"), std::string::npos);
  EXPECT_EQ(fpFeedOpenKind(kFeedFile, path.c_str(), 0, -1), nullptr);
  EXPECT_EQ(fpFileFeedCreate(nullptr, 0, -1), nullptr);
}

TEST_F(FileFeed, OpenKindMakesOnlyFileFeeds) {
  std::string path = makeFile("f", counting(4));
  FeedPtr feed(fpFeedOpenKind(kFeedFile, path.c_str(), 1, 2));
  ASSERT_TRUE(feed);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), (Bytes{1, 2}));
  EXPECT_EQ(fpFeedOpenKind(kFeedMemory, path.c_str(), 0, -1), nullptr);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
}

TEST_F(FileFeed, FileRemovedAfterCreateFailsTheReset) {
  std::string path = makeFile("f", counting(4));
  FeedPtr feed(fpFileFeedCreate(path.c_str(), 0, -1));
  // Creation has already succeeded, so the failure must come from the reset, which opens the path
  // again and returns the error code itself.
  std::filesystem::remove(path);
  EXPECT_EQ(fpFeedReset(feed.get()), kErrOpenFailed);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
}

TEST_F(FileFeed, TellSeekAndPushBack) {
  FeedPtr feed(fpFileFeedCreate(makeFile("f", counting(9000)).c_str(), 100, -1));
  EXPECT_EQ(fpFeedTell(feed.get()), 100);  // closed: the start
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), 100);
  EXPECT_EQ(fpFeedTell(feed.get()), 101);
  // Pushing back the byte just read steps the position from 101 to 100, and the next read gives
  // that byte again.
  fpFeedUngetc(feed.get(), 100);
  EXPECT_EQ(fpFeedTell(feed.get()), 100);
  EXPECT_EQ(fpFeedEof(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), 100);

  struct Case {
    long offset;
    int origin;
    long expectedTell;
  };
  // The order matters, because SEEK_CUR starts where the case before left off: after the seek to
  // 5000 and one read the position is 5001, so -10 gives 4991. Positions are offsets in the file,
  // not from the feed's start, so seeking to 0 reaches bytes before 100.
  const Case cases[] = {{5000, SEEK_SET, 5000}, {-10, SEEK_CUR, 4991}, {-1, SEEK_END, 8999}, {0, SEEK_SET, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(fpFeedSeek(feed.get(), c.offset, c.origin), 0);
    EXPECT_EQ(fpFeedTell(feed.get()), c.expectedTell);
    EXPECT_EQ(fpFeedGetc(feed.get()), c.expectedTell % 251);
  }
  EXPECT_EQ(fpFeedSeek(feed.get(), -1, SEEK_SET), -1);
}

TEST_F(FileFeed, ResetRewindsAfterTheEnd) {
  FeedPtr feed(fpFileFeedCreate(makeFile("f", counting(30)).c_str(), 10, 5));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  Bytes first = readByGetc(feed.get());
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), first);
  // Closing drops the open file but not the start and limit, so a later reset delivers bytes 10 to
  // 14 again.
  fpFeedClose(feed.get());
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByBlocks(feed.get(), 3), first);
}

TEST_F(FileFeed, DeciphersAndEndsWithoutADecipheredByte) {
  const Bytes plain = counting(6000);
  RC4State key;
  rc4Init(&key, reinterpret_cast<const uint8_t*>("objkey"), 6);
  Bytes cipher(plain.size());
  // RC4 state moves on with each byte, so encryption works on a copy. `key` must stay at the
  // beginning of the key stream for the feed to decipher from the first byte.
  RC4State encrypt = key;
  rc4Crypt(&encrypt, plain.data(), cipher.data(), static_cast<long>(plain.size()));

  FeedPtr feed(fpFileFeedCreate(makeFile("enc", cipher).c_str(), 0, -1));
  EXPECT_EQ(fpFileFeedGetDecrypt(feed.get()), 0);
  ASSERT_EQ(fpFileFeedSetDecrypt(feed.get(), 1, &key), 0);
  EXPECT_EQ(fpFileFeedGetDecrypt(feed.get()), 1);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), plain);
  // The end value must come through as -1 and not be run through the cipher like a data byte.
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  // Every reset restarts the cipher.
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByBlocks(feed.get(), 5000), plain);
  // Without the flag the bytes come as stored.
  fpFileFeedSetDecrypt(feed.get(), 0, nullptr);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), cipher);
  EXPECT_EQ(fpFileFeedSetDecrypt(nullptr, 1, nullptr), kErrInvalidArgument);
}

TEST_F(FileFeed, SeekingKeepsTheCipherWhereTheDeliveredBytesLeftIt) {
  const Bytes plain = counting(100);
  RC4State key;
  rc4Init(&key, reinterpret_cast<const uint8_t*>("k"), 1);
  Bytes cipher(plain.size());
  RC4State encrypt = key;
  rc4Crypt(&encrypt, plain.data(), cipher.data(), 100);
  FeedPtr feed(fpFileFeedCreate(makeFile("enc", cipher).c_str(), 0, -1));
  fpFileFeedSetDecrypt(feed.get(), 1, &key);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  Bytes head = readByBlocks(feed.get(), 3, 30);
  // The seek goes nowhere, but buffered bytes are read again from the file. The key stream must go
  // on from byte 30; had it already run over bytes that were buffered but not delivered,
  // everything after `head` would come out garbled.
  ASSERT_EQ(fpFeedSeek(feed.get(), 0, SEEK_CUR), 0);  // drops the window
  Bytes rest = readByGetc(feed.get());
  head.insert(head.end(), rest.begin(), rest.end());
  EXPECT_EQ(head, plain);
}

TEST_F(FileFeed, ClonesShareTheOpenFile) {
  std::string path = makeFile("doc", counting(5000));
  FeedPtr document(fpFileFeedCreate(path.c_str(), 0, -1));
  // The document is opened before it is cloned, so the clone has an open file to share once the
  // name is gone.
  ASSERT_EQ(fpFeedReset(document.get()), 0);
  FeedPtr stream(fpFileFeedClone(document.get(), 4000, 20));
  ASSERT_TRUE(stream);
  EXPECT_EQ(fpFileFeedPath(stream.get()), std::string(path));
  EXPECT_EQ(fpFeedSameSource(document.get(), stream.get()), 1);
  // The open file outlives its name: clones read it without opening the path.
  std::filesystem::remove(path);
  ASSERT_EQ(fpFeedReset(stream.get()), 0);
  Bytes data = counting(5000);
  // Interleaved reads keep separate positions.
  EXPECT_EQ(fpFeedGetc(stream.get()), data[4000]);
  EXPECT_EQ(fpFeedGetc(document.get()), data[0]);
  EXPECT_EQ(fpFeedGetc(stream.get()), data[4001]);
  // Two of the clone's 20 bytes are already taken, which leaves 18; the document has given one of
  // its 5000.
  EXPECT_EQ(readByGetc(stream.get()).size(), 18u);
  EXPECT_EQ(readByBlocks(document.get(), 777).size(), 4999u);

  FeedPtr memory(memFeed(bytesOf("m")));
  EXPECT_EQ(fpFileFeedClone(memory.get(), 0, 1), nullptr);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
  EXPECT_EQ(fpFileFeedPath(memory.get()), nullptr);
}

TEST_F(FileFeed, SameSourceComparesPaths) {
  std::string path = makeFile("doc", counting(10));
  FeedPtr a(fpFileFeedCreate(path.c_str(), 0, -1));
  // A different start does not make a different source, while an equal content under another path,
  // as in `c`, does.
  FeedPtr b(fpFileFeedCreate(path.c_str(), 5, -1));
  FeedPtr c(fpFileFeedCreate(makeFile("other", counting(10)).c_str(), 0, -1));
  EXPECT_EQ(fpFeedSameSource(a.get(), b.get()), 1);
  EXPECT_EQ(fpFeedSameSource(a.get(), c.get()), 0);
}

TEST_F(FileFeed, TempFileGoesWithItsFeed) {
  std::string path = makeFile("tarvel-tmp", counting(10));
  FPStream stream{};
  // The stream holds this feed as a raw pointer and fpStreamFreeFeeds releases it, so it must not
  // be put in a FeedPtr as well.
  stream.topFeed = fpFileFeedCreate(path.c_str(), 0, -1);
  fpFeedSetTempFile(&stream);
  EXPECT_TRUE(std::filesystem::exists(path));
  fpStreamFreeFeeds(&stream);
  EXPECT_FALSE(std::filesystem::exists(path));
  FPStream empty{};
  fpFeedSetTempFile(&empty);  // nothing to mark
}

TEST_F(FileFeed, ReadLineOverAFile) {
  // CR LF counts as one line end, and the empty line before "1 0 obj" is skipped rather than
  // returned as an empty string. After the last line the result is null.
  FeedPtr feed(fpFileFeedCreate(makeFile("f", bytesOf("%PDF-1.4\r\n%\xE2\xE3\n\n1 0 obj\n")).c_str(), 0, -1));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_STREQ(fpFeedReadLine(feed.get()), "%PDF-1.4");
  EXPECT_STREQ(fpFeedReadLine(feed.get()), "%\xE2\xE3");
  EXPECT_STREQ(fpFeedReadLine(feed.get()), "1 0 obj");
  EXPECT_EQ(fpFeedReadLine(feed.get()), nullptr);
}

}  // namespace
