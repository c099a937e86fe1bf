// Generic feed operations, the memory feed and the stream's feed chain.
#include "core/filters/feed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/filters/feed_kind_internal.h"
#include "core/filters/stream_record.h"
#include "support/feed_helpers.h"

using folvo::FeedPtr;
using namespace folvo::test;

namespace {

TEST(MemFeed, DeliversItsBytesThenEnds) {
  FeedPtr feed(memFeed(bytesOf("abc")));
  EXPECT_EQ(feed->kind, kFeedMemory);
  // A memory feed's limit is its string's length, here 3 bytes.
  EXPECT_EQ(feed->limit, 3);
  EXPECT_EQ(fpFeedGetc(feed.get()), 'a');
  EXPECT_EQ(fpFeedTell(feed.get()), 1);
  EXPECT_EQ(fpFeedGetc(feed.get()), 'b');
  // With two of three bytes delivered the feed is still open. Delivering the last byte ends it,
  // with no failed read needed first.
  EXPECT_EQ(fpFeedEof(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), 'c');
  // After the last byte the feed counts as closed.
  EXPECT_EQ(fpFeedTell(feed.get()), 0);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  // The null buffer is acceptable only because the feed has already ended: the read must report -1
  // without storing anything.
  EXPECT_EQ(fpFeedRead(feed.get(), nullptr, 4), -1);
}

TEST(MemFeed, ReadClosesAtTheEndAndResetRewinds) {
  FeedPtr feed(memFeed(bytesOf("hello")));
  char buffer[8] = {};
  EXPECT_EQ(fpFeedRead(feed.get(), buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "hel");
  // Only 2 of the 5 bytes remain, so asking for 8 gives a short count, and that same call marks
  // the end.
  EXPECT_EQ(fpFeedRead(feed.get(), buffer, 8), 2);
  EXPECT_EQ(feed->atEnd, 1);
  EXPECT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), bytesOf("hello"));
  EXPECT_EQ(fpFeedSeek(feed.get(), 2, SEEK_SET), 0);  // ignored
}

TEST(MemFeed, EmptyStringEndsAtOnce) {
  FeedPtr feed(memFeed({}));
  // The end shows before any read or reset.
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
}

TEST(MemFeed, BorrowedStringStaysWithCaller) {
  FPSTRING* string = heapString(bytesOf("xy"));
  // The 0 makes the feed borrow the string, so freeing the feed leaves the caller to free it.
  fpFeedFree(fpMemFeedCreate(string, 0));
  EXPECT_EQ(string->length, 2u);  // still readable: the feed did not free it
  std::free(string);
}

TEST(Feed, PushBackIsReadFirstAndShiftsTell) {
  FeedPtr feed(memFeed(bytesOf("xyz")));
  EXPECT_EQ(fpFeedGetc(feed.get()), 'x');
  fpFeedUngetc(feed.get(), 'q');
  fpFeedUngetc(feed.get(), 'x');  // a second push-back replaces the first
  // One byte was read and one push-back is pending, so tell gives 1 - 1 = 0. The replaced 'q' does
  // not count, or the result would be -1.
  EXPECT_EQ(fpFeedTell(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), 'x');
  EXPECT_EQ(fpFeedTell(feed.get()), 1);
  // Read does not deliver a pending push-back; it stays pending.
  fpFeedUngetc(feed.get(), 'p');
  char c = 0;
  EXPECT_EQ(fpFeedRead(feed.get(), &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(fpFeedGetc(feed.get()), 'p');
}

TEST(Feed, PushBackKeepsAnEndedFeedOpenUntilRead) {
  FeedPtr feed(memFeed(bytesOf("z")));
  EXPECT_EQ(fpFeedGetc(feed.get()), 'z');
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  fpFeedUngetc(feed.get(), 'z');
  EXPECT_EQ(fpFeedEof(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), 'z');
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  // Pushing back -1 does nothing, so a getc result can be handed back without checking for the end
  // first.
  fpFeedUngetc(feed.get(), -1);  // the end is not a character
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
}

TEST(Feed, SeekClearsPushBack) {
  FeedPtr feed(memFeed(bytesOf("ab")));
  fpFeedUngetc(feed.get(), 'q');
  // The seek goes to where the feed already stands, so dropping the pending 'q' is its only
  // visible effect.
  fpFeedSeek(feed.get(), 0, SEEK_SET);
  EXPECT_EQ(fpFeedGetc(feed.get()), 'a');
}

TEST(Feed, EofOfNullFeed) { EXPECT_EQ(fpFeedEof(nullptr), 1); }

TEST(Feed, ReadLine) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;  // successive results; the last is "" at the end
  };
  // Leading blanks and line breaks are skipped, trailing blanks are kept, and CR, LF, NUL or the
  // end of the data closes a line. A CR LF pair gives no empty line in between. Input of blanks
  // alone gives one "" before the null.
  const Case cases[] = {
      {"\r\n  abc\r", {"abc"}},
      {"one\ntwo\r\nthree", {"one", "two", "three"}},
      {"\n\n\t \n  x y  \n", {"x y  "}},
      {std::string("a\0b", 3), {"a", "b"}},
      {"   \n \r ", {""}},
  };
  for (const Case& c : cases) {
    // Built from the iterators so that the zero byte inside "a\0b" reaches the feed.
    FeedPtr feed(memFeed(Bytes(c.input.begin(), c.input.end())));
    for (const std::string& expected : c.lines) {
      const char* line = fpFeedReadLine(feed.get());
      ASSERT_NE(line, nullptr) << c.input;
      EXPECT_EQ(line, expected) << c.input;
    }
    EXPECT_EQ(fpFeedReadLine(feed.get()), nullptr) << c.input;
  }
}

TEST(Feed, ReadLineCutsLongLines) {
  std::string input(600, 'k');
  FeedPtr feed(memFeed(bytesOf(input + "\nend")));
  // The rest of a cut line is not lost: 600 = 511 + 89, and the 89 come as the next line.
  EXPECT_EQ(std::string(fpFeedReadLine(feed.get())).size(), 511u);
  EXPECT_EQ(std::string(fpFeedReadLine(feed.get())), std::string(89, 'k'));
  EXPECT_EQ(std::string(fpFeedReadLine(feed.get())), "end");
}

// A feed kind that records the order of resets and frees.
std::vector<std::string>* gEvents;
// The head must stay first: the feed pointer is also the address that probeFree hands to
// std::free.
struct ProbeFeed {
  FPFeed head;
  char name;
  int failReset;
};
// The event is logged before the result is returned, so a failing reset appears in the log too.
int probeReset(FPFeed* feed) {
  auto* probe = fpFeedRecord<ProbeFeed>(feed);
  gEvents->push_back(std::string("reset ") + probe->name);
  return probe->failReset;
}
// Logs before freeing, since the name lives in the record. It leaves the upstream alone;
// fpFeedFree walks the chain.
void probeFree(FPFeed* feed) {
  gEvents->push_back(std::string("free ") + fpFeedRecord<ProbeFeed>(feed)->name);
  std::free(feed);
}
const FPFeedProcs kProbeProcs = {.free = probeFree,
                                 .atEnd = nullptr,
                                 .getc = nullptr,
                                 .read = nullptr,
                                 .seek = nullptr,
                                 .tell = nullptr,
                                 .reset = probeReset,
                                 .close = nullptr};

FPFeed* probe(char name, FPFeed* upstream, int failReset = 0) {
  FPFeed* feed = fpFeedAlloc(sizeof(ProbeFeed), "probe", 99, &kProbeProcs, upstream, -1);
  fpFeedRecord<ProbeFeed>(feed)->name = name;
  fpFeedRecord<ProbeFeed>(feed)->failReset = failReset;
  return feed;
}

// Probes write through gEvents, so each test must free its feeds before TearDown clears the
// pointer.
class FeedChain : public ::testing::Test {
 protected:
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }
  std::vector<std::string> events;
};

TEST_F(FeedChain, ResetRunsFromTheSourceUpAndClearsState) {
  // Built inside out: 'a' is the source and 'c' the top, which is dirtied by hand below so that
  // the reset has something to clear.
  FPFeed* c = probe('c', probe('b', probe('a', nullptr)));
  c->atEnd = 1;
  c->position = 7;
  fpFeedUngetc(c, 'x');
  EXPECT_EQ(fpFeedReset(c), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"reset a", "reset b", "reset c"}));
  EXPECT_EQ(c->atEnd, 0);
  EXPECT_EQ(c->position, 0);
  EXPECT_EQ(c->hasPushBack, 0);
  events.clear();
  fpFeedFree(c);
  EXPECT_EQ(events, (std::vector<std::string>{"free c", "free b", "free a"}));
}

TEST_F(FeedChain, FailingResetStopsTheWalk) {
  FPFeed* c = probe('c', probe('b', probe('a', nullptr), kErrOpenFailed));
  // The caller gets the code from 'b', and 'c' above it is never reset.
  EXPECT_EQ(fpFeedReset(c), kErrOpenFailed);
  EXPECT_EQ(events, (std::vector<std::string>{"reset a", "reset b"}));
  fpFeedFree(c);
}

TEST_F(FeedChain, ResetChainStopsBeforeTheGivenFeed) {
  FPFeed* a = probe('a', nullptr);
  FPFeed* c = probe('c', probe('b', a));
  EXPECT_EQ(fpFeedResetChain(c, a), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"reset b", "reset c"}));
  fpFeedFree(c);
}

TEST_F(FeedChain, StreamFreesFeedsDownToAStop) {
  FPFeed* a = probe('a', nullptr);
  FPFeed* b = probe('b', a);
  FPStream stream{};
  stream.topFeed = probe('c', b);
  EXPECT_EQ(fpStreamSourceFeed(&stream), a);
  fpStreamFreeFeedsUntil(&stream, b);
  EXPECT_EQ(events, (std::vector<std::string>{"free c"}));
  // The stop feed itself survives and becomes the stream's new top.
  EXPECT_EQ(stream.topFeed, b);
  fpStreamFreeFeeds(&stream);
  EXPECT_EQ(events, (std::vector<std::string>{"free c", "free b", "free a"}));
  EXPECT_EQ(stream.topFeed, nullptr);
  EXPECT_EQ(fpStreamSourceFeed(&stream), nullptr);
}

TEST_F(FeedChain, SequenceCountsEveryFeed) {
  FPFeed* a = probe('a', nullptr);
  FPFeed* b = probe('b', a);
  // The cast keeps the low eight bits, so 255 is followed by 0.
  EXPECT_EQ(static_cast<uint8_t>(a->sequence + 1), b->sequence);
  fpFeedFree(b);
}

TEST(Feed, SameSource) {
  FeedPtr a(memFeed(bytesOf("a")));
  FeedPtr b(memFeed(bytesOf("a")));
  EXPECT_EQ(fpFeedSameSource(a.get(), a.get()), 1);
  // Equal bytes in separate feeds are not the same source.
  EXPECT_EQ(fpFeedSameSource(a.get(), b.get()), 0);
  EXPECT_EQ(fpFeedSameSource(a.get(), nullptr), 0);
}

TEST(Feed, InlineFlag) {
  FeedPtr feed(memFeed(bytesOf("a")));
  fpFeedSetInline(feed.get(), 5);
  // A nonzero argument is stored as 1.
  EXPECT_EQ(feed->isInline, 1);
  fpFeedSetInline(feed.get(), 0);
  EXPECT_EQ(feed->isInline, 0);
}

}  // namespace
