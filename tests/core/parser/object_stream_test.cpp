// Object streams read through the directory: each stream is decoded once
// however its objects are asked for while their texts fit in what is held,
// again when let go, its decoded data is not held, and the decoding is work
// of the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/parser/run_budget.h"
#include "core/parser/xref.h"
#include "core/parser/xref_streams_internal.h"
#include "support/file_io.h"
#include "support/interp_helpers.h"
#include "support/test_paths.h"
#include "support/xref_stream_builder.h"

namespace {

using folvo::test::InterpTest;
using folvo::test::XrefStreamBuilder;

class ObjectStreamReadTest : public InterpTest {
 protected:
  // The built file as the document's file, its directory read.
  void openBuilt(const XrefStreamBuilder& builder) {
    dir_ = folvo::test::scratchDir("objstm");
    const std::filesystem::path path = dir_ / "file.pdf";
    folvo::test::writeFile(path, builder.build());
    FPFeed* feed = fpFileFeedCreate(path.string().c_str(), 0, -1);
    ASSERT_NE(feed, nullptr);
    fpDocSetFileFeed(doc, feed);
    ASSERT_EQ(fpFeedReset(feed), 0);
    ASSERT_EQ(fpDocReadXref(doc), 0) << trvGetErrorMsg();
  }

  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  int intAt(int number) {
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(static_cast<uint32_t>(number), 0));
    return object && object->type == kObjInt ? object->v.integer : -1;
  }

  std::filesystem::path dir_;
};

constexpr int kStreams = 9;
constexpr int kPerStream = 24;
constexpr std::size_t kObjectPadding = 16 * 1024;

// Objects 2 onwards numbered round-robin across kStreams object streams
// (500, 501, ...), each padded far from the next with white space, so that
// a stream decodes to kPerStream * kObjectPadding bytes from a few KB of file.
XrefStreamBuilder paddedRoundRobin() {
  XrefStreamBuilder pdf;
  pdf.deflated().object(1, "<< /Type /Catalog >>").trailer("/Root 1 0 R");
  for (int k = 0; k < kStreams * kPerStream; ++k)
    pdf.streamed(500 + k % kStreams, 2 + k, std::to_string(2 + k) + std::string(kObjectPadding, ' '));
  return pdf;
}

TEST_F(ObjectStreamReadTest, EachStreamIsDecodedOnceWhateverTheOrder) {
  openBuilt(paddedRoundRobin());
  const int64_t before = doc->workDone;
  for (int number = 2; number < 2 + kStreams * kPerStream; ++number) ASSERT_EQ(intAt(number), number) << trvGetErrorMsg();
  const XrefStreams* streams = doc->xref->streams;
  ASSERT_NE(streams, nullptr);
  EXPECT_EQ(streams->decodes, kStreams);
  // The decoded bytes are the document's work, each once.
  const int64_t decoded = int64_t{kStreams} * kPerStream * static_cast<int64_t>(kObjectPadding);
  EXPECT_GE(doc->workDone - before, decoded);
  EXPECT_LT(doc->workDone - before, decoded * 3 / 2);
  // What is held of the streams is their objects' text, not the padding.
  EXPECT_LT(streams->heldBytes, std::size_t{kStreams} * kPerStream * 16);
}

// Streams whose texts together pass what is held let the oldest go, and
// nothing is refused: a stream decoded a second time is kept while the kept
// texts fit, the others are decoded again as often as they are needed.
// Number order takes the streams in turn: the first two decoded again are
// kept, the other seven are decoded once an object after the first round.
TEST_F(ObjectStreamReadTest, StreamsTooLargeToHoldAreDecodedAgainWithinTheLimit) {
  constexpr std::size_t kTextBytes = 2048;
  constexpr std::size_t kStreamTexts = kPerStream * (kTextBytes + 2);
  XrefStreamBuilder pdf;
  pdf.deflated().object(1, "<< /Type /Catalog >>").trailer("/Root 1 0 R");
  for (int k = 0; k < kStreams * kPerStream; ++k)
    pdf.streamed(500 + k % kStreams, 2 + k, "(" + std::string(kTextBytes, 'a' + k % 26) + ")");
  openBuilt(pdf);
  XrefStreams* streams = xrefStreamsOf(doc->xref);
  ASSERT_NE(streams, nullptr);
  streams->heldLimit = 2 * kStreamTexts;
  std::size_t mostHeld = 0;
  for (int number = 2; number < 2 + kStreams * kPerStream; ++number) {
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(static_cast<uint32_t>(number), 0));
    ASSERT_NE(object, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(object->type, kObjString);
    ASSERT_EQ(object->v.string->length, kTextBytes);
    EXPECT_EQ(object->v.string->bytes[0], 'a' + (number - 2) % 26);
    mostHeld = std::max(mostHeld, streams->heldBytes);
  }
  EXPECT_EQ(streams->decodes, kStreams + 2 + (kStreams - 2) * (kPerStream - 1));
  EXPECT_EQ(streams->keptBytes, 2 * kStreamTexts);
  EXPECT_LE(mostHeld, 3 * kStreamTexts) << "the limit and the stream in use";
}

// The text of an object keeps its white space within (a string's bytes),
// loses that around it, and a run longer than any string reads as one byte.
TEST_F(ObjectStreamReadTest, ObjectTextsKeepWhatTheyRead) {
  XrefStreamBuilder pdf;
  pdf.deflated().object(1, "<< /Type /Catalog >>").trailer("/Root 1 0 R");
  pdf.streamed(10, 2, std::string(1000, '\n') + "(a  \n  b)" + std::string(1000, ' '))
      .streamed(10, 3, "[1" + std::string(100000, ' ') + "2]")
      .streamed(10, 4, "[3 %" + std::string(70000, ' ') + "\n" + std::string(70000, ' ') + "4]")
      .streamed(10, 5, "<< /A 5 >>\nendstream");
  openBuilt(pdf);
  FPObj* string = fpDocGetObj(doc, fpObjKeyMake(2, 0));
  ASSERT_NE(string, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(string->type, kObjString);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(string->v.string->bytes), string->v.string->length),
            "a  \n  b");
  FPObj* pair = fpDocGetObj(doc, fpObjKeyMake(3, 0));
  ASSERT_NE(pair, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(pair->type, kObjArray);
  EXPECT_EQ(pair->v.array->count, 2);
  // The comment ends at the line end inside the long run.
  FPObj* afterComment = fpDocGetObj(doc, fpObjKeyMake(4, 0));
  ASSERT_NE(afterComment, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(afterComment->type, kObjArray);
  EXPECT_EQ(afterComment->v.array->count, 2);
  FPObj* last = fpDocGetObj(doc, fpObjKeyMake(5, 0));
  ASSERT_NE(last, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(last->type, kObjDict);
  EXPECT_LT(doc->xref->streams->heldBytes, std::size_t{200});
}

}  // namespace
